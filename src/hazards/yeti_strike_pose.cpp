/*
 * Turns the animator's progress through "Attack" into a pitch and a forward reach derived from it,
 * and overwrites the model's local pose with them, or with a running bob, on each late update.
 */
#include "hazards/yeti_strike_pose.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/world.h"

namespace slopes {

namespace {
constexpr float kPi = 3.14159265f;
}

float YetiStrikePose::attackPitch(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Rear up over the first 40 %, lunge to the blow at 50 %, settle by the end.
    if (t < 0.4f) return REAR_DEGREES * std::sin(t / 0.4f * kPi * 0.5f);
    // Climbs linearly from -18 to 38 degrees: about 19 at t = 0.5, with the peak at 0.55.
    if (t < 0.55f) return REAR_DEGREES + (LUNGE_DEGREES - REAR_DEGREES) * (t - 0.4f) / 0.15f;
    return LUNGE_DEGREES * (1.0f - (t - 0.55f) / 0.45f);
}

// The clamp keeps the body from sliding back while it rears; reach peaks at 0.6 with the pitch.
float YetiStrikePose::attackReach(float t) { return std::max(0.0f, attackPitch(t)) / LUNGE_DEGREES * 0.6f; }

void YetiStrikePose::lateUpdate() {
    float pitch = 0, reach = 0, bob = 0;
    if (animator && animator->isInState("Attack")) {
        float t = animator->normalizedTime();
        pitch = attackPitch(t);
        reach = attackReach(t);
    } else {
        float time = static_cast<float>(world().time().time);
        bob = 0.08f * std::abs(std::sin(time * 9.0f));
        pitch = 6;
    }
    transform().setLocalPosition(engine::Vec3(0, bob, reach));
    transform().setLocalEulerAngles(engine::Vec3(pitch, 0, 0));
}

}  // namespace slopes
