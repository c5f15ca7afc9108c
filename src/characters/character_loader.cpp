#include "characters/character_loader.h"

#include "characters/character_managment.h"

namespace slopes {

namespace {
// Abilities on live, active objects only: a piece cleared this frame is still a child
// until the end of the frame.
void gatherAbilities(engine::GameObject& o, std::vector<Ability*>& out) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    o.getComponents<Ability>(out);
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
    if (setAbilities) {
        std::vector<Ability*> found;
        gatherAbilities(gameObject(), found);
        setAbilities(found);
    }
}

void CharacterLoader::reload(std::string_view name) {
    for (CharacterPiece* piece : pieces) {
        piece->clearLoaded();
        piece->loadPiece(name);
    }
}

void CharacterLoader::onCharacterSelectionChange() {
    if (!setAbilities || !isCharacter || !isCharacter()) return;
    reload(CharacterManagment::selectedCharacter());
}

}  // namespace slopes
