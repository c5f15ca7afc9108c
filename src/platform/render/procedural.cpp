/*
 * Builds flat-shaded triangle meshes, edits them and wraps them in convex hulls. The shape
 * functions work out corner positions and feed them to a local MeshBuilder, where triangle() gives
 * each face three vertices of its own carrying the face's normal, and take() hands over the
 * result. The round solids other than the ball only describe a profile and leave the sweep to
 * lathe(). The editing functions change the caller's mesh in place and count on faces not sharing
 * vertices. The hull functions start from distinctCorners(), so the copies of a corner made for
 * flat shading count once.
 */
#include "platform/render/procedural.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace render {

using engine::MeshVertex;

// The product applies right to left: scale, then rotation, then translation. For example (1, 0, 0)
// with scale 2, a turn of 90 degrees about Y and translation (0, 1, 0) becomes (2, 0, 0), then (0,
// 0, -2), then (0, 1, -2).
Mat4 trs(Vec3 translation, Vec3 eulerDegrees, Vec3 scale) {
    Vec3 r = eulerDegrees * engine::kDeg2Rad;
    engine::Quat q = glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
                     glm::angleAxis(r.z, Vec3(0, 0, 1));
    return glm::translate(Mat4(1), translation) * glm::mat4_cast(q) * glm::scale(Mat4(1), scale);
}

namespace {

// The cross product's length is the two edge lengths times the sine of the angle at a, so the
// relative test below is a test on that angle, while the absolute one keeps the division away from
// zero. When it fails, ok is false and +Y is only a placeholder.
Vec3 faceNormal(const Vec3& a, const Vec3& b, const Vec3& c, bool* ok) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // Relative to the edge lengths, so tiny but well-shaped faces survive.
    float scale = glm::length(b - a) * glm::length(c - a);
    *ok = len > 1e-6f * std::max(scale, 1e-12f) && len > 1e-12f;
    return *ok ? n / len : Vec3(0, 1, 0);
}

// Room for `more` items, growing geometrically: appending many small meshes reallocates
// a few times, not once per mesh.
template <class T>
void makeRoom(std::vector<T>& v, size_t more) {
    const size_t need = v.size() + more;
    // With 100 items in a capacity of 100 and 3 more wanted, this reserves max(103, 200) = 200.
    if (need > v.capacity()) v.reserve(std::max(need, v.capacity() * 2));
}

}  // namespace

// The normal follows the winding, so swapping two corners turns the face over. A degenerate face
// returns before anything is written, which keeps vertices and indices in step.
void MeshBuilder::triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    bool ok = false;
    Vec3 n = faceNormal(a, b, c, &ok);
    if (!ok) return;
    uint32_t base = static_cast<uint32_t>(data_.vertices.size());
    makeRoom(data_.vertices, 3);
    makeRoom(data_.indices, 3);
    data_.vertices.push_back(MeshVertex{a, n, color_});
    data_.vertices.push_back(MeshVertex{b, n, color_});
    data_.vertices.push_back(MeshVertex{c, n, color_});
    data_.indices.insert(data_.indices.end(), {base, base + 1, base + 2});
}

// Cuts along the a-c diagonal, and each half is dropped on its own if degenerate. A quad with two
// neighbouring corners in one place therefore leaves a single triangle, which lathe() relies on at
// its poles.
void MeshBuilder::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

