// The enemy skier: skis down the slope at a share of the course speed while its x
// follows a weaving curve, facing where it goes.
#pragma once

#include "hazards/moving_obstacle.h"
#include "platform/engine/curve.h"

namespace slopes {

class FollowPathObject : public MovingObstacle {
public:
    const engine::AnimationCurve* curve = nullptr;
    float xMagnitude = 3.2f;
    float timeElapsed = 0;
    float xSpeed = 1;
    engine::Vec3 previousPosition{0};
    engine::Vec3 direction{0};
    float relativeSpeed = 0.5f;

    void awake() override;
    void update() override;
    void onFreeze() override;
    void onEnable() override;
};

}  // namespace slopes
