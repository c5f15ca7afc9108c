/*
 * Turns the saved count of completed mission sets into the multiplier and keeps it in memory. The
 * count and multiplier accessors call load first, which reads the record once; storing a count
 * saves it before the multiplier is recomputed and announced.
 */
#include "scoring/reward_multiplier.h"

#include <algorithm>

#include "persistence/value_containers.h"

namespace slopes {

float RewardMultiplier::fromSets(int sets) {
    // Comparing before adding keeps a huge count from overflowing: 28 sets give 29, and 29 or more
    // give 30.
    return sets > MAX_REWARD_MULTIPLIER - 2 ? static_cast<float>(MAX_REWARD_MULTIPLIER) : static_cast<float>(sets + 1);
}

void RewardMultiplier::load() {
    if (setsCompleted_) return;
    setsCompleted_ = DataContainer::create<IntContainer>("setsCompleted");
    // A damaged record must not give a multiplier below 1.
    multiplier_ = fromSets(std::max(0, setsCompleted_->data));
}

float RewardMultiplier::multiplier() {
    load();
    return multiplier_;
}

void RewardMultiplier::setMultiplier(float value) {
    load();
    // Changes memory only; the record holds the count, not the multiplier.
    multiplier_ = std::min(value, static_cast<float>(MAX_REWARD_MULTIPLIER));
    multiplierChangedEvent.invoke(static_cast<int>(multiplier_));
}

int RewardMultiplier::missionSetsCompleted() {
    load();
    return setsCompleted_->data;
}

void RewardMultiplier::setMissionSetsCompleted(int n) {
    load();
    setsCompleted_->data = n;
    setsCompleted_->save();
    setMultiplier(fromSets(std::max(0, n)));
}

bool RewardMultiplier::isSetCompletionToastShown() {
    if (!toastShown_) toastShown_ = DataContainer::create<BoolContainer>("isSetToastShown");
    return toastShown_->data;
}

void RewardMultiplier::setSetCompletionToastShown(bool shown) {
    // The getter also creates toastShown_, so the lines below can use it.
    if (isSetCompletionToastShown() == shown) return;
    toastShown_->data = shown;
    toastShown_->save();
}

void RewardMultiplier::resetForTests() {
    setsCompleted_.reset();
    toastShown_.reset();
    multiplier_ = 1;
    multiplierChangedEvent.clear();
}

}  // namespace slopes
