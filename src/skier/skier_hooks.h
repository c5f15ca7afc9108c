// What the skier needs from folders above it (pickups, scoring). Each hook is filled at
// start-up by the folder that owns the answer; an unset hook does nothing.
#pragma once

#include <functional>

#include "persistence/stored_enums.h"
#include "platform/engine/event.h"

namespace slopes {

struct SkierHooks {
    // pickups: MoveTowardsCharacter.setCollectDistance(d); called once when the skier is made.
    static inline std::function<void(float)> setCollectDistance;
    // pickups: CollectedCoins.clear(), at the skier's reset.
    static inline std::function<void()> clearCollectedCoins;
    // scoring: DistanceTravelled.clear(), resetStartposition(z) and update(z).
    static inline std::function<void()> distanceClear;
    static inline std::function<void(float)> distanceResetStartposition;
    static inline std::function<void(float)> distanceUpdate;
    // pickups: raise this with every boost used (or forward Boost.boostActivated into it);
    // the camera rig listens.
    static inline engine::Event<BoostId> boostActivated;
};

}  // namespace slopes
