/*
 * Keeps a world-space copy of each registered collider's shape and answers overlap, ray and
 * trigger-contact questions from it. Colliders take a slot when enabled; refresh() brings the
 * slots up to date with transforms and settings, and must run before gather() or any read of a
 * slot's shape. Small shapes are hashed into square cells on the x-z plane, with bodies in chains
 * of their own, while wide or non-finite ones go in a plain list. gather() narrows by bounds and
 * the geometry helpers decide exactly. dispatchContacts() compares this pass's sorted pairs with
 * the last pass's to tell exits, enters and stays. Nothing here moves an object.
 */
#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/engine/world.h"

namespace engine {

// ---- Geometry ----

namespace {

// Compared both with squared lengths, where 1e-8 means a length of 1e-4, and with plain lengths
// and direction components.
constexpr float kEpsilon = 1e-8f;

// Projects p on the line through a and b, then clamps to the ends. For a=(0,0,0), b=(4,0,0),
// p=(6,1,0), t is 24/16 = 1.5, clamped to 1, which gives b. A segment of almost no length returns
// a, which avoids dividing by zero.
Vec3 closestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 < kEpsilon) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance between segments p1-q1 and p2-q2.
float segmentSegmentSq(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s, t;
    // Segments shorter than the epsilon are treated as points, since each division below is by a
    // squared length.
    if (a <= kEpsilon && e <= kEpsilon) return glm::dot(r, r);
    if (a <= kEpsilon) {
        s = 0;
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            t = 0;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // A denominator near zero means the segments are parallel. Any s then serves as a
            // starting point, so 0 is taken and t is fitted to it below.
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // This t is the best one for the chosen s on an endless second line. If it falls
            // outside 0..1 it is pinned to that end, and s must be solved again for the pinned
            // end, or the pair would not be the closest.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    Vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

// The box axes are unit vectors taken from a rotation, so plain dot products give the coordinates;
// scale lives only in halfExtents.
Vec3 toBoxLocal(const WorldShape& box, const Vec3& p) {
    Vec3 d = p - box.center;
    return Vec3(glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2]));
}

// A point inside the box is not changed by the clamp and comes back as itself, so callers measure
// a distance of zero for it.
Vec3 closestOnBox(const WorldShape& box, const Vec3& p) {
    Vec3 local = glm::clamp(toBoxLocal(box, p), -box.halfExtents, box.halfExtents);
    return box.center + box.axis[0] * local.x + box.axis[1] * local.y + box.axis[2] * local.z;
}

// p is relative to the box center. For p=(3,0,0) and h=(1,1,1), d is (2,-1,-1), the negative parts
// become 0, and the result is 4. Inside the box the result is 0.
float pointAabbSq(const Vec3& p, const Vec3& h) {
    Vec3 d = glm::abs(p) - h;
    d = glm::max(d, Vec3(0));
    return glm::dot(d, d);
}

// Whether segment a-b (box-local) passes through the box [-h, h].
bool segmentHitsAabb(const Vec3& a, const Vec3& b, const Vec3& h) {
    Vec3 d = b - a;
    // The range of t still inside every slab so far; starting at 0..1 limits the test to the
    // segment rather than its whole line.
    float tmin = 0, tmax = 1;
    for (int i = 0; i < 3; ++i) {
        // Running parallel to this pair of faces, the segment is between them along its whole
        // length or not at all, and dividing by d[i] would be meaningless.
        if (std::abs(d[i]) < kEpsilon) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
        } else {
            float t1 = (-h[i] - a[i]) / d[i], t2 = (h[i] - a[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
    }
    return true;
}

// Works in box space, where the box is axis aligned and centered on the origin. The crossing test
// must come first: a segment that pierces the box has both ends outside and may pass no edge
// closely, yet its distance is zero.
float segmentBoxSq(const Vec3& a, const Vec3& b, const WorldShape& box) {
    Vec3 la = toBoxLocal(box, a), lb = toBoxLocal(box, b);
    const Vec3& h = box.halfExtents;
    if (segmentHitsAabb(la, lb, h)) return 0;
    // Outside: the nearest pair is an end of the segment against the box, or the segment
    // against one of the box's twelve edges.
    float best = std::min(pointAabbSq(la, h), pointAabbSq(lb, h));
    for (int axis = 0; axis < 3; ++axis) {
        // u and v are the two other axes. Their four sign combinations pick the four edges
        // parallel to this axis, so three axes make twelve.
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int su = -1; su <= 1; su += 2)
            for (int sv = -1; sv <= 1; sv += 2) {
                Vec3 p(0), q(0);
                p[axis] = -h[axis];
                q[axis] = h[axis];
                p[u] = q[u] = su * h[u];
                p[v] = q[v] = sv * h[v];
                best = std::min(best, segmentSegmentSq(la, lb, p, q));
            }
    }
    return best;
}

// Separating axis test of two oriented boxes.
bool boxBox(const WorldShape& a, const WorldShape& b) {
    // R expresses b's axes in a's frame, so every projection below can be worked out there. Two
    // boxes are apart exactly when some axis among the 15 tested separates them; touching boxes
    // count as overlapping because the comparisons are strict.
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axis[i], b.axis[j]);
            // When an edge of a is nearly parallel to one of b, their cross product is almost zero
            // and both sides of the edge test shrink to rounding noise. The small padding keeps
            // that noise from being taken for a gap.
            AbsR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    Vec3 tw = b.center - a.center;
    float t[3] = {glm::dot(tw, a.axis[0]), glm::dot(tw, a.axis[1]), glm::dot(tw, a.axis[2])};
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;
    // The three face directions of a.
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i], rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    // The three face directions of b, with the center offset projected from a's frame.
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j], rb = eb[j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    // The nine cross products of an edge of a with an edge of b, which catch boxes that miss each
    // other edge to edge though no face direction separates them.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

using Kind = WorldShape::Kind;

// Swapping the arguments puts the lower kind first, so each mixed pair is written once; this
// depends on the order of the enum. Distances are compared squared, and shapes that just touch
// count as overlapping.
bool shapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.kind > b.kind) return shapesOverlap(b, a);  // Sphere < Box < Capsule
    auto sq = [](float x) { return x * x; };
    switch (a.kind) {
        case Kind::Sphere:
            switch (b.kind) {
                case Kind::Sphere: {
                    Vec3 d = a.center - b.center;
                    return glm::dot(d, d) <= sq(a.radius + b.radius);
                }
                case Kind::Box: {
                    Vec3 d = a.center - closestOnBox(b, a.center);
                    return glm::dot(d, d) <= sq(a.radius);
                }
                case Kind::Capsule: {
                    Vec3 d = a.center - closestOnSegment(a.center, b.segmentA, b.segmentB);
                    return glm::dot(d, d) <= sq(a.radius + b.radius);
                }
            }
            break;
        case Kind::Box:
            if (b.kind == Kind::Box) return boxBox(a, b);
            return segmentBoxSq(b.segmentA, b.segmentB, a) <= sq(b.radius);
        case Kind::Capsule:
            return segmentSegmentSq(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= sq(a.radius + b.radius);
    }
    return false;
}

