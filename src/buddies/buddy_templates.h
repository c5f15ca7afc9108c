// The buddy kinds' pooled skiers and the pickup that gives them.
//
// "Follower" (resources/Follower.json) names each kind's look, an animal of the roster:
//   {"buddies": [{"pool": "CoinMultiplier", "look": "Pig"}, ...]}
// Each kind is a character of its own name: its head and body are its look's
// ("Heads/<pool>_head" shows "Heads/<look>_head"), its ability holder is
// "Abilities/<pool>_abilities". The pool template "<pool>" is a "Follower" assembled as
// that character.
//
// "CollectableCharacterSpawner": the gift box on the slope, with the head of the kind it
// will give above it.
#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace slopes {

struct BuddyLook {
    std::string pool;
    std::string look;
};

// The kinds' looks as authored (problems logged; a kind without a valid look keeps the
// template's built-in one).
const std::vector<BuddyLook>& buddyLooks();
void registerBuddyTemplates(engine::World& world);

}  // namespace slopes
