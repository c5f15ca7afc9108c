#include "characters/unlocked_characters.h"

#include <algorithm>
#include <string>

#include "characters/character_managment.h"
#include "platform/engine/log.h"

namespace slopes {

namespace {
// The unlock missions and achievements count the list: an entry naming no roster
// character, or one already owned, would count for nothing bought. They go, once said,
// and the next save writes the list without them.
void dropUnowned(TextList& list) {
    const auto roster = CharacterManagment::allNames();
    TextList kept;
    for (const Text& t : list) {
        const bool known = t && std::find(roster.begin(), roster.end(), *t) != roster.end();
        if (known && std::find(kept.begin(), kept.end(), t) == kept.end()) kept.push_back(t);
    }
    if (kept.size() == list.size()) return;
    engine::log::warning("save record \"" + std::string(UnlockedCharacters::SAVE_KEY) + "\": dropped " +
                         std::to_string(list.size() - kept.size()) + " entries that name no roster character or repeat one");
    list = std::move(kept);
}
}  // namespace

void UnlockedCharacters::Initialize() {
    if (!myContainer) {
        myContainer = DataContainer::create<ListContainer>(SAVE_KEY);
        if (myContainer->data) dropUnowned(*myContainer->data);
    }
    if (!myContainer->data) myContainer->data = TextList{};
}

bool UnlockedCharacters::isUnlocked(std::string_view name) {
    if (!myContainer || !myContainer->data) return false;
    const TextList& list = *myContainer->data;
    // Entries can be null; those match no name, though unlockedCount still counts them.
    return std::any_of(list.begin(), list.end(), [name](const Text& t) { return t && *t == name; });
}

bool UnlockedCharacters::unlock(std::string_view name) {
    Initialize();
    if (isUnlocked(name)) return false;
    myContainer->data->push_back(std::string(name));
    // Appended and saved before the event, so listeners already find the name in the list.
    myContainer->save();
    if (!newCharacterUnlockedEvent.empty()) newCharacterUnlockedEvent.invoke();
    return true;
}

int UnlockedCharacters::unlockedCount() {
    if (!myContainer || !myContainer->data) return 0;
    return static_cast<int>(myContainer->data->size());
}

}  // namespace slopes