// Ray (unit direction) against a sphere; false when the origin is inside.
bool raySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float& t) {
    Vec3 m = o - c;
    float b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
    // cc <= 0 puts the origin inside or on the sphere; b > 0 with the origin outside means the ray
    // is heading away.
    if (cc <= 0 || b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    // The nearer root, with no division because d has unit length. From (-5,0,0) along +x to a
    // unit sphere at the origin, b is -5, cc is 24, disc is 1, and t is 5 - 1 = 4.
    t = -b - std::sqrt(disc);
    return true;
}

// d must be a unit vector, so that t is a world distance. A ray that starts inside a shape does
// not hit it, and t and normal are written only on a hit.
bool rayShape(const WorldShape& s, const Vec3& o, const Vec3& d, float& t, Vec3& normal) {
    switch (s.kind) {
        case Kind::Sphere:
            if (!raySphere(o, d, s.center, s.radius, t)) return false;
            normal = glm::normalize(o + d * t - s.center);
            return true;
        case Kind::Box: {
            Vec3 lo = toBoxLocal(s, o);
            Vec3 ld(glm::dot(d, s.axis[0]), glm::dot(d, s.axis[1]), glm::dot(d, s.axis[2]));
            // Open at both ends, unlike the segment test, so that a box behind the origin or
            // around it shows up as a negative tmin.
            float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
            int hitAxis = 0;
            float hitSign = 1;
            for (int i = 0; i < 3; ++i) {
                float h = s.halfExtents[i];
                if (std::abs(ld[i]) < kEpsilon) {
                    if (lo[i] < -h || lo[i] > h) return false;
                    continue;
                }
                float t1 = (-h - lo[i]) / ld[i], t2 = (h - lo[i]) / ld[i];
                // Moving towards + along the axis, the ray enters through the face at -h, whose
                // normal points to -. If t1 and t2 have to be swapped, it travels the other way
                // and enters through the + face.
                float sign = -1;
                if (t1 > t2) {
                    std::swap(t1, t2);
                    sign = 1;
                }
                // The face entered last is where the ray really gets in, so it supplies the
                // normal; on an exact tie the earlier axis keeps it.
                if (t1 > tmin) {
                    tmin = t1;
                    hitAxis = i;
                    hitSign = sign;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (tmin < 0) return false;  // starts inside or the box is behind
            t = tmin;
            normal = s.axis[hitAxis] * hitSign;
            return true;
        }
        case Kind::Capsule: {
            Vec3 q = closestOnSegment(o, s.segmentA, s.segmentB);
            if (glm::dot(o - q, o - q) <= s.radius * s.radius) return false;
            // The capsule is taken as two end spheres and an open cylinder, and the nearest entry
            // wins. A sphere hit buried within the cylinder cannot win, because the ray entered
            // the cylinder sooner.
            float best = std::numeric_limits<float>::infinity();
            float tc;
            for (const Vec3& c : {s.segmentA, s.segmentB})
                if (raySphere(o, d, c, s.radius, tc) && tc < best) best = tc;
            Vec3 ab = s.segmentB - s.segmentA;
            float len = glm::length(ab);
            if (len > kEpsilon) {
                Vec3 u = ab / len, m = o - s.segmentA;
                // Dropping the parts of direction and offset that run along the axis turns the
                // cylinder into a circle, solved as a quadratic.
                Vec3 dp = d - u * glm::dot(d, u), mp = m - u * glm::dot(m, u);
                float A = glm::dot(dp, dp), B = 2 * glm::dot(mp, dp), C = glm::dot(mp, mp) - s.radius * s.radius;
                float disc = B * B - 4 * A * C;
                // With A near zero the ray runs along the axis and can enter only through an end
                // sphere, which is already covered.
                if (A > kEpsilon && disc >= 0) {
                    tc = (-B - std::sqrt(disc)) / (2 * A);
                    // The quadratic describes an endless cylinder, so the hit counts only if it
                    // lies between the two segment ends.
                    float along = glm::dot(m + d * tc, u);
                    if (tc >= 0 && along >= 0 && along <= len && tc < best) best = tc;
                }
            }
            if (!std::isfinite(best)) return false;
            t = best;
            Vec3 p = o + d * t;
            normal = glm::normalize(p - closestOnSegment(p, s.segmentA, s.segmentB));
            return true;
        }
    }
    return false;
}

float maxAbs(const Vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

// Returns a center and half sizes on the world axes; the grid and the early rejection in gather()
// depend on them enclosing the whole shape.
Bounds WorldShape::bounds() const {
    switch (kind) {
        case Kind::Sphere: return Bounds{center, Vec3(radius)};
        case Kind::Box: {
            Vec3 e(0);
            // Each box axis adds its reach along every world axis. A box with half extents of 1
            // turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
            for (int j = 0; j < 3; ++j) e += glm::abs(axis[j]) * halfExtents[j];
            return Bounds{center, e};
        }
        case Kind::Capsule: {
            Vec3 lo = glm::min(segmentA, segmentB) - Vec3(radius), hi = glm::max(segmentA, segmentB) + Vec3(radius);
            return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
        }
    }
    return {};
}

// ---- Colliders ----

void Collider::onEnable() { world().physics().add(this); }
// Pairs with onEnable, so queries and contacts through Physics see a collider only between the two
// calls.
void Collider::onDisable() { world().physics().remove(this); }

// A point inside the shape is returned unchanged. That test also covers a point exactly at the
// center or on the capsule's core, where d / len would divide zero by zero. The shape is built
// fresh from the transform, not read from the slot.
Vec3 Collider::closestPoint(const Vec3& point) const {
    WorldShape s = worldShape();
    switch (s.kind) {
        case Kind::Sphere: {
            Vec3 d = point - s.center;
            float len = glm::length(d);
            return len <= s.radius ? point : s.center + d / len * s.radius;
        }
        case Kind::Box: return closestOnBox(s, point);
        case Kind::Capsule: {
            Vec3 q = closestOnSegment(point, s.segmentA, s.segmentB);
            Vec3 d = point - q;
            float len = glm::length(d);
            return len <= s.radius ? point : q + d / len * s.radius;
        }
    }
    return point;
}

// Tests this collider alone, without the slots, layers or trigger setting. direction may have any
// length except nearly zero; it is normalized so that maxDistance is in world units. hit is
// untouched on a miss.
bool Collider::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) const {
    float len = glm::length(direction);
    if (len < kEpsilon) return false;
    Vec3 d = direction / len;
    float t;
    Vec3 n;
    if (!rayShape(worldShape(), origin, d, t, n) || t > maxDistance) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.distance = t;
    hit.point = origin + d * t;
    hit.normal = n;
    return true;
}

WorldShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = t.transformPoint(center);
    // A sphere cannot become an ellipsoid, so the largest scale applies: radius 0.5 with scale
    // (1,3,2) gives 1.5.
    s.radius = std::abs(radius) * maxAbs(t.lossyScale());
    return s;
}

// refreshSlot() compares these raw values to notice a changed setting. Whatever worldShape() reads
// besides the transform must be listed here or an edit would leave a stale shape, and the count
// must not exceed kMaxParams. The same holds for the other shapes.
int SphereCollider::shapeParams(float* out) const {
    out[0] = center.x, out[1] = center.y, out[2] = center.z, out[3] = radius;
    return 4;
}

WorldShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    WorldShape s;
    s.kind = Kind::Box;
    s.center = t.transformPoint(center);
    Quat r = t.rotation();
    s.axis[0] = r * Vec3(1, 0, 0);
    s.axis[1] = r * Vec3(0, 1, 0);
    s.axis[2] = r * Vec3(0, 0, 1);
    // size is the full edge length, hence the half; abs() keeps the extents positive under a
    // mirrored scale, as the clamps and slab tests require.
    s.halfExtents = glm::abs(size * t.lossyScale()) * 0.5f;
    return s;
}

int BoxCollider::shapeParams(float* out) const {
    out[0] = center.x, out[1] = center.y, out[2] = center.z;
    out[3] = size.x, out[4] = size.y, out[5] = size.z;
    return 6;
}

WorldShape CapsuleCollider::worldShape() const {
    const Transform& t = transform();
    // direction is used as an axis index, 0 for x to 2 for z, so a value outside that range is
    // pulled in before it can index past the vector.
    int dir = std::clamp(direction, 0, 2);
    Vec3 scale = glm::abs(t.lossyScale());
    float along = scale[dir];
    // The cross-section stays round, so the larger of the two sideways scales is used.
    float across = std::max(scale[(dir + 1) % 3], scale[(dir + 2) % 3]);
    WorldShape s;
    s.kind = Kind::Capsule;
    s.center = t.transformPoint(center);
    s.radius = std::abs(radius) * across;
    Vec3 local(0);
    local[dir] = 1;
    Vec3 axis = t.rotation() * local;
    // height includes both round ends, so the core segment is shorter. Height 2 and radius 0.5 at
    // scale 1 give 1 - 0.5 = 0.5 to each side. A height below twice the radius gives 0, and the
    // capsule becomes a sphere.
    float half = std::max(0.0f, std::abs(height) * along * 0.5f - s.radius);
    s.segmentA = s.center - axis * half;
    s.segmentB = s.center + axis * half;
    return s;
}

int CapsuleCollider::shapeParams(float* out) const {
    out[0] = center.x, out[1] = center.y, out[2] = center.z;
    out[3] = radius, out[4] = height, out[5] = static_cast<float>(direction);
    return 6;
}

// ---- Physics ----

namespace {
constexpr float kCellSize = 4.0f;
// cellHash() masks with this minus one, which reaches every bucket only for a power of two.
constexpr int kBucketCount = 4096;  // a power of two
// A shape covering more cells goes in the large list, which every gather() walks, instead of
// filling the grid with entries.
constexpr int kMaxCellsPerCollider = 64;
constexpr int kMaxParams = 8;
// Limits coordinates so that a cell number always fits an int: 1e8 / 4 is 2.5e7. NaN and infinity
// fail the comparison too.
constexpr float kMaxCellCoord = 1.0e8f;

enum ContactKind : uint8_t { kExit, kEnter, kStay };

// Negative cells wrap to large unsigned values, which is well defined. Different cells can share a
// bucket, so whoever walks a chain must still compare cx and cz.
uint32_t cellHash(int cx, int cz) {
    return (static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u) & (kBucketCount - 1);
}
}  // namespace

// The cached state of one collider, found through the index in its slot_. Indexes are reused after
// removal, so serial, not the index, identifies a registration and gives its age.
struct Physics::Slot {
    Collider* collider = nullptr;  // null: free
    uint32_t serial = 0;
    uint32_t version = 0;
    bool fresh = true;  // shape never computed
    bool body = false;
    bool large = false;
    bool inGrid = false;
    float params[kMaxParams] = {};
    int paramCount = 0;
    WorldShape shape;
    Bounds bounds;
    // The inclusive range of cells occupied while in the grid; the default range is empty.
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    int firstEntry = -1;
};

// One entry per collider per cell, on two lists at once: the bucket's, doubly linked for quick
// removal, and the slot's own. A free entry uses next to link the free list. Links are indexes
// because entries_ can move as it grows.
struct Physics::GridEntry {
    int slot = -1;
    int cx = 0, cz = 0;
    int prev = -1, next = -1;  // in the bucket
    int nextOfSlot = -1;
};

struct Physics::Pair {
    uint64_t key;  // body serial, then the other's
    Collider* body;
    Collider* other;
};

// An event waiting to be delivered; a null body marks one that was canceled.
struct Physics::Contact {
    Collider* body;
    Collider* other;
    uint8_t kind;
};

Physics::Physics() : buckets_(kBucketCount, -1), bodyBuckets_(kBucketCount, -1) {
    // All bits set: every layer starts out colliding with every layer.
    std::fill(std::begin(matrix_), std::end(matrix_), 0xffffffffu);
    // Room for a busy course up front, so play does not grow these a little at a time.
    slots_.reserve(1024);
    stamps_.reserve(1024);
    entries_.reserve(4096);
    candidates_.reserve(512);
    current_.reserve(256);
    next_.reserve(256);
    events_.reserve(512);
}

// Defined here because the nested slot, entry, pair and contact types are complete only in this
// file.
Physics::~Physics() = default;

size_t Physics::contactCount() const { return current_.size(); }

// Writes both halves to keep the matrix symmetric: for layers 2 and 5, bit 5 of row 2 and bit 2 of
// row 5. Layers outside 0..31 are ignored, as shifting by them would be undefined.
void Physics::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

bool Physics::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (matrix_[a] >> b) & 1u;
}

