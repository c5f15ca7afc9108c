// Easing curves for tweens: t in 0..1 to an eased 0..1 (some overshoot on the way).
#pragma once

namespace ui {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack,    // overshoots past 1 before settling (a pop)
    OutBounce,
    OutElastic,
};

float ease(Ease e, float t);

}  // namespace ui
