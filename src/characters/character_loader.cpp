#include "characters/character_loader.h"

#include "characters/character_managment.h"

#include <algorithm>

#include "platform/engine/trace.h"

namespace slopes {

namespace {
// Abilities on live, active objects only: a piece cleared this frame is still a child
// until the end of the frame.
void gatherAbilities(engine::GameObject& o, std::vector<Ability*>& out) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    const size_t before = out.size();
    o.getComponents<Ability>(out);
    // A kind nobody authored data for was logged when it woke; its skier goes without it.
    out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(before), out.end(),
                             [](Ability* a) { return !a->hasData(); }),
              out.end());
    for (engine::Transform* c : o.transform().children()) gatherAbilities(c->gameObject(), out);
}
}  // namespace

void CharacterLoader::awake() {
    CharacterManagment::characterSelectionChanged.remove(this, &CharacterLoader::onCharacterSelectionChange);
    CharacterManagment::characterSelectionChanged.add(this, &CharacterLoader::onCharacterSelectionChange);
}

void CharacterLoader::onDestroy() {
    CharacterManagment::characterSelectionChanged.remove(this, &CharacterLoader::onCharacterSelectionChange);
}

void CharacterLoader::gatherPieces() {
    pieces.clear();
    gameObject().getComponentsInChildren<CharacterPiece>(pieces, true);
}

void CharacterLoader::load(std::string_view name) {
    if (pieces.empty()) gatherPieces();
    for (CharacterPiece* piece : pieces) piece->loadPiece(name);
    handOverAbilities();
}

void CharacterLoader::reload(std::string_view name) {
    for (CharacterPiece* piece : pieces) {
        piece->clearLoaded();
        piece->loadPiece(name);
    }
    // The cleared pieces' abilities die with them at the end of the frame: hand over the
    // new ones so nothing keeps pointing at the old.
    handOverAbilities();
}

void CharacterLoader::handOverAbilities() {
    if (!setAbilities) return;
    std::vector<Ability*> found;
    gatherAbilities(gameObject(), found);
    setAbilities(found);
}

void CharacterLoader::onCharacterSelectionChange() {
    if (!setAbilities || !isCharacter || !isCharacter()) return;
    reload(CharacterManagment::selectedCharacter());
    engine::trace::event("characterLoaded", {{"name", CharacterManagment::selectedCharacter()}, {"player", true}});
}

}  // namespace slopes