LayerMask Physics::collisionMask(int layer) const { return (layer < 0 || layer > 31) ? 0u : matrix_[layer]; }

// Does nothing for a collider that already has a slot. The shape is not computed here: a new slot
// is marked fresh, so the next refresh() builds it and places it in the grid or the large list.
void Physics::add(Collider* c) {
    if (c->slot_ >= 0) return;
    int index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<int>(slots_.size());
        slots_.emplace_back();
        // stamps_ runs parallel to slots_ and must grow with it, since gather() indexes both
        // alike.
        stamps_.push_back(0);
    }
    Slot& s = slots_[static_cast<size_t>(index)];
    s = Slot{};
    s.collider = c;
    // A fresh serial each time: a collider re-enabled inside a zone enters it again.
    s.serial = nextSerial_++;
    s.body = c->isBody;
    c->slot_ = index;
    ++liveCount_;
    if (s.body) bodiesDirty_ = true;
}

void Physics::remove(Collider* c) {
    if (c->slot_ < 0) return;
    int index = c->slot_;
    // Must come before the slot is given up, because the unlinking relies on its body flag and
    // entry chain.
    eraseGrid(index);
    Slot& s = slots_[static_cast<size_t>(index)];
    if (s.body) bodiesDirty_ = true;
    s.collider = nullptr;
    c->slot_ = -1;
    freeSlots_.push_back(index);
    --liveCount_;
    if (s.large) std::erase(large_, index);
    // Its pairs end silently; pending callbacks of this contact phase are dropped.
    std::erase_if(current_, [c](const Pair& p) { return p.body == c || p.other == c; });
    // Events are blanked rather than erased, since a handler may be running while
    // dispatchContacts() walks this list by index.
    for (Contact& e : events_)
        if (e.body == c || e.other == c) e.body = e.other = nullptr;
}

