// The character roster (30 animals in three price tiers), the selected character and the
// assembly of a character's scene object from the "Follower" template.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "persistence/value_containers.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class CharacterManagment {
public:
    static constexpr int TIER1_PRICE = 500;
    static constexpr int TIER2_PRICE = 1500;
    static constexpr int TIER3_PRICE = 3000;
    static constexpr const char* SELECTED_CHARACTER_DATA_PATH = "selectedCharacter";
    static constexpr const char* FOLLOWER_TEMPLATE = "Follower";

    static constexpr std::array<std::string_view, 10> names_tier1 = {
        "Panda", "Cow", "Cat", "Chicken", "Bear", "Rhino", "Vulture", "Sheep", "Fox", "Monkey"};
    static constexpr std::array<std::string_view, 10> names_tier2 = {
        "Polarbear", "Pig", "Lion", "Duck", "Bulldog", "Bison", "Crocodile", "Flamingo", "Raccoon", "Wolf"};
    static constexpr std::array<std::string_view, 10> names_tier3 = {
        "Tiger", "Sloth", "Unicorn", "Eagle", "Corgi", "Camel", "Hyena", "Parrot", "Zebra", "Koala"};

    // Raised after every selection.
    static inline engine::Event<> characterSelectionChanged;

    // Sets up ownership, the selection and the roster; only the first call acts.
    static void Initialize();
    // Makes `name` the selection, saves it and raises characterSelectionChanged.
    static void selectCharacter(std::string_view name);
    // A new instance of the "Follower" template assembled as `name`; null when the
    // template is missing.
    static engine::GameObject* loadCharacter(std::string_view name);

    // The resource path of a character's head; its existence makes a name valid.
    static std::string headPath(std::string_view name);
    // All 30 names in roster order.
    static std::array<std::string_view, 30> allNames();

    static const std::string& selectedCharacter() { return selectedCharacter_; }
    static bool initialized() { return inititalized; }
    static StringContainer* selectionRecord() { return selecterCharacterData.get(); }
    // Forgets every process-wide piece of the roster and its subscribers (tests, a new world).
    static void reset();

private:
    static inline std::string selectedCharacter_;
    static inline std::string followerTemplate;
    static inline std::unique_ptr<StringContainer> selecterCharacterData;
    static inline bool inititalized = false;
};

}  // namespace slopes
