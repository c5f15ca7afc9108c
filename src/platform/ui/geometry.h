// 2D affine maps for widget layout: local design units to the root's space or to screen pixels.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/engine/draw2d.h"
#include "platform/engine/math.h"

namespace ui {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

// p' = x * p.x + y * p.y + origin
struct Affine2 {
    Vec2 x{1, 0};
    Vec2 y{0, 1};
    Vec2 origin{0, 0};

    Vec2 apply(Vec2 p) const { return x * p.x + y * p.y + origin; }
    // For directions and sizes: the origin is left out, so a translation does not change the
    // result.
    Vec2 applyVector(Vec2 v) const { return x * v.x + y * v.y; }
    // The right-hand map is applied first. translation({10, 0}) * scaling({2, 2}) takes (1, 0) to
    // (12, 0); the other order gives (22, 0).
    Affine2 operator*(const Affine2& o) const {
        return Affine2{applyVector(o.x), applyVector(o.y), apply(o.origin)};
    }
    float determinant() const { return x.x * y.y - y.x * x.y; }
    Affine2 inverse() const {
        float det = determinant();
        // A map that flattens the plane has no inverse. The result then sends every point to (0,
        // 0) instead of dividing by almost zero.
        if (std::fabs(det) < 1e-12f) return Affine2{{0, 0}, {0, 0}, {0, 0}};
        float inv = 1.0f / det;
        Affine2 r;
        r.x = Vec2(y.y * inv, -x.y * inv);
        r.y = Vec2(-y.x * inv, x.x * inv);
        // Uses the inverted axes just set, so it must come after them.
        r.origin = -(r.x * origin.x + r.y * origin.y);
        return r;
    }
    static Affine2 translation(Vec2 t) { return Affine2{{1, 0}, {0, 1}, t}; }
    static Affine2 scaling(Vec2 s) { return Affine2{{s.x, 0}, {0, s.y}, {0, 0}}; }
};

// Rectangles that do not meet give zero width or height, never a negative one.
inline Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The comparisons are strict, so rectangles that only share an edge do not overlap.
inline bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Axis-aligned bounds of a rectangle after an affine map.
inline Rect boundsOf(const Affine2& m, const Rect& r) {
    // All four corners are needed because a rotation can make any of them the extreme one.
    Vec2 p[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.width, r.y}), m.apply({r.x + r.width, r.y + r.height}),
                 m.apply({r.x, r.y + r.height})};
    Vec2 lo = p[0], hi = p[0];
    for (const Vec2& q : p) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace ui
