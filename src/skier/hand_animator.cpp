/*
 * Turns the skier's yaw into a fraction, lets handTarget chase that fraction, and blends the hand
 * between its two recorded poses by the result.
 */
#include "skier/hand_animator.h"

#include <algorithm>

#include "platform/engine/world.h"

namespace slopes {

// Yaw 180 gives 0.5, 225 gives 1 and 135 gives 0; invert swaps the ends. Sharper turns go past 0
// or 1, which is why apply clamps.
float HandAnimator::measure() const {
    const float yaw = root ? root->eulerAngles().y : 180.0f;
    const float turn = engine::deltaAngle(180.0f, yaw);
    const float r = (turn + relativeMaxAngle) / (2 * relativeMaxAngle);
    return invert ? 1 - r : r;
}

void HandAnimator::apply() {
    const float t = std::clamp(handTarget, 0.0f, 1.0f);
    if (animatePosition) transform().setLocalPosition(localPositionMin + (localPositionMax - localPositionMin) * t);
    if (animateRotation) transform().setLocalRotation(engine::nlerp(localEulersMin, localEulersMax, t));
}

void HandAnimator::onEnable() {
    relativeAngle = measure();
    handTarget = relativeAngle;
    apply();
}

void HandAnimator::update() {
    relativeAngle = measure();
    // At 2 per second a full swing takes 0.5 s; onEnable sets the pose at once instead.
    handTarget = engine::moveTowards(handTarget, relativeAngle, 2 * world().time().deltaTime);
    apply();
}

void HandAnimator::recordMinPose() {
    localPositionMin = transform().localPosition();
    localEulersMin = transform().localRotation();
}

void HandAnimator::recordMaxPose() {
    localPositionMax = transform().localPosition();
    localEulersMax = transform().localRotation();
}

}  // namespace slopes