void MeshBuilder::append(const MeshData& mesh, const Mat4& transform, std::optional<Color> color) {
    glm::mat3 linear(transform);
    // The inverse transpose keeps normals perpendicular under uneven scale. With scale (2, 1, 1)
    // the normal (1, 1, 0) becomes (0.5, 1, 0), still square to the surface direction (1, -1, 0),
    // which has become (2, -1, 0).
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A negative determinant means the transform mirrors, which would turn counter-clockwise faces
    // clockwise; swapping two indices of each face below undoes that.
    bool mirrored = glm::determinant(linear) < 0;
    uint32_t base = static_cast<uint32_t>(data_.vertices.size());
    makeRoom(data_.vertices, mesh.vertices.size());
    makeRoom(data_.indices, mesh.indices.size());
    for (const MeshVertex& v : mesh.vertices) {
        MeshVertex out;
        out.position = Vec3(transform * engine::Vec4(v.position, 1));
        Vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        // A normal without length cannot be normalised, so the source's is kept.
        out.normal = len > 0 ? n / len : v.normal;
        out.color = color ? *color : v.color;
        data_.vertices.push_back(out);
    }
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        // Source indices count from the source's first vertex, so they are shifted past what the
        // builder already holds: with base 12, the face 0, 1, 2 becomes 12, 13, 14, or 12, 14, 13
        // when mirrored.
        uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1], c = base + mesh.indices[i + 2];
        if (mirrored) std::swap(b, c);
        data_.indices.insert(data_.indices.end(), {a, b, c});
    }
}

void MeshBuilder::reserve(size_t triangles) {
    makeRoom(data_.vertices, triangles * 3);
    makeRoom(data_.indices, triangles * 3);
}

MeshData MeshBuilder::take() {
    MeshData out = std::move(data_);
    // A moved-from mesh has no promised content, so it is replaced to let the builder start again
    // empty. The current colour stays set.
    data_ = MeshData{};
    return out;
}