// Unlinks all of the slot's entries and puts them on the free list. s.body must still hold the
// value used at insertion, or the wrong bucket heads would be changed. A slot with no entries
// passes through harmlessly.
void Physics::eraseGrid(int index) {
    Slot& s = slots_[static_cast<size_t>(index)];
    std::vector<int>& buckets = s.body ? bodyBuckets_ : buckets_;
    int e = s.firstEntry;
    while (e >= 0) {
        GridEntry& g = entries_[static_cast<size_t>(e)];
        if (g.prev >= 0)
            entries_[static_cast<size_t>(g.prev)].next = g.next;
        else
            buckets[cellHash(g.cx, g.cz)] = g.next;
        if (g.next >= 0) entries_[static_cast<size_t>(g.next)].prev = g.prev;
        int nextOfSlot = g.nextOfSlot;
        g.slot = -1;
        g.next = freeEntry_;
        freeEntry_ = e;
        e = nextOfSlot;
    }
    s.firstEntry = -1;
    s.inGrid = false;
}

// Expects x0..z1 to be set and the slot to have no entries yet. New entries go at the head of
// their bucket.
void Physics::insertGrid(int index) {
    Slot& s = slots_[static_cast<size_t>(index)];
    std::vector<int>& buckets = s.body ? bodyBuckets_ : buckets_;
    for (int cx = s.x0; cx <= s.x1; ++cx)
        for (int cz = s.z0; cz <= s.z1; ++cz) {
            int e;
            if (freeEntry_ >= 0) {
                e = freeEntry_;
                freeEntry_ = entries_[static_cast<size_t>(e)].next;
            } else {
                e = static_cast<int>(entries_.size());
                entries_.emplace_back();
            }
            // Taken only after emplace_back(), which may move the whole array.
            GridEntry& g = entries_[static_cast<size_t>(e)];
            uint32_t h = cellHash(cx, cz);
            g.slot = index;
            g.cx = cx;
            g.cz = cz;
            g.prev = -1;
            g.next = buckets[h];
            if (g.next >= 0) entries_[static_cast<size_t>(g.next)].prev = e;
            buckets[h] = e;
            g.nextOfSlot = s.firstEntry;
            s.firstEntry = e;
        }
    s.inGrid = true;
}

