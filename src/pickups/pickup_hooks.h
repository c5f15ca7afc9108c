// What the pickups need from folders above them. Each hook is filled at boot by the
// folder that owns the answer; an unset hook falls back as noted.
#pragma once

#include <functional>

#include "platform/engine/math.h"

namespace slopes {

struct PickupHooks {
    // daily: a daily letter challenge is open (one exists and is not completed). Unset:
    // no challenge is open.
    static inline std::function<bool()> dailyChallengeOpen;
    // skier: Controller.headstarting. Unset: no head start.
    static inline std::function<bool()> headstarting;
    // buddies: CollectableCharacters.powerupsAvailable(). Unset: none.
    static inline std::function<bool()> powerupsAvailable;
    // buddies: draw the next buddy kind (setNextRandom) and place the buddy pickup
    // "CollectableCharacterSpawner" at the point with that kind.
    static inline std::function<void(const engine::Vec3&)> placeBuddyPickup;

    static void resetForTests();
};

}  // namespace slopes
