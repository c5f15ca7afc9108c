/*
 * Evaluates quadratic and cubic Bézier curves, chains cubics into one spline and moves an object
 * along it. The walker's update turns frame time into progress, and place asks the spline for the
 * point and direction there. The spline maps that global t to one segment and a local t, evaluates
 * the segment in its own space and converts the result with its transform.
 */
#include "course/bezier.h"

#include <algorithm>

#include "platform/engine/world.h"

namespace slopes {

using engine::Vec3;

Vec3 BezierUtility::GetPoint(const Vec3& p0, const Vec3& p1, const Vec3& p2, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

Vec3 BezierUtility::GetFirstDerivative(const Vec3& p0, const Vec3& p1, const Vec3& p2, float t) {
    return 2 * (1 - t) * (p1 - p0) + 2 * t * (p2 - p1);
}

Vec3 BezierUtility::GetPoint(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

Vec3 BezierUtility::GetFirstDerivative(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float u = 1 - t;
    return 3 * u * u * (p1 - p0) + 6 * u * t * (p2 - p1) + 3 * t * t * (p3 - p2);
}

BezierSpline::BezierSpline() {
    // Room for the authored splines, so re-used movers take new points without allocating.
    points_.reserve(RESERVED_POINTS);
    modes_.reserve(RESERVED_POINTS / 3 + 1);
    // A short straight default so a walker on an unset spline stays put sensibly.
    SetPoints({Vec3(0), Vec3(0, 0, -1), Vec3(0, 0, -2), Vec3(0, 0, -3)});
}

// The count is not checked: with fewer than 4 points CurveCount is 0 and GetPoint stays on the
// first point, while points after the last full segment are ignored, so 6 points make one curve.
void BezierSpline::SetPoints(const std::vector<Vec3>& points) {
    points_.assign(points.begin(), points.end());
    modes_.assign(points_.size() / 3 + 1, BezierControlPointMode::Free);
}

namespace {
// Segment index and local t of a global t.
int segmentOf(int curves, float& t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The end belongs to the last segment; scaling t = 1 would give index `curves` and read past
    // the last point. With 3 curves, t = 0.5 scales to 1.5: segment 1 at local t 0.5, points 3 to
    // 6.
    if (t >= 1.0f) {
        t = 1.0f;
        return curves - 1;
    }
    float scaled = t * static_cast<float>(curves);
    int i = static_cast<int>(scaled);
    t = scaled - static_cast<float>(i);
    return i;
}
}  // namespace

Vec3 BezierSpline::GetPoint(float t) const {
    int curves = CurveCount();
    if (curves == 0) return transform().transformPoint(points_.empty() ? Vec3(0) : points_.front());
    int i = segmentOf(curves, t) * 3;
    size_t k = static_cast<size_t>(i);
    return transform().transformPoint(BezierUtility::GetPoint(points_[k], points_[k + 1], points_[k + 2], points_[k + 3], t));
}

Vec3 BezierSpline::GetVelocity(float t) const {
    int curves = CurveCount();
    if (curves == 0) return Vec3(0);
    int i = segmentOf(curves, t) * 3;
    size_t k = static_cast<size_t>(i);
    return transform().transformDirection(
        BezierUtility::GetFirstDerivative(points_[k], points_[k + 1], points_[k + 2], points_[k + 3], t));
}

void SplineWalker::update() {
    float dt = world().time().deltaTime;
    if (duration <= 0 || dt <= 0) return;
    float step = dt / duration;
    if (goingForward_) {
        progress += step;
        if (progress > 1) {
            if (mode == SplineWalkerMode::Once) {
                progress = 1;
            } else if (mode == SplineWalkerMode::Loop) {
                progress -= 1;
            } else {
                // Reflects the overshoot: 0.95 plus a step of 0.1 gives 1.05, which becomes 0.95
                // going backward.
                progress = 2 - progress;
                goingForward_ = false;
            }
        }
    } else {
        progress -= step;
        if (progress < 0) {
            progress = -progress;
            goingForward_ = true;
        }
    }
    place();
}

void SplineWalker::place() {
    if (!spline) return;
    Vec3 p = spline->GetPoint(progress);
    transform().setPosition(p);
    if (lookForward) {
        Vec3 v = spline->GetVelocity(progress);
        // Without y the object stays upright on slopes; where the spline runs almost vertical, too
        // little is left to normalise and the old rotation stays.
        v.y = 0;
        if (glm::length(v) > 1e-4f) transform().setRotation(glm::quatLookAtLH(glm::normalize(v), engine::kVecUp));
    }
    if (!goingForward_ && progress <= 0) goingForward_ = true;
}

}  // namespace slopes