MeshData box(Vec3 size, Color color) {
    MeshBuilder b;
    b.setColor(color);
    b.reserve(12);
    Vec3 h = size * 0.5f;
    // Corners 0 to 3 go round the -Z side and 4 to 7 repeat them at +Z. Each quad below lists its
    // corners counter-clockwise as seen from outside; another order would turn the normal inward.
    Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                 {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    b.quad(p[4], p[5], p[6], p[7]);  // +Z
    b.quad(p[1], p[0], p[3], p[2]);  // -Z
    b.quad(p[5], p[1], p[2], p[6]);  // +X
    b.quad(p[0], p[4], p[7], p[3]);  // -X
    b.quad(p[7], p[6], p[2], p[3]);  // +Y
    b.quad(p[0], p[1], p[5], p[4]);  // -Y
    return b.take();
}

// Each profile step and each angular step span one quad, facing outward for a profile that runs
// from bottom to top. Where one end of the step has radius 0, two of the quad's corners meet and
// one triangle remains. Fewer than two profile points give an empty mesh.
MeshData lathe(std::span<const Vec2> profile, int segments, Color color) {
    MeshBuilder b;
    b.setColor(color);
    segments = std::max(segments, 3);
    // The size check also keeps the unsigned subtraction from wrapping on an empty profile.
    if (profile.size() > 1) b.reserve((profile.size() - 1) * static_cast<size_t>(segments) * 2);
    auto at = [&](size_t i, int j) {
        // The modulo brings the last column back to angle 0 exactly, so the seam's corners match
        // bit for bit instead of differing by the rounding of a full turn.
        float a = 2.0f * engine::kPi * static_cast<float>(j % segments) / static_cast<float>(segments);
        return Vec3(profile[i].x * std::sin(a), profile[i].y, profile[i].x * std::cos(a));
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int j = 0; j < segments; ++j) b.quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
    return b.take();
}

MeshData cylinder(float radius, float height, int segments, Color color) {
    // The profile runs out along the floor, up the wall and back to the axis, so caps and wall
    // come from one sweep. With 8 segments that is 8 + 16 + 8 = 32 triangles.
    Vec2 p[] = {{0, 0}, {radius, 0}, {radius, height}, {0, height}};
    return lathe(p, segments, color);
}

MeshData cone(float radius, float height, int segments, Color color) {
    Vec2 p[] = {{0, 0}, {radius, 0}, {0, height}};
    return lathe(p, segments, color);
}

MeshData frustum(float bottomRadius, float topRadius, float height, int segments, Color color) {
    Vec2 p[] = {{0, 0}, {bottomRadius, 0}, {topRadius, height}, {0, height}};
    return lathe(p, segments, color);
}

MeshData capsule(float radius, float height, int segments, Color color) {
    // Two caps need at least twice the radius; at exactly that height the shape is a ball and the
    // wall between the caps has no height.
    height = std::max(height, 2.0f * radius);
    std::vector<Vec2> p;
    // Each cap is a quarter circle, so it gets a quarter of the segments: 16 segments give 4
    // rings, and anything below 12 gives 2.
    const int rings = std::max(2, segments / 4);
    p.reserve(2 * static_cast<size_t>(rings + 1));
    for (int i = 0; i <= rings; ++i) {  // lower cap
        float a = -0.5f * engine::kPi + 0.5f * engine::kPi * static_cast<float>(i) / static_cast<float>(rings);
        p.push_back({radius * std::cos(a), radius + radius * std::sin(a)});
    }
    for (int i = 0; i <= rings; ++i) {  // upper cap
        float a = 0.5f * engine::kPi * static_cast<float>(i) / static_cast<float>(rings);
        p.push_back({radius * std::cos(a), height - radius + radius * std::sin(a)});
    }
    // The cosine of a quarter turn is not exactly 0 in floats, so the ends are set onto the axis;
    // otherwise each pole would be a tiny open ring.
    p.front().x = 0;
    p.back().x = 0;
    return lathe(p, segments, color);
}

namespace {

// Faces index shared vertices here, unlike in the finished meshes; icosphere() splits them.
struct UnitSphere {
    std::vector<Vec3> v;
    std::vector<std::array<uint32_t, 3>> f;
};

// Starts from an icosahedron and cuts each face into four per level, so levels 0 to 4 have 20, 80,
// 320, 1280 and 5120 faces.
UnitSphere makeUnitSphere(int subdivisions) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : v) p = glm::normalize(p);
    std::vector<std::array<uint32_t, 3>> f = {
        {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int s = 0; s < std::clamp(subdivisions, 0, 4); ++s) {
        // Each edge's midpoint, made once: an open-addressed table keyed by the edge's corners.
        const size_t slots = std::bit_ceil(f.size() * 4);
        // The empty mark cannot be a real key, since no corner index gets that high. A closed mesh
        // has 3 edges per 2 faces, so the table stays under half full and probing always reaches a
        // free slot: 20 faces have 30 edges in 128 slots.
        std::vector<std::pair<uint64_t, uint32_t>> mid(slots, {~uint64_t{0}, 0});
        v.reserve(v.size() + f.size() * 3 / 2);
        auto midpoint = [&](uint32_t a, uint32_t b) {
            // Ordering the corners gives both faces at an edge the same key, so they share one
            // midpoint and no crack opens.
            auto [lo, hi] = std::minmax(a, b);
            const uint64_t key = (uint64_t{lo} << 32) | hi;
            // The shift leaves the product's top 24 bits, more than the largest table needs: 1280
            // faces ask for 5120 slots, rounded up to 8192.
            size_t at = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & (slots - 1);
            while (mid[at].first != key && mid[at].first != ~uint64_t{0}) at = (at + 1) & (slots - 1);
            if (mid[at].first == key) return mid[at].second;
            // The middle of a chord lies inside the sphere, so it is pushed out to radius 1.
            v.push_back(glm::normalize((v[a] + v[b]) * 0.5f));
            uint32_t id = static_cast<uint32_t>(v.size() - 1);
            mid[at] = {key, id};
            return id;
        };
        std::vector<std::array<uint32_t, 3>> next;
        next.reserve(f.size() * 4);
        for (auto& tri : f) {
            uint32_t a = midpoint(tri[0], tri[1]), b = midpoint(tri[1], tri[2]), c = midpoint(tri[2], tri[0]);
            // Three corner triangles and the middle one, each wound like the face they replace.
            next.push_back({tri[0], a, c});
            next.push_back({tri[1], b, a});
            next.push_back({tri[2], c, b});
            next.push_back({a, b, c});
        }
        f = std::move(next);
    }
    return {std::move(v), std::move(f)};
}

template <int Level>
const UnitSphere& unitSphere() {
    // Built on the first call for this level; the language guarantees a single initialisation even
    // when threads race for it. The reference stays valid until the program's static objects are
    // destroyed.
    static const UnitSphere made = makeUnitSphere(Level);
    return made;
}

}  // namespace

