// The disposer volume behind the skier and its chain: every pooled object whose collider
// lies inside it is given back. It rides along with the skier, `distanceBehind` units
// up the slope, and is deep enough that nothing slips past it between two frames.
#pragma once

#include <cstdint>
#include <vector>

#include "course/course_physics.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace slopes {

class DisposerArea : public engine::Component {
public:
    float distanceBehind = 20;
    // Half sizes of the box: across the slope, up, along the slope.
    engine::Vec3 halfSize{30, 20, 40};
    uint32_t mask = layerBit(LAYER_COLLECTABLES) | layerBit(LAYER_STATIC_OBSTACLES) | layerBit(LAYER_MOVING_OBSTACLES);

    void awake() override { found_.reserve(256); }
    void update() override;
    engine::Bounds volume() const;
    // Objects given back since start (tests, the benchmark).
    int64_t disposedCount() const { return disposed_; }

private:
    std::vector<engine::Collider*> found_;
    int64_t disposed_ = 0;
};

}  // namespace slopes