// Rebuilds the cached shape only if the transform version, a shape setting or the body flag
// changed. Layer and trigger settings are not cached; queries read them from the collider, so they
// take effect at once.
void Physics::refreshSlot(int index) {
    Slot& s = slots_[static_cast<size_t>(index)];
    Collider* c = s.collider;
    if (c->isBody != s.body) {
        // Its entries move to the other chain: out now, back in below.
        eraseGrid(index);
        s.body = c->isBody;
        // Forces the rebuild even when the shape is unchanged; otherwise the early return would
        // leave the collider out of the grid.
        s.fresh = true;
        bodiesDirty_ = true;
    }
    float params[kMaxParams];
    int n = c->shapeParams(params);
    uint32_t version = c->transform().version();
    bool same = !s.fresh && version == s.version && n == s.paramCount;
    for (int i = 0; same && i < n; ++i) same = params[i] == s.params[i];
    if (same) return;
    s.fresh = false;
    s.version = version;
    s.paramCount = n;
    std::memcpy(s.params, params, sizeof(float) * static_cast<size_t>(n));
    s.shape = c->worldShape();
    s.bounds = s.shape.bounds();

    Vec3 lo = s.bounds.min(), hi = s.bounds.max();
    bool finite = std::abs(lo.x) < kMaxCellCoord && std::abs(lo.z) < kMaxCellCoord && std::abs(hi.x) < kMaxCellCoord &&
                  std::abs(hi.z) < kMaxCellCoord && std::isfinite(lo.y) && std::isfinite(hi.y);
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    bool large = !finite;
    if (finite) {
        // floor() rather than a bare cast, which rounds towards zero: x = -1 belongs to cell -1,
        // not to cell 0 together with x = 1.
        x0 = static_cast<int>(std::floor(lo.x / kCellSize));
        x1 = static_cast<int>(std::floor(hi.x / kCellSize));
        z0 = static_cast<int>(std::floor(lo.z / kCellSize));
        z1 = static_cast<int>(std::floor(hi.z / kCellSize));
        // Multiplied in 64 bits because two wide spans can overflow an int. Eight by eight cells
        // still fit the limit of 64; nine by eight make 72 and count as large.
        large = static_cast<int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCellsPerCollider;
    }
    if (large != s.large) {
        if (large) {
            eraseGrid(index);
            large_.push_back(index);
        } else {
            std::erase(large_, index);
        }
        s.large = large;
    }
    // A large collider is found through large_ with the bounds just stored and needs no cells.
    if (large) return;
    // Moving within the same cells needs no relinking, as the entries refer to the slot, whose
    // shape and bounds are already updated.
    if (s.inGrid && x0 == s.x0 && x1 == s.x1 && z0 == s.z0 && z1 == s.z1) return;
    eraseGrid(index);
    s.x0 = x0, s.x1 = x1, s.z0 = z0, s.z1 = z1;
    insertGrid(index);
}

