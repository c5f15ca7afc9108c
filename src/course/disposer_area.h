// The disposer volume behind the skier and its chain: every pooled object whose collider
// lies inside it is given back. It rides along with the skier, starting `distanceBehind`
// units up the slope, and is deep enough that nothing slips past it between two frames.
// It asks the physics for what lies inside each frame rather than taking contacts, so
// the objects it meets never see it as a skier touching them.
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
    // Room kept between the end of the buddy chain and the volume.
    static constexpr float CHAIN_MARGIN = 8;
    // A sphere this big, its near edge on the centre line `distanceBehind` units up the
    // slope: it spans the course's width and 2 x radius along the slope.
    float radius = 40;
    uint32_t mask = layerBit(LAYER_COLLECTABLES) | layerBit(LAYER_STATIC_OBSTACLES) | layerBit(LAYER_MOVING_OBSTACLES);

    void awake() override { found_.reserve(256); }
    void update() override;
    // The volume's centre.
    engine::Vec3 center() const;
    // Objects given back since start (tests, the benchmark).
    int64_t disposedCount() const { return disposed_; }

private:
    std::vector<engine::Collider*> found_;
    int64_t disposed_ = 0;
};

}  // namespace slopes
