// A body joint posed from its skier's heading: it leans into turns, pitches forward and
// rocks during a head start, and rolls briefly after a near miss.
#pragma once

#include "platform/engine/curve.h"
#include "platform/engine/object.h"

namespace slopes {

class BodyJointRotate : public engine::Component {
public:
    engine::Transform* root = nullptr;
    float angleSubst = 180;
    float angleMultiplier = 1;
    float maxAngle = 45;
    float speed = 200000;
    float angle = 0;
    float target = 0;
    engine::AnimationCurve nearmissCurve;
    float nearmissAngleMultiplier = 1;
    // Share of the near-miss roll kept with reduced motion.
    static constexpr float REDUCED_NEAR_MISS_ROLL = 0.25f;
    bool nearMissed = false;
    static constexpr float nearMissSpeed = 2;
    float nearmisElapsed = 0;
    static constexpr float additionamplitude = 10;
    static constexpr float additionSpeed = 30;
    float additionBaseMax = 30;
    float additionBase = 0;
    float additionOffset = 0;
    float defaultx = 0;
    float additionx = 0;
    engine::Vec3 originalRotation{0};

    void awake() override;
    void lateUpdate() override;

    void onNearMiss() {
        nearMissed = true;
        nearmisElapsed = 0;
    }
    void resetToDefault();
    // One late update as an edit-time preview (the lean is set, not turned towards).
    void manualUpdate();

private:
    void pose(float dt, bool preview);
};

}  // namespace slopes
