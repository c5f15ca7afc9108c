// Moving obstacles as the checker sees them: where each can be at the moment the skier is
// at a given point of the piece. A mover's start is not known exactly (groomers drive from
// when they come into view, enemy skiers from when their piece is laid), so each gives the
// area it may sweep in a window of time, and the skier must get by every such area.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace slopes::content {

// An obstacle's collider seen from above, in piece coordinates (z falls down the slope).
struct Rect {
    float x0, x1, z0, z1;
    std::string what;
};

struct MovingObstacle {
    engine::Vec3 start{0};        // piece coordinates when it starts to move
    engine::Vec3 direction{0};    // of travel, unit length in the slope plane
    float minSpeed = 0, maxSpeed = 0;  // units per second along `direction`
    // Lateral weaving: x may be anywhere in start.x + [weaveMin, weaveMax] at any time.
    float weaveMin = 0, weaveMax = 0;
    // Downhill drift as a share of the course speed (enemy skiers).
    float downhillShare = 0;
    float halfX = 0, halfZ = 0;   // footprint half extents from above
    float edgeX = 1e9f;           // groomers stop where |x| would reach this
    // Seconds it may already have moved when the skier is at the piece's start.
    float startedMin = 0, startedMax = 0;
    std::string what;

    // The area it may cover while the skier runs between the two times after passing the
    // piece's start, at course speed `courseSpeed`.
    Rect sweep(float fromSeconds, float toSeconds, float courseSpeed) const;
};

}  // namespace slopes::content
