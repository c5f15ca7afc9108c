// The snow groomer: drives along its facing at `speed` once it has come into view, and
// stops at the slope's edge rather than drive through the wall.
#pragma once

#include "hazards/moving_obstacle.h"

namespace slopes {

class SnowCat : public MovingObstacle {
public:
    static constexpr float EDGE_X = 4.6f;
    bool move = false;
    float speed = 1;
    engine::Transform* moveTarget = nullptr;

    void update() override;
    void onFreeze() override;
    void onEnable() override;
    void onDisable() override { move = false; }
    void onBecameVisible() override { move = true; }
};

}  // namespace slopes
