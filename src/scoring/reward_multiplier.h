// The long-term multiplier earned by completing mission sets: sets completed + 1, at most
// MAX_REWARD_MULTIPLIER. It multiplies the distance score (with the run's own multipliers)
// and the coin bonus.
#pragma once

#include <memory>

#include "persistence/value_containers.h"
#include "platform/engine/event.h"

namespace slopes {


class RewardMultiplier {
public:
    static constexpr int RANDOM_SET_REWARD = 2600;
    static constexpr int FIXED_MISSION_SET_COUNT = 29;
    static constexpr int MAX_REWARD_MULTIPLIER = 30;

    // Raised with the new multiplier truncated to an integer.
    static inline engine::Event<int> multiplierChangedEvent;

    static float multiplier();
    // Clamped to at most MAX_REWARD_MULTIPLIER.
    static void setMultiplier(float value);

    static int missionSetsCompleted();
    // Stores and saves n, then sets the multiplier from it.
    static void setMissionSetsCompleted(int n);

    static bool isSetCompletionToastShown();
    // Saves only when the value changes.
    static void setSetCompletionToastShown(bool shown);

    static void resetForTests();

private:
    static void load();
    static float fromSets(int sets);
    static inline std::unique_ptr<IntContainer> setsCompleted_;
    static inline std::unique_ptr<BoolContainer> toastShown_;
    static inline float multiplier_ = 1;
};

}  // namespace slopes