MeshData icosphere(float radius, int subdivisions, Color color) {
    // The unit sphere of each level is subdivided once and kept: characters are made of
    // hundreds of balls.
    static constexpr const UnitSphere& (*levels[])() = {unitSphere<0>, unitSphere<1>, unitSphere<2>, unitSphere<3>,
                                                         unitSphere<4>};
    // The clamp keeps the index inside the table, so a request for 7 subdivisions gets level 4.
    const UnitSphere& unit = levels[std::clamp(subdivisions, 0, 4)]();
    const std::vector<Vec3>& v = unit.v;
    MeshBuilder b;
    b.setColor(color);
    b.reserve(unit.f.size());
    for (auto& tri : unit.f) b.triangle(v[tri[0]] * radius, v[tri[1]] * radius, v[tri[2]] * radius);
    return b.take();
}

MeshData grid(std::span<const float> xs, std::span<const float> zs, Color color) {
    MeshBuilder b;
    b.setColor(color);
    for (size_t k = 0; k + 1 < zs.size(); ++k)
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            // Counter-clockwise seen from above, starting at the larger z, which holds only while
            // both lists ascend. A repeated value makes a strip without area, and its faces are
            // dropped.
            Vec3 a(xs[i], 0, zs[k + 1]), bb(xs[i + 1], 0, zs[k + 1]), c(xs[i + 1], 0, zs[k]), d(xs[i], 0, zs[k]);
            // Alternate the diagonal so displaced grids don't show a uniform grain.
            if ((i + k) % 2 == 0) {
                b.quad(a, bb, c, d);
            } else {
                b.triangle(d, a, bb);
                b.triangle(d, bb, c);
            }
        }
    return b.take();
}

MeshData plane(float width, float depth, int segmentsX, int segmentsZ, Color color) {
    segmentsX = std::max(segmentsX, 1);
    segmentsZ = std::max(segmentsZ, 1);
    std::vector<float> xs, zs;
    // One more line than segments: width 4 in 2 segments gives x = -2, 0, 2. Computing each from
    // its index avoids adding up rounding errors.
    for (int i = 0; i <= segmentsX; ++i)
        xs.push_back(-width * 0.5f + width * static_cast<float>(i) / static_cast<float>(segmentsX));
    for (int k = 0; k <= segmentsZ; ++k)
        zs.push_back(-depth * 0.5f + depth * static_cast<float>(k) / static_cast<float>(segmentsZ));
    return grid(xs, zs, color);
}

