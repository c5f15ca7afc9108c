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

#include <nlohmann/json_fwd.hpp>

namespace engine {
class World;
class SchemaCheck;
}

namespace slopes {

struct BuddyLook {
    std::string pool;
    std::string look;
};

// The kinds' looks as authored (problems logged; a kind without a valid look keeps the
// template's built-in one).
const std::vector<BuddyLook>& buddyLooks();
// Reads the looks out of a "Follower" document; each problem goes to `check`.
std::vector<BuddyLook> parseBuddyLooks(const nlohmann::json* doc, engine::SchemaCheck& check);
void registerBuddyTemplates(engine::World& world);

}  // namespace slopes
