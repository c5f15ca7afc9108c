/*
 * Restores the saved selection, builds the priced roster and assembles skiers from the follower
 * template. Initialize settles one valid, owned name before it loads the three tiers. A new
 * selection goes through selectCharacter, which updates memory, then the record, then the
 * subscribers. loadCharacter stands apart: it builds an instance and leaves the selection alone.
 */
#include "characters/character_managment.h"

#include <vector>

#include "characters/character.h"
#include "characters/character_loader.h"
#include "characters/unlocked_characters.h"
#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace slopes {

std::string CharacterManagment::headPath(std::string_view name) {
    return "Heads/" + std::string(name) + "_head";
}

std::array<std::string_view, 30> CharacterManagment::allNames() {
    std::array<std::string_view, 30> all{};
    for (size_t i = 0; i < 10; ++i) {
        all[i] = names_tier1[i];
        // Each tier fills its own block of ten: i = 3 puts Chicken at 3, Duck at 13 and Eagle at
        // 23.
        all[10 + i] = names_tier2[i];
        all[20 + i] = names_tier3[i];
    }
    return all;
}

void CharacterManagment::Initialize() {
    if (inititalized) return;
    // Set before the work, so a subscriber that calls back in during selectCharacter returns at
    // once.
    inititalized = true;

    UnlockedCharacters::Initialize();

    selecterCharacterData = DataContainer::create<StringContainer>(SELECTED_CHARACTER_DATA_PATH);
    const std::string fallback(names_tier1[0]);
    std::string name = fallback;
    const Text& saved = selecterCharacterData->data;
    // The head templates must be registered by now: without them a good saved name fails too, and
    // selectCharacter then saves Panda over it.
    if (saved && !saved->empty() && engine::world().hasTemplate(headPath(*saved))) {
        // Only an owned character can be the selection: a damaged record must not hand out
        // a character for nothing.
        if (*saved == fallback || UnlockedCharacters::isUnlocked(*saved))
            name = *saved;
        else
            engine::log::warning("characters: the saved selection \"" + *saved + "\" is not owned; selecting " + fallback);
    }

    selectCharacter(name);
    // The fallback has not been checked for ownership, so it is made owned here.
    UnlockedCharacters::unlock(name);

    auto load = [](const std::array<std::string_view, 10>& names, int price) {
        CharacterData::loadCharacters(std::vector<std::string_view>(names.begin(), names.end()), price);
    };
    load(names_tier1, TIER1_PRICE);
    load(names_tier2, TIER2_PRICE);
    load(names_tier3, TIER3_PRICE);

    followerTemplate = FOLLOWER_TEMPLATE;
    if (!engine::world().hasTemplate(followerTemplate)) engine::log::error("no \"Follower\" template");
}

void CharacterManagment::selectCharacter(std::string_view name) {
    selectedCharacter_ = std::string(name);
    if (!selecterCharacterData) selecterCharacterData = DataContainer::create<StringContainer>(SELECTED_CHARACTER_DATA_PATH);
    // Stored before the event because CharacterLoader reads selectedCharacter() in its handler.
    // The name is not checked here.
    selecterCharacterData->data = selectedCharacter_;
    selecterCharacterData->save();
    characterSelectionChanged.invoke();
}

engine::GameObject* CharacterManagment::loadCharacter(std::string_view name) {
    if (followerTemplate.empty()) followerTemplate = FOLLOWER_TEMPLATE;
    engine::GameObject* instance = engine::world().instantiate(followerTemplate);
    if (!instance) return nullptr;
    if (auto* loader = instance->getComponent<CharacterLoader>()) loader->load(name);
    engine::trace::event("characterLoaded", {{"name", name}});
    return instance;
}

void CharacterManagment::reset() {
    inititalized = false;
    selectedCharacter_.clear();
    followerTemplate.clear();
    // selectionRecord() is null from here until the next Initialize or selectCharacter.
    selecterCharacterData.reset();
    UnlockedCharacters::reset();
    CharacterData::reset();
    // The world that held the subscribers is gone with the roster.
    characterSelectionChanged.clear();
    UnlockedCharacters::newCharacterUnlockedEvent.clear();
}

}  // namespace slopes
