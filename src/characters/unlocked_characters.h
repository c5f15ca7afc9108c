// Which characters the player owns: the names in the "u_c" record, in unlock order.
#pragma once

#include <memory>
#include <string_view>

#include "persistence/value_containers.h"
#include "platform/engine/event.h"

namespace slopes {

class UnlockedCharacters {
public:
    static constexpr const char* SAVE_KEY = "u_c";

    static inline engine::Event<> newCharacterUnlockedEvent;

    // Opens the record (once per process) and gives it an empty list when it has none.
    static void Initialize();
    static bool isUnlocked(std::string_view name);
    // Appends and saves a name not yet owned; false (and nothing raised) when it was.
    static bool unlock(std::string_view name);
    // 0 while the record is not open.
    static int unlockedCount();

    static ListContainer* container() { return myContainer.get(); }
    // Forgets the open record (tests, data wipe).
    static void reset() { myContainer.reset(); }

private:
    static inline std::unique_ptr<ListContainer> myContainer;
};

}  // namespace slopes
