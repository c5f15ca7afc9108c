/*
 * Places one member of the buddy chain per updatePosition call and runs its slide out of the chain
 * after death. The wanted point mixes a sample of the recorded path with a point on a straight
 * rope to the predecessor, and is then smoothed. followMagnitude is the live spacing, which the
 * slide shrinks, while magnitude keeps the full value for reset to restore. Spacings add up along
 * the previous links, so members behind a sliding one close up with it.
 */
#include "buddies/combined_follow.h"

#include <limits>
#include <sstream>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace slopes {

namespace {
// A zero vector stays zero.
engine::Vec3 normalizedOrZero(const engine::Vec3& v) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : engine::Vec3(0);
}
}  // namespace

using engine::Quat;
using engine::Vec3;

void CombinedFollow::awake() { m_transform = &transform(); }

void CombinedFollow::onDestroy() {
    // Members behind a destroyed member must not follow a dangling pointer; the chain
    // relinks them when it unlinks this one.
    previous = nullptr;
    target = nullptr;
}

// Jumps straight to its place behind the predecessor, without smoothing. The predecessor must not
// be null.
void CombinedFollow::setPrevious(CombinedFollow* predecessor, float m) {
    isHead_ = false;
    previous = predecessor;
    target = &predecessor->transform();
    transform().setPosition(target->position() - target->forward() * m);
    followMagnitude = magnitude = m;
}

void CombinedFollow::setPrevious(engine::Transform* head, float m) {
    isHead_ = true;
    previous = nullptr;
    target = head;
    // The first member adds no distance, so it sits on its target in updatePosition even though m
    // is remembered in magnitude.
    followMagnitude = 0;
    transform().setPosition(head->position() - head->forward() * m);
    magnitude = m;
}

// Changes the link alone: head status and spacing stay as they were until reset derives them from
// previous. A null predecessor keeps the old target.
void CombinedFollow::updatePrevious(CombinedFollow* predecessor) {
    previous = predecessor;
    target = predecessor ? &predecessor->transform() : target;
}

void CombinedFollow::reset() {
    if (slideOutRoutine_) {
        stopRoutine(slideOutRoutine_);
        slideOutRoutine_ = 0;
    }
    isLerping = false;
    if (previous) {
        isHead_ = false;
        followMagnitude = magnitude;
    } else {
        isHead_ = true;
        followMagnitude = 0;
    }
    isAlive = true;
}

float CombinedFollow::getMagnitudeAtPath() const {
    // The walk ends at the member without a predecessor, whose own spacing is left out. With two
    // buddies at spacing 1.5 behind it, the last one gets 3.
    float sum = 0;
    // Walk instead of recursing: the chain is short but a loop cannot overflow the stack.
    for (const CombinedFollow* m = this; m && m->previous; m = m->previous) sum += m->followMagnitude;
    return sum;
}

void CombinedFollow::updatePosition(bool forceZeroWeight) {
    if (!target || !path) return;
    float distance = followMagnitude;
    if (previous) {
        distance = previous->getMagnitudeAtPath() + followMagnitude;
        currentPointAtPath = distance;
    }
    if (isHead_ && distance <= 0) {
        transform().setPositionAndRotation(target->position(), target->rotation());
        return;
    }
    PositionData p = path->getPosition(distance);
    Vec3 wanted = p.position;
    Quat facing = p.rotation;
    // The first member has no rope, and forceZeroWeight puts a member purely on the recorded path.
    if (!isHead_ && !forceZeroWeight) {
        const Vec3 own = transform().position();
        const Vec3 targetPosition = target->position();
        // The rope point lies at the spacing from the predecessor, in the direction where this
        // member already is. A weight of 0 gives the path point, 1 the rope point.
        Vec3 rope = targetPosition + normalizedOrZero(own - targetPosition) * followMagnitude;
        Quat look = engine::lookRotation(targetPosition - own);
        wanted = engine::lerp(wanted, rope, weight);
        facing = engine::nlerp(facing, look, weight);
    }
    Vec3 next = engine::smoothDamp(transform().position(), wanted, smoothingVelocity, smoothingDuration,
                                   std::numeric_limits<float>::infinity(), engine::time().deltaTime);
    transform().setPositionAndRotation(next, facing);
    if (debug) {
        std::ostringstream line;
        line << gameObject().name << " target " << next.x << ", " << next.y << ", " << next.z;
        engine::log::info(line.str());
    }
}

void CombinedFollow::destroyed() {
    if (isHead_) return;  // the player's own skier: the run ends instead
    // A repeated call during the slide must not start a second one.
    if (slideOutRoutine_ && world().routines().isRunning(slideOutRoutine_)) return;
    isAlive = false;
    slideOutRoutine_ = startRoutine(slideOut());
    // An inactive member cannot run routines; it is ready at once.
    if (!slideOutRoutine_) {
        isLerping = false;
        combinedFollowReadyToCleanup.invoke(this);
    }
}

engine::Routine CombinedFollow::slideOut() {
    if (!isLerping && previous) {
        isLerping = true;
        while (followMagnitude > 0) {
            // Shrinks by 3 units a second, so a spacing of 1.5 is gone after about half a second,
            // whatever the frame rate.
            followMagnitude = engine::moveTowards(followMagnitude, 0.0f, 3.0f * engine::time().deltaTime);
            if (followMagnitude <= 0) break;
            co_await engine::WaitFrame{};
        }
    }
    // Both are cleared before the event, so a listener already sees readyForCleanup() as true and
    // may reset this member.
    isLerping = false;
    slideOutRoutine_ = 0;
    combinedFollowReadyToCleanup.invoke(this);
}

}  // namespace slopes