void Physics::refresh() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].collider) refreshSlot(static_cast<int>(i));
    // After the slot loop, since refreshSlot() may itself find a changed body flag and set this.
    if (bodiesDirty_) {
        bodies_.clear();
        // As much room as there are slots: a body added mid-run does not allocate.
        bodies_.reserve(slots_.capacity());
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].collider && slots_[i].body) bodies_.push_back(static_cast<int>(i));
        bodiesDirty_ = false;
    }
}

// Fills out with the slots whose bounds meet b, each once, in no useful order, so callers sort
// where order matters. The exact shape test is left to them.
void Physics::gather(const Bounds& b, std::vector<int>& out, bool withBodies) {
    out.clear();
    // A collider spanning several cells is met several times; a stamp equal to this query's number
    // marks it as seen. When the counter wraps to 0 all stamps are cleared, so marks from long ago
    // cannot match.
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        stamp_ = 1;
    }
    auto take = [&](int index) {
        if (stamps_[static_cast<size_t>(index)] == stamp_) return;
        if (!withBodies && slots_[static_cast<size_t>(index)].body) return;
        stamps_[static_cast<size_t>(index)] = stamp_;
        if (slots_[static_cast<size_t>(index)].bounds.intersects(b)) out.push_back(index);
    };
    for (int index : large_) take(index);
    Vec3 lo = b.min(), hi = b.max();
    bool finite = std::abs(lo.x) < kMaxCellCoord && std::abs(lo.z) < kMaxCellCoord && std::abs(hi.x) < kMaxCellCoord &&
                  std::abs(hi.z) < kMaxCellCoord;
    int64_t cells = 0;
    int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    if (finite) {
        x0 = static_cast<int>(std::floor(lo.x / kCellSize));
        x1 = static_cast<int>(std::floor(hi.x / kCellSize));
        z0 = static_cast<int>(std::floor(lo.z / kCellSize));
        z1 = static_cast<int>(std::floor(hi.z / kCellSize));
        cells = static_cast<int64_t>(x1 - x0 + 1) * (z1 - z0 + 1);
    }
    // With 10 live colliders, a query from 0 to 100 on both axes covers 26 * 26 = 676 cells, more
    // than 10 + 64, so scanning the slots is cheaper. The stamps keep large colliders, already
    // taken above, from appearing twice.
    if (!finite || cells > static_cast<int64_t>(liveCount_) + kMaxCellsPerCollider) {
        // A query wider than the grid is worth walking: look at everything.
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].collider) take(static_cast<int>(i));
        return;
    }
    for (int cx = x0; cx <= x1; ++cx)
        for (int cz = z0; cz <= z1; ++cz) {
            for (int e = buckets_[cellHash(cx, cz)]; e >= 0; e = entries_[static_cast<size_t>(e)].next) {
                const GridEntry& g = entries_[static_cast<size_t>(e)];
                // Skips entries of other cells that hash to the same bucket.
                if (g.cx == cx && g.cz == cz) take(g.slot);
            }
            // Bodies have their own chains, so a contact search without them never steps over a
            // crowd of bodies.
            for (int e = withBodies ? bodyBuckets_[cellHash(cx, cz)] : -1; e >= 0; e = entries_[static_cast<size_t>(e)].next) {
                const GridEntry& g = entries_[static_cast<size_t>(e)];
                if (g.cx == cx && g.cz == cz) take(g.slot);
            }
        }
}

