/*
 * Adds up a run's raw distance and its score, weighting each step by the multiplier in force at
 * that moment, so a later change does not revalue earlier distance. Multiplier changes pass
 * through notify(), which recomputes finalMultiplier before announcing it. clear() also subscribes
 * to reward multiplier changes.
 */
#include "scoring/distance_travelled.h"

#include "scoring/reward_multiplier.h"

namespace slopes {

namespace {
const char kOwner = 0;
}

void DistanceTravelled::clear() {
    RewardMultiplier::multiplierChangedEvent.remove(&kOwner, &DistanceTravelled::onRewardMultiplierChanged);
    RewardMultiplier::multiplierChangedEvent.add(&kOwner, &DistanceTravelled::onRewardMultiplierChanged);
    multiplier = 1;
    multipliedScore = 0;
    realDistanceTotal = 0;
    notify();
}

// Moves the reference point without adding distance; otherwise the next update() would count the
// jump.
void DistanceTravelled::resetStartposition(float z) {
    origin = z;
    previous = z;
}

void DistanceTravelled::update(float z) {
    // Progress is towards falling z: from -10 to -12 gives 2, which at a finalMultiplier of 6 adds
    // 12 to the score.
    const float delta = previous - z;
    previous = z;
    realDistanceTotal += delta;
    multipliedScore += delta * finalMultiplier;
}

void DistanceTravelled::addMultiplier(float m) {
    multiplier += m;
    notify();
}

void DistanceTravelled::removeMultiplier(float m) {
    multiplier -= m;
    notify();
}

void DistanceTravelled::setMultiplier(float m) {
    multiplier = m;
    notify();
}

void DistanceTravelled::notify() {
    // Subtracting 1 keeps the base from counting twice: 1 and 1 give 1, 6 and 3 give 8.
    finalMultiplier = multiplier + RewardMultiplier::multiplier() - 1;
    multiplierChanged.invoke();
}

void DistanceTravelled::onRewardMultiplierChanged(int) { notify(); }

void DistanceTravelled::resetForTests() {
    RewardMultiplier::multiplierChangedEvent.removeOwner(&kOwner);
    multiplierChanged.clear();
    multipliedScore = realDistanceTotal = 0;
    multiplier = finalMultiplier = 1;
    origin = previous = 0;
}

}  // namespace slopes
