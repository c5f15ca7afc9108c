/*
 * Keeps a static count fed by events; the count's own address is the owner key under which both
 * handlers are removed.
 */
#include "hazards/near_miss_counter.h"

#include "course/level.h"
#include "hazards/near_miss_detector.h"

namespace slopes {

void NearMissCounter::install() {
    // Keeps a repeated install from counting each near miss twice.
    uninstall();
    NearMissDetector::nearMissObstacleEvent.add(&nearMisses_, &NearMissCounter::onNearMiss);
    Level::levelReset.add(&nearMisses_, &NearMissCounter::onLevelReset);
}

void NearMissCounter::uninstall() {
    NearMissDetector::nearMissObstacleEvent.removeOwner(&nearMisses_);
    Level::levelReset.removeOwner(&nearMisses_);
    nearMisses_ = 0;
}

void NearMissCounter::onNearMiss(ObjectId) { ++nearMisses_; }

}  // namespace slopes