// Finds the trigger pairs that overlap now, compares them with the previous call's, and sends the
// events. A call made from inside a handler returns at once, because events_ is still being
// walked.
void Physics::dispatchContacts() {
    if (dispatching_) return;
    refresh();
    next_.clear();
    for (int bi : bodies_) {
        const Slot& body = slots_[static_cast<size_t>(bi)];
        Collider* bc = body.collider;
        if (bc->gameObject().destroyed()) continue;
        gather(body.bounds, candidates_, false);
        for (int oi : candidates_) {
            const Slot& other = slots_[static_cast<size_t>(oi)];
            Collider* oc = other.collider;
            // A pair needs at least one trigger, and two bodies never make a pair.
            if (other.body || (!bc->isTrigger && !oc->isTrigger)) continue;
            if (&oc->gameObject() == &bc->gameObject() || oc->gameObject().destroyed()) continue;
            if (!layersCollide(bc->layer(), oc->layer())) continue;
            if (!shapesOverlap(body.shape, other.shape)) continue;
            // The body's serial fills the high half, so pairs sort by body and then by the other
            // collider. Serials 3 and 7 give (3 << 32) | 7.
            next_.push_back(Pair{(static_cast<uint64_t>(body.serial) << 32) | other.serial, bc, oc});
        }
    }
    std::sort(next_.begin(), next_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });

    events_.clear();
    size_t i = 0, j = 0;
    // Both lists are sorted by key, so one walk compares them. With old keys 1, 2 and new keys 2,
    // 3, key 1 is an exit, 2 a stay and 3 an enter.
    while (i < current_.size() || j < next_.size()) {
        if (j == next_.size() || (i < current_.size() && current_[i].key < next_[j].key)) {
            events_.push_back(Contact{current_[i].body, current_[i].other, kExit});
            ++i;
        } else if (i == current_.size() || next_[j].key < current_[i].key) {
            events_.push_back(Contact{next_[j].body, next_[j].other, kEnter});
            ++j;
        } else {
            events_.push_back(Contact{next_[j].body, next_[j].other, kStay});
            ++i;
            ++j;
        }
    }
    // Done before any handler runs, so that a remove() from a handler takes its pairs out of the
    // list the next call will compare against.
    current_.swap(next_);

    // Exits, then enters, then stays. Handlers may disable or destroy colliders: remove()
    // clears their pending events, and destroyed objects hear nothing more.
    dispatching_ = true;
    for (uint8_t kind : {kExit, kEnter, kStay})
        for (size_t k = 0; k < events_.size(); ++k)
            if (events_[k].kind == kind && events_[k].body) send(static_cast<int>(k), events_[k].body, events_[k].other);
    dispatching_ = false;
    events_.clear();
}

