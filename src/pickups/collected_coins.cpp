#include "pickups/collected_coins.h"

#include <cmath>

#include "audio/audio_manager.h"

namespace slopes {

namespace {
int whole(float v) { return static_cast<int>(std::floor(v)); }
}  // namespace

int CollectedCoins::wholeCoins() { return whole(totalCollected_); }

void CollectedCoins::CollectCoin(int amount) {
    AudioManager::playEffect(AudioID::coinCollect);
    const float old = totalCollected_;
    totalCollected_ += static_cast<float>(amount) * multiplier_;
    coinCountChanged.invoke(whole(totalCollected_) - whole(old));
}

void CollectedCoins::addMultiplier(float m) {
    multiplier_ += CONTRIBUTION_WEIGHT * m;
    notifyMultiplierChange();
}

void CollectedCoins::removeMultiplier(float m) {
    multiplier_ -= CONTRIBUTION_WEIGHT * m;
    notifyMultiplierChange();
}

void CollectedCoins::clear() {
    const float old = totalCollected_;
    multiplier_ = START_MULTIPLIER;
    totalCollected_ = 0;
    // The whole count drops from floor(old) to 0: with a fraction left, floor(-old) would
    // announce one coin more than was ever counted.
    coinCountChanged.invoke(-whole(old));
    multiplierChangedEvent.invoke();
}

void CollectedCoins::resetForTests() {
    totalCollected_ = 0;
    multiplier_ = 0;
    coinCountChanged.clear();
    multiplierChangedEvent.clear();
}

}  // namespace slopes
