// The five buddy kinds, which of them may be offered, and the pickup that gives one.
// A kind whose ability is active anywhere in the chain is not offered; it returns when
// that ability is removed (its buddy died, the run ended).
//
//   index  pool name          ability
//   0      "CoinMultiplier"   CoinMultiplier
//   1      "ScoreMultiplier"  DistanceMultiplier
//   2      "CoinMagnet"       CoinMagnetRadius
//   3      "CoinConverter"    ObjectConverter
//   4      "Freeze"           Freeze
#pragma once

#include <array>
#include <string>
#include <vector>

#include "buddies/buddy_events.h"
#include "persistence/stored_enums.h"
#include "pickups/collectable_object.h"

namespace slopes {

class Follower;

class CollectableCharacters {
public:
    static constexpr std::array<const char*, 5> names{"CoinMultiplier", "ScoreMultiplier", "CoinMagnet", "CoinConverter",
                                                      "Freeze"};
    static constexpr const char* SPAWNER = "CollectableCharacterSpawner";

    static inline int nextCollectableCharacter = 0;
    static inline std::vector<int> availablePowerups{0, 1, 2, 3, 4};

    // Every kind offered again, subscribed to the ability events; idempotent.
    static void initialize();
    static void uninstall();
    static bool powerupsAvailable() { return !availablePowerups.empty(); }
    static void setNextRandom();
    // Buddy object of that kind from its pool (negative: the next kind), or null.
    static Follower* getNext(int index);
    static Follower* getNext() { return getNext(nextCollectableCharacter); }

    static void onAbilityActivated(CharacterAbility kind);
    static void onAbilityDeactivated(CharacterAbility kind);
};

// The pickup on the slope. Taken once per placement, however many skiers touch it.
class CollectableCharacterTrigger : public CollectableObject {
public:
    // A buddy pickup was taken; the buddy kind's index.
    static inline engine::Event<int>& characterCollectionTriggeEvent = BuddyEvents::characterCollectionTriggeEvent;

    void resetItem() override { triggered = false; }
    void collect() override;

    bool triggered = false;
    int index = 0;
};

// Names the character a buddy kind's pooled object is assembled as.
class BuddyLoader : public engine::Component {
public:
    std::string BuddyName;
};

}  // namespace slopes