// Tells every component on the body's object about the other collider, then every component on the
// other object about the body.
void Physics::send(int eventIndex, Collider* body, Collider* other) {
    uint8_t kind = events_[static_cast<size_t>(eventIndex)].kind;
    auto deliver = [&](GameObject& to, Collider& from) {
        const auto& comps = to.components();
        // The size is read again on each pass, since a handler may change the component list.
        for (size_t i = 0; i < comps.size(); ++i) {
            const Contact& e = events_[static_cast<size_t>(eventIndex)];
            // Checked before each component, because the handler just called may have removed
            // either collider or destroyed either object; the rest of the delivery then stops.
            if (!e.body || to.destroyed() || from.gameObject().destroyed()) return;
            Component* c = comps[i].get();
            switch (kind) {
                case kExit: c->onTriggerExit(from); break;
                case kEnter: c->onTriggerEnter(from); break;
                default: c->onTriggerStay(from); break;
            }
        }
    };
    deliver(body->gameObject(), *other);
    deliver(other->gameObject(), *body);
}

// Replaces the contents of out and returns how many colliders were found. Touching counts, and a
// negative radius is taken as positive.
int Physics::overlapSphere(const Vec3& center, float radius, LayerMask layerMask, std::vector<Collider*>& out,
                           bool includeTriggers) {
    out.clear();
    refresh();
    WorldShape sphere;
    sphere.kind = Kind::Sphere;
    sphere.center = center;
    sphere.radius = std::abs(radius);
    gather(sphere.bounds(), candidates_);
    // Only what is found is put in creation order: a crowd on other layers costs its
    // test, never a sort.
    std::erase_if(candidates_, [&](int index) {
        const Slot& s = slots_[static_cast<size_t>(index)];
        const Collider* c = s.collider;
        return c->gameObject().destroyed() || !(layerMask & layerBit(c->layer())) || (!includeTriggers && c->isTrigger) ||
               !shapesOverlap(sphere, s.shape);
    });
    // Sorted by serial rather than slot index, because a reused slot would put a newer collider
    // ahead of older ones.
    std::sort(candidates_.begin(), candidates_.end(), [this](int a, int b) {
        return slots_[static_cast<size_t>(a)].serial < slots_[static_cast<size_t>(b)].serial;
    });
    for (int index : candidates_) out.push_back(slots_[static_cast<size_t>(index)].collider);
    return static_cast<int>(out.size());
}

// Tests every slot instead of walking the grid, and keeps the nearest hit. hit is left as it was
// when nothing is struck.
bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
                      RaycastHit& hit, bool includeTriggers) {
    float len = glm::length(direction);
    // Written as a negation so that a NaN distance is rejected too; an infinite distance is
    // accepted.
    if (len < kEpsilon || !(maxDistance >= 0)) return false;
    Vec3 d = direction / len;
    refresh();
    bool found = false;
    uint32_t bestSerial = 0;
    for (const Slot& s : slots_) {
        if (!s.collider) continue;
        Collider* c = s.collider;
        if (c->gameObject().destroyed() || !(layerMask & layerBit(c->layer()))) continue;
        if (!includeTriggers && c->isTrigger) continue;
        float t;
        Vec3 n;
        if (!rayShape(s.shape, origin, d, t, n) || t > maxDistance) continue;
        // Ties go to the older collider, so the answer does not depend on slot reuse.
        if (found && (t > hit.distance || (t == hit.distance && s.serial > bestSerial))) continue;
        found = true;
        bestSerial = s.serial;
        hit.collider = c;
        hit.distance = t;
        hit.point = origin + d * t;
        hit.normal = n;
    }
    return found;
}

// The plane is the set of points whose dot product with planeNormal equals distanceFromOrigin.
// enter counts multiples of direction, which is not normalized: from (0,10,0) along (0,-2,0) to
// height 0 it is -10 / -2 = 5. A plane behind the origin returns false but still writes a negative
// enter; a parallel ray writes 0.
bool Physics::raycastPlane(const Vec3& origin, const Vec3& direction, const Vec3& planeNormal,
                           float distanceFromOrigin, float& enter) {
    float denom = glm::dot(planeNormal, direction);
    if (std::abs(denom) < kEpsilon) {
        enter = 0;
        return false;
    }
    enter = (distanceFromOrigin - glm::dot(planeNormal, origin)) / denom;
    return enter >= 0;
}

// Uses the same unnormalized direction that t was measured in, so the point is right for any ray
// length. point is not written when the ray misses the ground.
bool Physics::groundPoint(const Camera::Ray& ray, Vec3& point, float groundHeight) {
    float t;
    if (!raycastPlane(ray.origin, ray.direction, Vec3(0, 1, 0), groundHeight, t)) return false;
    point = ray.origin + ray.direction * t;
    return true;
}

}  // namespace engine