namespace {

// The shoelace sum, positive for a counter-clockwise outline. The unit square from (0, 0) by way
// of (1, 0) sums to 2, giving area 1.
float signedArea(std::span<const Vec2> poly) {
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2& a = poly[i];
        const Vec2& b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Twice the signed area of the triangle: positive when the path a, b, c turns left, zero when it
// is straight.
float cross2(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Expects a counter-clockwise triangle. Its border counts as inside, so a corner that only touches
// a candidate ear still blocks it.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross2(a, b, p) >= 0 && cross2(b, c, p) >= 0 && cross2(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon; returns index triples.
std::vector<std::array<size_t, 3>> triangulate(std::span<const Vec2> poly) {
    std::vector<std::array<size_t, 3>> out;
    std::vector<size_t> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    size_t guard = 0;
    // Each pass clips one corner or leaves the loop, so the guard is only a backstop. The last
    // three corners are left for the fan at the end; an outline of 6 corners gives 3 ears and 1
    // fan triangle.
    while (idx.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            // Adding the size before subtracting 1 keeps the unsigned index from wrapping at i =
            // 0.
            size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            if (cross2(a, b, c) <= 0) continue;  // reflex corner
            bool blocked = false;
            for (size_t k : idx)
                if (k != ia && k != ib && k != ic && inTriangle(poly[k], a, b, c)) {
                    blocked = true;
                    break;
                }
            if (blocked) continue;
            out.push_back({ia, ib, ic});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // Clipping changes the neighbours of the corners beside the ear, so the search starts
            // again.
            break;
        }
        if (!clipped) break;  // not simple; fall back to a fan for what is left
    }
    for (size_t i = 1; i + 1 < idx.size(); ++i) out.push_back({idx[0], idx[i], idx[i + 1]});
    return out;
}

}  // namespace

MeshData extrude(std::span<const Vec2> outline, float depth, Color color) {
    MeshBuilder b;
    b.setColor(color);
    if (outline.size() < 3) return b.take();
    std::vector<Vec2> poly(outline.begin(), outline.end());
    // The ear test and the side walls both need a counter-clockwise outline; a clockwise one would
    // find no proper ears and have walls facing inward.
    if (signedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    float zf = depth * 0.5f, zb = -depth * 0.5f;
    for (auto& t : triangulate(poly)) {
        Vec2 a = poly[t[0]], bb = poly[t[1]], c = poly[t[2]];
        b.triangle({a.x, a.y, zf}, {bb.x, bb.y, zf}, {c.x, c.y, zf});
        // The back cap swaps two corners so that it faces -Z.
        b.triangle({a.x, a.y, zb}, {c.x, c.y, zb}, {bb.x, bb.y, zb});
    }
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        b.quad({p.x, p.y, zb}, {q.x, q.y, zb}, {q.x, q.y, zf}, {p.x, p.y, zf});
    }
    return b.take();
}

MeshData merge(std::initializer_list<MeshPart> parts) {
    MeshBuilder b;
    for (const MeshPart& p : parts) b.append(p.mesh, p.transform, p.color);
    return b.take();
}

// Assumes each face owns its vertices. If faces shared one, the last face visited would decide its
// normal.
void recomputeFlatNormals(MeshData& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        MeshVertex& a = mesh.vertices[mesh.indices[i]];
        MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        bool ok = false;
        Vec3 n = faceNormal(a.position, b.position, c.position, &ok);
        // A collapsed face has no direction of its own, so it takes its first corner's old normal.
        if (!ok) n = a.normal;
        a.normal = b.normal = c.normal = n;
    }
}

// Works through a separate builder because the source is read while the result grows. Only
// vertices and indices carry over, so the mesh's bounds return to their default.
void transformMesh(MeshData& mesh, const Mat4& transform) {
    MeshBuilder b;
    b.append(mesh, transform);
    mesh = b.take();
}

void displace(MeshData& mesh, const std::function<Vec3(const Vec3&)>& offset) {
    // The offset must depend on the position alone: it is called once per vertex, and different
    // answers for copies of one corner would tear the surface.
    for (MeshVertex& v : mesh.vertices) v.position += offset(v.position);
    recomputeFlatNormals(mesh);
    // The old bounds no longer fit the moved vertices.
    mesh.bounds = {};
}

float hashNoise(uint32_t seed, int x, int y, int z) {
    // Unsigned arithmetic wraps by definition and negative coordinates convert modulo 2^32, so the
    // same inputs give the same noise everywhere.
    uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h = (h << 11) | (h >> 21);
    h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Only the top 24 bits are used because a float holds them exactly. The largest result is
    // 16777215 / 16777216, so rounding can never reach 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

void jitter(MeshData& mesh, float amount, uint32_t seed) {
    // Keyed by the quantised position so duplicated face corners get the same offset.
    displace(mesh, [amount, seed](const Vec3& p) {
        // Rounds to thousandths of a unit, so 0.1234 becomes 123. Rounding to the nearest step
        // absorbs most tiny differences between copies of a corner.
        int qx = static_cast<int>(std::lround(p.x * 1000.0f));
        int qy = static_cast<int>(std::lround(p.y * 1000.0f));
        int qz = static_cast<int>(std::lround(p.z * 1000.0f));
        // Maps noise from [0, 1) to [-1, 1) before scaling. The axes use seed, seed + 1 and seed +
        // 2, so nearby seeds share some of their noise; seeds at least 3 apart do not.
        return Vec3(hashNoise(seed, qx, qy, qz) * 2 - 1, hashNoise(seed + 1, qx, qy, qz) * 2 - 1,
                    hashNoise(seed + 2, qx, qy, qz) * 2 - 1) *
               amount;
    });
}

void paintFaces(MeshData& mesh, const std::function<Color(const Vec3&, const Vec3&, Color)>& paint) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        MeshVertex& a = mesh.vertices[mesh.indices[i]];
        MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        Vec3 centre = (a.position + b.position + c.position) / 3.0f;
        // The first corner's normal and colour stand for the whole face, which is right while
        // faces are flat and of one colour.
        Color col = paint(centre, a.normal, a.color);
        a.color = b.color = c.color = col;
    }
}

