/*
 * Keeps the owned names in one saved list, which unlock opens on demand while the read methods
 * treat an unopened record as empty.
 */
#include "characters/unlocked_characters.h"

#include <algorithm>
#include <string>

namespace slopes {

void UnlockedCharacters::Initialize() {
    if (!myContainer) myContainer = DataContainer::create<ListContainer>(SAVE_KEY);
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
