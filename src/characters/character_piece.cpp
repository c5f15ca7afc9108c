/*
 * Finds the resource for a character's piece, makes an instance of it under the piece's own
 * transform and keeps that as loadedObject. The path is settled first, and adopt swaps out the old
 * object only once the new instance exists, so a failed load leaves the earlier piece in place.
 * BodyPiece skips the "Default" resource and switches its defaultPiece on or off instead.
 */
#include "characters/character_piece.h"

#include "platform/engine/world.h"

namespace slopes {

void CharacterPiece::clearLoaded() {
    if (loadedObject) world().destroy(loadedObject);
    loadedObject = nullptr;
}

std::string StringPiece::createString(std::string_view piece) const {
    if (folder.empty()) return std::string(piece) + postFix;
    return folder + "/" + std::string(piece) + postFix;
}

// With folder "Abilities" and postfix "_abilities", "Panda" tries "Abilities/Panda_abilities",
// then "Abilities/Default_abilities"; an empty result tells the callers to load nothing.
std::string StringPiece::resolve(std::string_view character) const {
    std::string path = createString(character);
    if (world().hasTemplate(path)) return path;
    path = createString("Default");
    if (world().hasTemplate(path)) return path;
    return {};
}

engine::GameObject* StringPiece::instantiateHere(const std::string& path) {
    engine::GameObject* loaded = world().instantiate(path, &transform());
    if (!loaded) return nullptr;
    engine::Transform& t = loaded->transform();
    // Resets the local transform so the instance sits exactly on this piece, whatever placement it
    // arrived with.
    t.setLocalScale(engine::Vec3(1));
    t.setLocalPosition(engine::Vec3(0));
    t.setLocalRotation(engine::kQuatIdentity);
    return loaded;
}

void StringPiece::adopt(engine::GameObject* loaded) {
    clearLoaded();
    loadedObject = loaded;
}

void StringPiece::loadPiece(std::string_view character) {
    std::string path = resolve(character);
    if (path.empty()) return;
    if (engine::GameObject* loaded = instantiateHere(path)) adopt(loaded);
}

engine::GameObject* StringPiece::loadPieceAndReturn(std::string_view character) {
    std::string path = resolve(character);
    if (path.empty()) return nullptr;
    return instantiateHere(path);
}

void BodyPiece::loadPiece(std::string_view character) {
    std::string path = createString(character);
    if (!world().hasTemplate(path)) {
        if (defaultPiece) defaultPiece->setActive(true);
        return;
    }
    engine::GameObject* loaded = instantiateHere(path);
    if (!loaded) return;
    // A loaded body replaces the built-in one; both at once would overlap.
    if (defaultPiece) defaultPiece->setActive(false);
    adopt(loaded);
}

}  // namespace slopes