// Compares positions exactly, so corners that differ by rounding stay separate. Each vertex is
// searched for among those already found, so the cost can grow with the square of the vertex
// count.
std::vector<Vec3> distinctCorners(const MeshData& mesh) {
    std::vector<Vec3> corners;
    corners.reserve(mesh.vertices.size());
    for (const auto& v : mesh.vertices)
        if (std::find(corners.begin(), corners.end(), v.position) == corners.end()) corners.push_back(v.position);
    return corners;
}

MeshData coarseHull(const MeshData& mesh, int maxCorners, Color color) {
    const std::vector<Vec3> corners = distinctCorners(mesh);
    // Fewer than four corners cannot enclose a volume.
    if (corners.empty() || maxCorners < 4) return {};
    MeshData picked;
    if (corners.size() > static_cast<size_t>(maxCorners)) {
        // Farthest-point order: the corner farthest from the middle, then each time the one
        // farthest from all picked so far.
        Vec3 middle(0);
        for (const Vec3& p : corners) middle += p;
        middle /= static_cast<float>(corners.size());
        size_t next = 0;
        for (size_t i = 0; i < corners.size(); ++i)
            if (glm::length(corners[i] - middle) > glm::length(corners[next] - middle)) next = i;
        // Distance from each corner to the nearest one picked. A picked corner drops to 0 and so
        // is passed over while others remain. Corners at x = 0, 1, 4, 10 have their middle at 3.75
        // and are picked in the order 10, 0, 4, 1.
        std::vector<float> gap(corners.size(), std::numeric_limits<float>::max());
        for (int k = 0; k < maxCorners; ++k) {
            // The picked mesh has vertices but no faces, and its normals are fillers: the hull
            // reads positions only.
            picked.vertices.push_back(MeshVertex{corners[next], Vec3(0, 1, 0), color});
            const Vec3 p = corners[next];
            for (size_t i = 0; i < corners.size(); ++i) gap[i] = std::min(gap[i], glm::length(corners[i] - p));
            next = static_cast<size_t>(std::max_element(gap.begin(), gap.end()) - gap.begin());
        }
    } else {
        for (const Vec3& p : corners) picked.vertices.push_back(MeshVertex{p, Vec3(0, 1, 0), color});
    }
    return convexHull(picked, color);
}

