// An arm or hand blended between two recorded poses by how far its skier turns: the
// min pose at a 45-degree turn one way, the max pose at 45 degrees the other.
#pragma once

#include "platform/engine/object.h"

namespace slopes {

class HandAnimator : public engine::Component {
public:
    engine::Transform* root = nullptr;
    static constexpr float relativeMaxAngle = 45;
    float relativeAngle = 0.5f;
    bool invert = false;
    bool animatePosition = true;
    bool animateRotation = true;
    engine::Vec3 localPositionMin{0}, localPositionMax{0};
    engine::Quat localEulersMin = engine::kQuatIdentity, localEulersMax = engine::kQuatIdentity;
    float handTarget = 0.5f;

    void onEnable() override;
    void update() override;
    void recordMinPose();
    void recordMaxPose();

private:
    float measure() const;
    void apply();
};

}  // namespace slopes
