/*
 * Scalar, vector, angle and quaternion helpers for interpolation, damping and rotation. Public
 * angles are in degrees and are converted to radians around the trigonometric calls. The angle
 * functions build on repeat and deltaAngle to take the short way round, and the quaternion ones
 * normalise their interpolated results to stop rounding from building up. Nothing is kept between
 * calls; smoothDamp leaves its velocity with the caller, who must pass the same variable every
 * step.
 */
#include "platform/engine/mathf.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

Color lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

float inverseLerp(float a, float b, float v) {
    // Avoids dividing by zero. A reversed range works: from 10 to 0, the value 2.5 gives 0.75.
    if (a == b) return 0;
    return clamp01((v - a) / (b - a));
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

bool approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000, and has a floor near 1e-6 so
    // that values close to zero can still match.
    return std::abs(b - a) <= std::max(1e-6f * std::max(std::abs(a), std::abs(b)), FLT_EPSILON * 8);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

Vec2 moveTowards(const Vec2& current, const Vec2& target, float maxDistanceDelta) {
    Vec2 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

namespace {
// Decay factor of a critically damped spring over one step: a cubic fit of exp(-x).
float springDecay(float omega, float deltaTime) {
    // At x = 1 this gives 0.3683 against 0.3679 for exp(-1). For any non-negative x it stays above
    // 0 and at most 1, so long steps do not blow up.
    float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}
}  // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // Also protects the division by deltaTime further down.
    if (deltaTime <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = springDecay(omega, deltaTime);
    float goal = target;
    // Limit how far the spring pulls, so the speed stays under maxSpeed.
    float maxChange = maxSpeed * smoothTime;
    // With current 0, target 10, smoothTime 0.5 and maxSpeed 4, the pull is cut to -2 and the
    // spring aims at 2 for this step.
    float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the goal.
    if ((goal - current > 0) == (out > goal)) {
        out = goal;
        velocity = (out - goal) / deltaTime;
    }
    return out;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& targetIn, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    if (deltaTime <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = springDecay(omega, deltaTime);
    Vec3 goal = targetIn;
    Vec3 change = current - targetIn;
    float maxChange = maxSpeed * smoothTime;
    float len = glm::length(change);
    // Scales the whole vector instead of each axis, so the limit does not bend the direction of
    // travel.
    if (len > maxChange && len > 0) change = change / len * maxChange;
    Vec3 target = current - change;
    Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vec3 out = target + (change + temp) * decay;
    // A positive dot product means the step went past the goal, seen along the line from current
    // to goal.
    if (glm::dot(goal - current, out - goal) > 0) {
        out = goal;
        velocity = Vec3(0);
    }
    return out;
}

float repeat(float t, float length) {
    if (length <= 0) return 0;
    // floor rounds down for negative input as well: -1 with length 3 gives 2, where fmod would
    // give -1. The clamp below catches rounding just outside the range.
    float r = t - std::floor(t / length) * length;
    return std::clamp(r, 0.0f, length);
}

float pingPong(float t, float length) {
    if (length <= 0) return 0;
    t = repeat(t, length * 2.0f);
    // With length 3, t = 4 is folded back to 2.
    return length - std::abs(t - length);
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    // The result lies above -180 and up to 180: from 350 to 10 is 20, and from 10 to 350 is -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// The result is not wrapped: going from 350 to 10 with t = 1 gives 370.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Aims at current + d, not target, which may be a full turn away: from 350 towards 10 by 5
    // gives 355.
    return moveTowards(current, current + d, maxDelta);
}

float angleBetween(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
    float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    float flen = glm::length(forward);
    if (flen < 1e-12f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / flen;
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Looking along up: tip over like a camera pitched straight down or up, so the
        // top of the view points away from (or towards) the viewer's old forward.
        Vec3 axis = std::abs(up.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
        Vec3 altUp = glm::dot(f, up) < 0 ? axis : -axis;
        r = glm::cross(altUp, f);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u needs no normalising.
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float angleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    // Differences below about 0.16 degrees count as 0, which makes rotateTowards snap to its
    // target.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, clamp01(t))); }

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta) {
    float angle = angleBetween(from, to);
    if (angle == 0.0f) return to;
    float t = std::min(1.0f, maxDegreesDelta / angle);
    return glm::normalize(glm::slerp(from, to, t));
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    // Flipping b when the dot product is negative makes the blend take the shorter arc.
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    Quat q(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
    return glm::normalize(q);
}

Quat angleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis)); }

Quat euler(const Vec3& degrees) {
    Vec3 r = degrees * kDeg2Rad;
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    // Applied to a vector, this turns about Z first, then X, then Y; eulerAngles relies on this
    // order.
    return qy * qx * qz;
}

namespace {
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

Vec3 eulerAngles(const Quat& q) {
    // Inverse of euler(): the rotation matrix is Ry * Rx * Rz; glm matrices are m[column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // The limit is a pitch of about 89.2 degrees. Past it cos(x), a factor in all four matrix
    // entries read here, is too close to zero to give dependable angles.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: Y and Z turn about the same axis; put it all in Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return Vec3(wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg));
}

}  // namespace engine
