// Vector and quaternion types of the engine, and the helpers game code expects of them.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    friend bool operator==(const Color&, const Color&) = default;
};

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kVecForward{0, 0, 1};
inline const Vec3 kVecUp{0, 1, 0};
inline const Vec3 kVecRight{1, 0, 0};
inline const Quat kQuatIdentity{1, 0, 0, 0};

// Axis-aligned bounds by centre and half extents.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool contains(const Vec3& p) const {
        Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool intersects(const Bounds& o) const {
        Vec3 d = glm::abs(o.center - center);
        Vec3 s = extents + o.extents;
        return d.x <= s.x && d.y <= s.y && d.z <= s.z;
    }
    Vec3 closestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }
    void encapsulate(const Vec3& p) {
        Vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
};

}  // namespace engine

// The helpers (lerp, smooth damp, look rotation, Euler angles...) come with the types.
#include "platform/engine/mathf.h"