MeshData convexHull(const MeshData& mesh, Color color) {
    // Incremental hull in doubles: start from a tetrahedron of extreme points, then let each
    // point outside replace the faces it sees with a fan to their horizon.
    const std::vector<Vec3> corners = distinctCorners(mesh);
    std::vector<glm::dvec3> pts(corners.begin(), corners.end());
    if (pts.size() < 4) return {};
    glm::dvec3 lo = pts[0], hi = pts[0];
    for (const auto& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The tolerance follows the size of the mesh, so a small model is judged like a large one: a
    // bounding diagonal of 2 gives 2e-7.
    const double eps = 1e-7 * std::max(glm::length(hi - lo), 1e-9);
    auto farthest = [&](auto&& measure) {
        size_t best = 0;
        double bestValue = -1;
        for (size_t i = 0; i < pts.size(); ++i)
            if (double m = measure(pts[i]); m > bestValue) bestValue = m, best = i;
        return std::pair{best, bestValue};
    };
    const size_t a = farthest([&](const glm::dvec3& p) { return -p.x; }).first;
    // Each further start point is the one farthest from what is already chosen: from the point a,
    // then from the line, then from the plane. This keeps the first tetrahedron from being
    // needlessly thin.
    const size_t b = farthest([&](const glm::dvec3& p) { return glm::length(p - pts[a]); }).first;
    const auto [c, lineDistance] =
        farthest([&](const glm::dvec3& p) { return glm::length(glm::cross(p - pts[a], pts[b] - pts[a])); });
    const glm::dvec3 n0 = glm::cross(pts[b] - pts[a], pts[c] - pts[a]);
    const auto [d, planeDistance] = farthest([&](const glm::dvec3& p) { return std::abs(glm::dot(p - pts[a], n0)); });
    // The measures are not plain distances: the first is scaled by the length of a-b and the
    // second by the length of n0, so the tolerance is scaled alike. Failing either test means the
    // points lie on a line or in a plane.
    if (lineDistance <= eps * glm::length(pts[b] - pts[a]) || planeDistance <= eps * glm::length(n0)) return {};

    struct Face {
        size_t v[3];
        glm::dvec3 n;  // outward, not normalised
        bool alive = true;
    };
    std::vector<Face> faces;
    // Each point added leaves a fan of a few faces behind: room for the usual count at once.
    faces.reserve(4 + 6 * pts.size());
    // The hull only grows from here, so this point stays inside it. addFace() uses it to tell
    // which way is outward.
    const glm::dvec3 inside = (pts[a] + pts[b] + pts[c] + pts[d]) * 0.25;
    auto addFace = [&](size_t i, size_t j, size_t k) {
        glm::dvec3 n = glm::cross(pts[j] - pts[i], pts[k] - pts[i]);
        if (glm::dot(n, pts[i] - inside) < 0) {
            std::swap(j, k);
            n = -n;
        }
        faces.push_back({{i, j, k}, n});
    };
    addFace(a, b, c);
    addFace(a, b, d);
    addFace(a, c, d);
    addFace(b, c, d);
    auto sees = [&](const Face& f, const glm::dvec3& p) {
        // Multiplying by the normal's length spares a division: the test is whether the point
        // stands more than eps in front of the face. Points on the plane do not count, which keeps
        // rounding from adding slivers.
        return glm::dot(f.n, p - pts[f.v[0]]) > eps * glm::length(f.n);
    };
    std::vector<std::pair<size_t, size_t>> edges;
    edges.reserve(64);
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i == a || i == b || i == c || i == d) continue;
        edges.clear();
        for (Face& f : faces) {
            if (!f.alive || !sees(f, pts[i])) continue;
            // Dead faces are only marked, so the list being walked does not shift; the final loop
            // skips them.
            f.alive = false;
            for (int k = 0; k < 3; ++k) {
                // Outward faces run their common edge in opposite directions, so the neighbour's
                // copy of this edge is the reversed pair.
                std::pair<size_t, size_t> e{f.v[k], f.v[(k + 1) % 3]};
                // An edge seen from both sides is inside the lit patch; the rest is its horizon.
                auto twin = std::find(edges.begin(), edges.end(), std::pair{e.second, e.first});
                if (twin != edges.end()) edges.erase(twin);
                else edges.push_back(e);
            }
        }
        for (const auto& [from, to] : edges) {
            // A horizon edge keeps the direction it had in the removed face, so the new face
            // already points outward and needs no check. A point that sees no face leaves no edges
            // and changes nothing.
            const glm::dvec3 n = glm::cross(pts[to] - pts[from], pts[i] - pts[from]);
            faces.push_back({{from, to, i}, n});
        }
    }
    MeshBuilder out;
    out.setColor(color);
    out.reserve(2 * pts.size());  // a hull of n corners has at most 2n - 4 faces
    for (const Face& f : faces)
        if (f.alive) out.triangle(Vec3(pts[f.v[0]]), Vec3(pts[f.v[1]]), Vec3(pts[f.v[2]]));
    return out.take();
}

}  // namespace render
