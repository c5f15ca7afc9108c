/*
 * Maps a tween's progress to an eased value, one formula per curve. Progress is clamped first, so
 * a tween that runs past its end stays at the final value.
 */
#include "platform/ui/easing.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/math.h"

namespace ui {

// Four parabolas with the same curvature. Since n is d squared, the first reaches 1 at t = 1/d;
// the others are shifted to dip to 0.75, 0.9375 and 0.984375 and meet at 1. At t = 1 the last
// gives 0.015625 + 0.984375 = 1.
static float bounceOut(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float ease(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float back = 1.70158f;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InSine: return 1 - std::cos(t * engine::kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * engine::kPi * 0.5f);
        case Ease::InOutSine: return 0.5f - 0.5f * std::cos(t * engine::kPi);
        // Dips below 0 first: t = 0.5 gives about -0.088.
        case Ease::InBack: return t * t * ((back + 1) * t - back);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((back + 1) * u + back);
        }
        case Ease::OutBounce: return bounceOut(t);
        case Ease::OutElastic:
            // Pins the ends, as the formula gives about 1.0005 at t = 1.
            if (t <= 0 || t >= 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * engine::kPi / 3)) + 1;
    }
    return t;
}

}  // namespace ui
