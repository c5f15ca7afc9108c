// The run's near misses: one for every confirmed near miss, back to 0 at each level reset.
#pragma once

#include "course/object_id.h"

namespace slopes {

class NearMissCounter {
public:
    static int nearMisses() { return nearMisses_; }
    // Subscribes to the near-miss event and the level reset; idempotent.
    static void install();
    static void uninstall();

private:
    static void onNearMiss(ObjectId id);
    static void onLevelReset() { nearMisses_ = 0; }
    static inline int nearMisses_ = 0;
};

}  // namespace slopes
