// The game's shared named curves ("KavrinCurveResources"), loaded once at start-up: the
// pops of the multiplier readouts ("slamIn", "multiplierDown", "multiplierHIde") and any
// other screen that wants the same motion.
#pragma once

#include <string_view>

#include "platform/engine/curve.h"

namespace slopes {

class KavrinCurveResources {
public:
    // Idempotent.
    static void Initialize();
    static bool initialized() { return initialized_; }
    // The named curve, or none before Initialize or for an unknown name.
    static const engine::AnimationCurve* find(std::string_view name);
    static void resetForTests() { initialized_ = false; }

private:
    static inline bool initialized_ = false;
};

}  // namespace slopes
