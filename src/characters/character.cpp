/*
 * Keeps the roster as components on one kept-alive holder object, with each entry's owned flag
 * taken from UnlockedCharacters when it is made.
 */
#include "characters/character.h"

#include "characters/unlocked_characters.h"
#include "platform/engine/world.h"

namespace slopes {

bool Character::unlock() {
    unlocked = true;
    // The flag above stays set even when this returns false; only the event depends on the result.
    if (!UnlockedCharacters::unlock(characterName)) return false;
    characterUnlockedEvent.invoke();
    return true;
}

void CharacterData::loadCharacters(const std::vector<std::string_view>& names, int price) {
    if (!holder || holder->destroyed()) {
        holder = engine::world().createObject("CharacterHolder");
        // The roster outlives scene loads, like every process-wide registry.
        engine::world().keepAlive(holder);
    }
    for (std::string_view name : names) {
        Character* c = holder->addComponent<Character>();
        c->setPrice(price);
        c->characterName = std::string(name);
        c->unlocked = UnlockedCharacters::isUnlocked(name);
        // Appending makes call order the roster order; a repeated name gets a second entry, and
        // find returns the first.
        characters.push_back(c);
    }
}

Character* CharacterData::find(std::string_view name) {
    for (Character* c : characters)
        if (c->characterName == name) return c;
    return nullptr;
}

void CharacterData::reset() {
    characters.clear();
    holder = nullptr;
}

}  // namespace slopes
