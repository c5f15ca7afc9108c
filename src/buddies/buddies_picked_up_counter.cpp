/*
 * Adds up the rises between successive alive counts and starts the total afresh on each level
 * reset.
 */
#include "buddies/buddies_picked_up_counter.h"

#include "course/level.h"

namespace slopes {

namespace {
const char token = 0;
}

void BuddiesPickedUpCounter::install() {
    uninstall();
    Level::levelReset.add(&token, [] { onLevelReset(); });
}

void BuddiesPickedUpCounter::uninstall() {
    Level::levelReset.removeOwner(&token);
    buddiesFound_ = 0;
    previousSkiierCount_ = lastAlive_ = 1;
}

void BuddiesPickedUpCounter::onLevelReset() {
    previousSkiierCount_ = lastAlive_;
    buddiesFound_ = 0;
}

void BuddiesPickedUpCounter::onPlayersAliveChanged(int aliveNow, bool roundRunning) {
    lastAlive_ = aliveNow;
    // Going 1 to 3 adds 2, 3 to 2 adds nothing, and 2 to 3 adds 1; 0 to 1 is not counted.
    if (roundRunning && aliveNow > 1 && aliveNow > previousSkiierCount_) buddiesFound_ += aliveNow - previousSkiierCount_;
    previousSkiierCount_ = aliveNow;
}

}  // namespace slopes
