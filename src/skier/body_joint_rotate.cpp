/*
 * Rolls a joint by how far its root's yaw departs from a reference angle and pitches it during a
 * head start. The per-frame and preview updates share one pose step. While a near miss runs, it
 * takes that step over and the lean and pitch wait.
 */
#include "skier/body_joint_rotate.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/world.h"
#include "platform/ui/accessibility.h"
#include "skier/controller.h"

namespace slopes {

void BodyJointRotate::awake() {
    originalRotation = transform().localEulerAngles();
    defaultx = originalRotation.x;
}

void BodyJointRotate::resetToDefault() {
    transform().setLocalEulerAngles(originalRotation);
    nearMissed = false;
}

void BodyJointRotate::lateUpdate() { pose(world().time().deltaTime, false); }

void BodyJointRotate::manualUpdate() { pose(0, true); }

void BodyJointRotate::pose(float dt, bool preview) {
    engine::Vec3 e = transform().localEulerAngles();
    if (nearMissed) {
        // The curve is read from 0 to 1, which at nearMissSpeed 2 lasts half a second.
        if (nearmisElapsed > 1) {
            nearMissed = false;
            return;
        }
        // Reduced motion keeps the near-miss roll small.
        const float comfort = ui::Accessibility::reducedMotion ? REDUCED_NEAR_MISS_ROLL : 1.0f;
        const float rollTarget = nearmissCurve.evaluate(nearmisElapsed) * nearmissAngleMultiplier * comfort;
        e.z = preview ? rollTarget : engine::moveTowardsAngle(e.z, rollTarget, speed * 2 * dt);
        transform().setLocalEulerAngles(e);
        nearmisElapsed += dt * nearMissSpeed;
        return;
    }
    // Without a root the yaw equals the reference, so the lean returns to zero. With one, a yaw 20
    // degrees off and a multiplier of 3 make 60, held to a maxAngle of 45.
    const float yaw = root ? root->eulerAngles().y : angleSubst;
    angle = engine::deltaAngle(angleSubst, yaw) * angleMultiplier;
    target = std::clamp(angle, -maxAngle, maxAngle);
    const float roll = preview ? target : engine::moveTowardsAngle(e.z, target, speed * dt);

    if (Controller::headstarting) {
        additionBase = engine::moveTowards(additionBase, additionBaseMax, 20 * dt);
        const float t = static_cast<float>(world().time().time);
        additionx = additionBase + additionamplitude * std::sin((additionOffset + t) * additionSpeed);
    } else {
        additionx = engine::moveTowards(additionx, 0, 40 * dt);
    }
    // Pitch builds on defaultx, not e.x: e.x already holds the last frame's addition, which would
    // pile up.
    transform().setLocalEulerAngles(engine::Vec3(defaultx + additionx, e.y, roll));
}

}  // namespace slopes
