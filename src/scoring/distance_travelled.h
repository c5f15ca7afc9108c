// The run's distance down the slope, plain and multiplied frame by frame by the score
// multiplier in force during that frame. The skier drives it: clear() and
// resetStartposition(z) at its reset, update(z) every frame.
#pragma once

#include "platform/engine/event.h"

namespace slopes {

class DistanceTravelled {
public:
    // The score before the coin bonus; what the in-game score shows.
    static inline float multipliedScore = 0;
    static inline float realDistanceTotal = 0;
    // 1 plus what abilities and boosts added in this run.
    static inline float multiplier = 1;
    // What a frame's distance is multiplied by: multiplier + reward multiplier - 1.
    static inline float finalMultiplier = 1;
    static inline float origin = 0;
    static inline float previous = 0;
    static inline engine::Event<> multiplierChanged;

    static void clear();
    static void resetStartposition(float z);
    static void update(float z);

    static void addMultiplier(float m);
    static void removeMultiplier(float m);
    static void setMultiplier(float m);

    static void resetForTests();

private:
    static void notify();
    static void onRewardMultiplierChanged(int);
};

}  // namespace slopes
