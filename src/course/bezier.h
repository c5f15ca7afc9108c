// Bézier formulas, the chain-of-cubics spline and the walker that moves an object
// along it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace slopes {

struct BezierUtility {
    // t is clamped to [0, 1] except in the quadratic derivative.
    static engine::Vec3 GetPoint(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2, float t);
    static engine::Vec3 GetFirstDerivative(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2, float t);
    static engine::Vec3 GetPoint(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2,
                                 const engine::Vec3& p3, float t);
    static engine::Vec3 GetFirstDerivative(const engine::Vec3& p0, const engine::Vec3& p1, const engine::Vec3& p2,
                                           const engine::Vec3& p3, float t);
};

enum class BezierControlPointMode { Free, Aligned, Mirrored };

// A chain of cubic segments from 3k + 1 control points in the spline object's own space;
// each segment shares its end point with the next.
class BezierSpline : public engine::Component {
public:
    static constexpr size_t RESERVED_POINTS = 64;
    BezierSpline();
    // Replaces the control points; the mode list follows (one per joint).
    void SetPoints(const std::vector<engine::Vec3>& points);
    const std::vector<engine::Vec3>& GetPoints() const { return points_; }
    int CurveCount() const { return points_.size() < 4 ? 0 : static_cast<int>((points_.size() - 1) / 3); }
    // World position and direction at t in [0, 1] over the whole chain.
    engine::Vec3 GetPoint(float t) const;
    engine::Vec3 GetVelocity(float t) const;

private:
    std::vector<engine::Vec3> points_;
    std::vector<BezierControlPointMode> modes_;
};

enum class SplineWalkerMode { Once = 0, Loop = 10, PingPong = 20 };

// Advances progress by frame time / duration and puts its object at the spline's point.
class SplineWalker : public engine::Component {
public:
    BezierSpline* spline = nullptr;
    float duration = 1;
    float progress = 0;
    SplineWalkerMode mode = SplineWalkerMode::Once;
    bool lookForward = true;

    void update() override;
    // Back to the start, going forward.
    void restart() {
        progress = 0;
        goingForward_ = true;
    }
    // Places the object at the current progress without advancing.
    void place();

private:
    bool goingForward_ = true;
};

}  // namespace slopes
