// One roster entry and the ordered roster of all 30.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class Character : public engine::Component {
public:
    // Raised by unlock when the character became owned.
    engine::Event<> characterUnlockedEvent;

    std::string characterName;
    bool unlocked = false;

    int price() const { return price_; }
    void setPrice(int p) { price_ = p; }
    // True when this call made the character owned.
    bool unlock();

private:
    int price_ = 0;
};

class CharacterData {
public:
    // Roster order: tier 1, tier 2, tier 3.
    static inline std::vector<Character*> characters;
    // The "CharacterHolder" object, made on the first loadCharacters.
    static inline engine::GameObject* holder = nullptr;

    static void loadCharacters(const std::vector<std::string_view>& names, int price);
    static Character* find(std::string_view name);
    static void reset();
};

}  // namespace slopes
