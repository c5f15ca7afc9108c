#include "moving_obstacles.h"

#include <algorithm>
#include <cmath>

namespace slopes::content {

Rect MovingObstacle::sweep(float fromSeconds, float toSeconds, float courseSpeed) const {
    const float t0 = std::max(0.0f, fromSeconds + startedMin), t1 = std::max(0.0f, toSeconds + startedMax);
    // Along its direction it has come at least minSpeed x t0 and at most maxSpeed x t1.
    engine::Vec3 a = start + direction * (minSpeed * t0), b = start + direction * (maxSpeed * t1);
    // A groomer stops before the edge: clamp its centre there.
    auto clampEdge = [this](engine::Vec3 p) {
        p.x = std::clamp(p.x, -edgeX, edgeX);
        return p;
    };
    if (std::abs(start.x) < edgeX) {
        a = clampEdge(a);
        b = clampEdge(b);
    }
    const float drift0 = downhillShare * courseSpeed * t0, drift1 = downhillShare * courseSpeed * t1;
    Rect r;
    r.x0 = std::min(a.x, b.x) + weaveMin - halfX;
    r.x1 = std::max(a.x, b.x) + weaveMax + halfX;
    r.z0 = std::min(a.z, b.z) - drift1 - halfZ;
    r.z1 = std::max(a.z, b.z) - drift0 + halfZ;
    r.what = what;
    return r;
}

}  // namespace slopes::content
