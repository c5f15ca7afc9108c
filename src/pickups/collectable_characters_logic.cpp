/*
 * Decides when the next pickup is due and whether it is a letter or a buddy. resetDistance draws
 * the first position; checkPowerup compares the skier's z with it and draws the next one, and
 * triggerCollectablePowerup places the pickup. All state is static, and the rest of the game is
 * consulted through PickupHooks, where an unset hook counts as false.
 */
#include "pickups/collectable_characters_logic.h"

#include <algorithm>

#include "course/object_pool.h"
#include "pickups/pickup_hooks.h"
#include "util/shared_random.h"

namespace slopes {

void PickupHooks::resetForTests() {
    dailyChallengeOpen = nullptr;
    headstarting = nullptr;
    powerupsAvailable = nullptr;
    placeBuddyPickup = nullptr;
}

bool CollectableCharactersLogic::dailyChallengeOpen() {
    return PickupHooks::dailyChallengeOpen && PickupHooks::dailyChallengeOpen();
}

float CollectableCharactersLogic::drawBetween(float a, float b) {
    // The bounds are authored as "nearer, farther" down a slope that runs to -z, so the
    // smaller number often comes second.
    const auto [lo, hi] = std::minmax(a, b);
    return sharedRange(lo, hi);
}

void CollectableCharactersLogic::setDistances() {
    if (dailyChallengeOpen()) {
        minCollectableDistance = minDistanceWithLetters;
        maxCollectableDistance = maxDistanceWithLetters;
    } else {
        minCollectableDistance = minDefaultCollectableDistance;
        maxCollectableDistance = maxDefaultCollectableDistance;
    }
}

void CollectableCharactersLogic::resetDistance() {
    setDistances();
    // Used as a position itself, with no z added, unlike the later draws in checkPowerup.
    nextCollectableDistance = drawBetween(minCollectableDistance, maxCollectableDistance);
}

bool CollectableCharactersLogic::checkPowerup(float z) {
    // z falls as the run goes on, so "past" means smaller. With the mark at -200, z = -190 is too
    // early and z = -205 is due; a draw of -180 then sets the next mark to -385.
    if (!(z < nextCollectableDistance)) return false;
    setDistances();
    const bool headstart = PickupHooks::headstarting && PickupHooks::headstarting();
    const bool available = PickupHooks::powerupsAvailable && PickupHooks::powerupsAvailable();
    // Moves the mark on before the result is decided, so a chance refused below is used up and not
    // tried again on the next piece.
    nextCollectableDistance = z + drawBetween(minCollectableDistance, maxCollectableDistance);
    return !headstart && available;
}

void CollectableCharactersLogic::triggerCollectablePowerup(const engine::Vec3& position) {
    // While the challenge is open the flag makes letters and buddies take turns. A buddy turn
    // clears it, so a challenge that opens afterwards starts with a letter.
    if (dailyChallengeOpen() && !lastWasLetter) {
        lastWasLetter = true;
        ObjectPool::getDynamic(LETTER_POOL, position, engine::kQuatIdentity);
        return;
    }
    lastWasLetter = false;
    if (PickupHooks::placeBuddyPickup) PickupHooks::placeBuddyPickup(position);
}

void CollectableCharactersLogic::resetForTests() {
    nextCollectableDistance = 0;
    minCollectableDistance = DEFAULT_MIN;
    maxCollectableDistance = DEFAULT_MAX;
    lastWasLetter = false;
}

}  // namespace slopes
