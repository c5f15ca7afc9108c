// The run's coin count and coin multiplier. Each coin picked up counts `multiplier`
// coins; whole-coin changes are announced (several at once above 1, none while the
// fractions add up). A new run starts at 0 coins and multiplier 2; every ability
// contribution counts twice.
#pragma once

#include "platform/engine/event.h"

namespace slopes {

class CollectedCoins {
public:
    static constexpr float START_MULTIPLIER = 2;
    // How many times an ability's multiplier counts towards the run's.
    static constexpr float CONTRIBUTION_WEIGHT = 2;

    // Change of the whole-coin count.
    static inline engine::Event<int> coinCountChanged;
    static inline engine::Event<> multiplierChangedEvent;

    static float totalCollected() { return totalCollected_; }
    static float multiplier() { return multiplier_; }
    // Whole coins of this run.
    static int wholeCoins();

    // Plays the coin sound and counts amount x multiplier.
    static void CollectCoin(int amount);
    static void addMultiplier(float m);
    static void removeMultiplier(float m);
    static void notifyMultiplierChange() { multiplierChangedEvent.invoke(); }
    // A new run: 0 coins (announced as a drop), multiplier 2.
    static void clear();

    static void resetForTests();

private:
    static inline float totalCollected_ = 0;
    static inline float multiplier_ = 0;
};

}  // namespace slopes
