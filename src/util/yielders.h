// Shared fixed waits for routines, in scaled game time (they stop while the game is
// frozen). Plain constants, so waiting allocates nothing:  co_await KavrinYielders::waitSecond;
#pragma once

#include "platform/engine/routine.h"

namespace slopes {

struct KavrinYielders {
    static constexpr engine::WaitEndOfFrame waitForEndOfFrame{};
    static constexpr engine::WaitSeconds waitSecondsLogo{0.6f};
    static constexpr engine::WaitSeconds waitSecondsMicro{0.05f};
    static constexpr engine::WaitSeconds waitSecondsFive{5.0f};
    static constexpr engine::WaitSeconds waitSecondsFirstDoorUnlockDelay{0.3f};
    static constexpr engine::WaitSeconds waitSecondDiv20{0.05f};
    static constexpr engine::WaitSeconds waitSecondDiv10{0.1f};
    static constexpr engine::WaitSeconds waitSecondDiv5{0.2f};
    static constexpr engine::WaitSeconds waitSecondDiv4{0.25f};
    static constexpr engine::WaitSeconds waitSecondDiv3{0.333f};  // authored as 0.333, not 1/3
    static constexpr engine::WaitSeconds waitSecond{1.0f};
    static constexpr engine::WaitSeconds waitSecondsTwo{2.0f};
    static constexpr engine::WaitSeconds waitSecondsThree{3.0f};
    static constexpr engine::WaitSeconds waitHalfSecond{0.5f};
};

}  // namespace slopes
