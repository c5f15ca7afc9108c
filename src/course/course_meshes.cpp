#include "course/course_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/lod.h"
#include "platform/render/procedural.h"

namespace slopes {

// Every course mesh is made with the renderer's procedural kit.
using namespace render;

namespace {

using engine::kPi;

// The palette: saturated, darkish colours that stand out against the snow.
constexpr Color kSnow{0.96f, 0.97f, 1.0f};
constexpr Color kSnowShade{0.82f, 0.88f, 0.97f};
constexpr Color kFir{0.10f, 0.36f, 0.24f};
constexpr Color kFirDark{0.06f, 0.26f, 0.18f};
constexpr Color kLeaf{0.30f, 0.52f, 0.18f};
constexpr Color kBark{0.42f, 0.26f, 0.14f};
constexpr Color kBirch{0.92f, 0.90f, 0.84f};
constexpr Color kBirchMark{0.18f, 0.17f, 0.16f};
constexpr Color kRock{0.48f, 0.49f, 0.54f};
constexpr Color kRockDark{0.34f, 0.35f, 0.40f};
constexpr Color kWood{0.55f, 0.34f, 0.17f};
constexpr Color kWoodDark{0.40f, 0.24f, 0.12f};
constexpr Color kRed{0.86f, 0.12f, 0.12f};
constexpr Color kBlue{0.12f, 0.32f, 0.88f};
constexpr Color kWhite{0.97f, 0.97f, 0.97f};
constexpr Color kGold{1.0f, 0.80f, 0.16f};
// Deep enough that a coin's rim stands off the snow by lightness alone.
constexpr Color kGoldDeep{0.76f, 0.44f, 0.02f};
constexpr Color kOrange{0.96f, 0.46f, 0.08f};
constexpr Color kSteel{0.62f, 0.64f, 0.68f};
constexpr Color kRubber{0.14f, 0.14f, 0.16f};
constexpr Color kGlass{0.16f, 0.22f, 0.30f};
constexpr Color kCloth{0.11f, 0.12f, 0.18f};
constexpr Color kSkin{0.93f, 0.74f, 0.60f};
// The yeti's fur: a deep slate blue, so it stands out against pale snow.
constexpr Color kFur{0.52f, 0.60f, 0.80f};
constexpr Color kFurShade{0.34f, 0.40f, 0.60f};
constexpr Color kYetiFace{0.42f, 0.55f, 0.74f};
// The dark rim around hazards: it sets them off from the snow in any colour vision.
constexpr Color kOutline{0.07f, 0.09f, 0.16f};
// How far the rim stands out of a hazard's hull, metres.
constexpr float kOutlineWidth = 0.08f;

// Near meshes carry the detail; far stand-ins keep the silhouette and colours with a
// fraction of the faces, and drop faces the camera never sees (undersides).
enum class Detail { Near, Far };

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Faces turned up by at least minUp get snow.
void snowOnTop(MeshData& m, float minUp, Color snow = kSnow) {
    paintFaces(m, [=](const Vec3&, const Vec3& n, Color old) { return n.y >= minUp ? snow : old; });
}

// Slight per-face variation so large flat colours show their facets.
void vary(MeshData& m, float amount, uint32_t seed) {
    int face = 0;
    paintFaces(m, [&](const Vec3&, const Vec3&, Color old) {
        float k = 1.0f + (hashNoise(seed, face++) * 2 - 1) * amount;
        return Color{old.r * k, old.g * k, old.b * k, old.a};
    });
}

// Pulls everything below the ground up onto it, so merged blobs sit flat on y = 0.
void flattenBelowGround(MeshData& m) {
    displace(m, [](const Vec3& p) { return p.y < 0 ? Vec3(0, -p.y, 0) : Vec3(0); });
}

// One tier of a fir: a skirt of branches over a shallow hollow. `cut` (a share of the
// height) ends the tier in a flat top where the next tier covers it: the rest could never
// be seen, yet it would be drawn.
MeshData firTier(float radius, float height, int segments, float snowLine, Detail detail = Detail::Near,
                 float cut = 1.0f) {
    std::vector<Vec2> profile{{0, 0.22f * height}, {radius, 0}, {radius * 0.5f, height * 0.45f}};
    if (cut > 0.45f && cut < 1.0f) {
        profile.push_back({radius * 0.5f * (1.0f - cut) / 0.55f, height * cut});
        profile.push_back({0, height * cut});
    } else {
        profile.push_back({0, height});
    }
    std::span<const Vec2> used(profile);
    MeshData m = detail == Detail::Near ? lathe(used, segments, kFir) : lathe(used.subspan(1), segments, kFir);
    paintFaces(m, [&](const Vec3& c, const Vec3& n, Color old) {
        if (n.y < 0) return kFirDark;
        return c.y > height * snowLine ? kSnow : old;
    });
    return m;
}

struct FirShape {
    int tiers;
    float trunkHeight;
    float baseRadius;
    float topRadius;
    float tierHeight;
    float overlap;  // share of a tier hidden in the next one
    int segments;
    float snowLine;
    uint32_t seed;
};

MeshData fir(const FirShape& s, Detail detail = Detail::Near) {
    MeshBuilder b;
    const bool near = detail == Detail::Near;
    if (near) {
        // Open at both ends: the snow hides its foot and the lowest tier its top.
        Vec2 trunk[] = {{0.16f, 0}, {0.16f, s.trunkHeight + 0.3f}};
        b.append(lathe(trunk, 6, kBark));
    } else {
        Vec2 trunk[] = {{0.18f, 0}, {0.16f, s.trunkHeight + 0.1f}};
        b.append(lathe(trunk, 3, kBark));
    }
    float y = s.trunkHeight;
    for (int i = 0; i < s.tiers; ++i) {
        float t = s.tiers > 1 ? static_cast<float>(i) / static_cast<float>(s.tiers - 1) : 0.0f;
        float r = s.baseRadius + (s.topRadius - s.baseRadius) * t;
        float h = s.tierHeight * (1.0f - 0.12f * t);
        const bool covered = near && i + 1 < s.tiers;  // the next tier hides this one's top
        MeshData tier = firTier(r, h, near ? s.segments : 4, s.snowLine, detail, covered ? 1.0f - s.overlap : 1.0f);
        if (near) jitter(tier, 0.05f * r, s.seed + static_cast<uint32_t>(i));
        float twist = hashNoise(s.seed, i) * 360.0f;
        b.append(tier, trs({0, y, 0}, {0, twist, 0}));
        y += h * (1.0f - s.overlap);
    }
    return b.take();
}

MeshData star(float outer, float inner, float depth, Color c) {
    std::vector<Vec2> outline;
    for (int i = 0; i < 10; ++i) {
        float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        float r = i % 2 == 0 ? outer : inner;
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return extrude(outline, depth, c);
}

MeshData birchTrunk(float height, uint32_t seed, Detail detail = Detail::Near) {
    if (detail == Detail::Far) {
        Vec2 trunk[] = {{0.12f, 0}, {0.1f, height}};
        return lathe(trunk, 3, kBirch);
    }
    // Open at both ends, like the fir's: its top stands inside the canopy.
    std::vector<Vec2> profile;
    const int rings = 2;
    for (int i = 0; i <= rings; ++i) {
        float y = height * static_cast<float>(i) / rings;
        profile.push_back({0.13f - 0.04f * static_cast<float>(i) / rings, y});
    }
    MeshData m = lathe(profile, 6, kBirch);
    int face = 0;
    paintFaces(m, [&](const Vec3&, const Vec3& n, Color old) {
        bool mark = std::abs(n.y) < 0.5f && hashNoise(seed, face++) < 0.3f;
        return mark ? kBirchMark : old;
    });
    return m;
}

// A low round lump: a lathed sphere of few rings (42 faces against 80 for an icosphere).
MeshData lump(float radius, Color c, int segments = 7, int rings = 4) {
    std::vector<Vec2> p;
    for (int i = 0; i <= rings; ++i) {
        float a = -0.5f * kPi + kPi * static_cast<float>(i) / rings;
        p.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    p.front().x = p.back().x = 0;
    return lathe(p, segments, c);
}

// Five sides, near and far: each more was more edges for the rasterizer than it showed.
MeshData canopyBlob(float radius, Vec3 stretch, Color leaf, uint32_t seed, float snowUp = 0.3f) {
    MeshData m = lump(radius, leaf, 5);
    vary(m, 0.12f, seed);
    // Snow on the round shape's upper part, decided before stretching flattens the normals.
    snowOnTop(m, snowUp);
    transformMesh(m, trs({0, 0, 0}, {0, 0, 0}, stretch));
    jitter(m, radius * 0.12f, seed);
    return m;
}

struct Blob {
    Vec3 at;
    float radius;
    Vec3 stretch;
};

MeshData roundTree(float trunkHeight, std::initializer_list<Blob> blobs, Color leaf, uint32_t seed,
                   Detail detail = Detail::Near) {
    MeshBuilder b;
    b.append(birchTrunk(trunkHeight + 0.5f, seed, detail));
    uint32_t k = 0;
    for (const Blob& blob : blobs) {
        ++k;
        // From afar the small blobs vanish into the big ones.
        if (detail == Detail::Far && blob.radius < 0.69f) continue;
        b.append(canopyBlob(blob.radius, blob.stretch, leaf, seed + k, 0.3f), trs(blob.at));
    }
    return b.take();
}

MeshData rockShape(float radius, Vec3 stretch, uint32_t seed, Color colour = kRock, float snowUp = 0.62f,
                   int subdivisions = 1) {
    MeshData m = icosphere(radius, subdivisions, colour);
    jitter(m, radius * 0.22f, seed);
    transformMesh(m, trs({0, radius * stretch.y * 0.55f, 0}, {0, hashNoise(seed, 9) * 360.0f, 0}, stretch));
    flattenBelowGround(m);
    vary(m, 0.10f, seed);
    snowOnTop(m, snowUp);
    return m;
}

MeshData bush(std::initializer_list<Blob> blobs, uint32_t seed) {
    MeshBuilder b;
    uint32_t k = 0;
    for (const Blob& blob : blobs)
        b.append(canopyBlob(blob.radius, blob.stretch, kFir, seed + ++k, 0.55f), trs(blob.at));
    MeshData m = b.take();
    flattenBelowGround(m);
    return m;
}

MeshData fenceRun(int sections, Detail detail = Detail::Near) {
    MeshBuilder b;
    const bool near = detail == Detail::Near;
    const float width = 2.0f * static_cast<float>(sections);
    for (int i = 0; i <= sections; ++i) {
        float x = -width * 0.5f + 2.0f * static_cast<float>(i);
        x = std::clamp(x, -width * 0.5f + 0.08f, width * 0.5f - 0.08f);
        b.append(box({0.2f, 1.1f, 0.2f}, kWoodDark), trs({x, 0.55f, 0}));
        if (near) b.append(box({0.24f, 0.08f, 0.24f}, kSnow), trs({x, 1.14f, 0}));
    }
    // Stout rails, the top one painted orange: a fence reads as a wall from far off.
    for (float y : {0.40f, 0.82f}) {
        b.append(box({width, 0.22f, 0.08f}, y > 0.6f ? kOrange : kWood), trs({0, y, 0.1f}));
        if (near) b.append(box({width, 0.05f, 0.1f}, kSnow), trs({0, y + 0.13f, 0.1f}));
    }
    return b.take();
}

// Red and blue gates differ by shape as well as colour: the red panel is a square flag
// with a white band, the blue one a pennant pointing down with a white edge on top.
enum class GateShape { Square, Pennant };

MeshData slalomGate(Color flag, GateShape shape, Detail detail = Detail::Near) {
    MeshBuilder b;
    for (float x : {-0.5f, 0.5f}) {
        // Poles in the flag's colour with white tips.
        Vec2 pole[] = {{0, 0}, {0.04f, 0}, {0.04f, 1.55f}, {0.04f, 1.78f}, {0.0f, 1.8f}};
        MeshData p = detail == Detail::Near ? lathe(pole, 5, flag)
                                            : lathe(std::span<const Vec2>(pole).subspan(1, 3), 3, flag);
        paintFaces(p, [](const Vec3& c, const Vec3&, Color old) { return c.y > 1.55f ? kWhite : old; });
        b.append(p, trs({x, 0, 0}));
    }
    if (shape == GateShape::Square) {
        // The panel with a white band across.
        b.append(box({0.96f, 0.62f, 0.03f}, flag), trs({0, 1.18f, 0}));
        b.append(box({0.97f, 0.1f, 0.035f}, kWhite), trs({0, 1.18f, 0}));
    } else {
        const Vec2 pennant[] = {{-0.48f, 0.31f}, {0.48f, 0.31f}, {0.0f, -0.31f}};
        b.append(extrude(pennant, 0.03f, flag), trs({0, 1.18f, 0}));
        b.append(box({0.97f, 0.08f, 0.035f}, kWhite), trs({0, 1.49f, 0}));
    }
    return b.take();
}

// A hazard's rim: its hull pushed out a little, turned inside out, so that only the part
// behind the hazard shows, as a dark edge around its silhouette.
MeshData outlineShell(const MeshData& m) {
    MeshData hull = convexHull(m, kOutline);
    if (hull.vertices.empty()) return hull;
    Vec3 centre(0);
    for (const engine::MeshVertex& v : hull.vertices) centre += v.position;
    centre /= static_cast<float>(hull.vertices.size());
    for (engine::MeshVertex& v : hull.vertices) {
        const Vec3 out = v.position - centre;
        const float length = glm::length(out);
        if (length > 1e-5f) v.position += out * (kOutlineWidth / length);
        v.color = kOutline;
    }
    // Faces that were pushed under the snow go: they would fight with the ground for the
    // same depth.
    std::vector<uint32_t> kept;
    kept.reserve(hull.indices.size());
    for (size_t i = 0; i + 2 < hull.indices.size(); i += 3) {
        const uint32_t a = hull.indices[i], b = hull.indices[i + 1], c = hull.indices[i + 2];
        const float top = std::max({hull.vertices[a].position.y, hull.vertices[b].position.y, hull.vertices[c].position.y});
        if (top <= 0.01f) continue;
        kept.insert(kept.end(), {a, c, b});  // turned inside out
    }
    hull.indices = std::move(kept);
    recomputeFlatNormals(hull);
    return hull;
}

// The rim stays inside the mesh's box, so the bounds that feed culling and visibility are
// the ones the mesh had without it.
MeshData withOutline(MeshData m) {
    MeshData shell = outlineShell(m);
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const engine::MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    for (engine::MeshVertex& v : shell.vertices) v.position = glm::clamp(v.position, lo, hi);
    recomputeFlatNormals(shell);
    MeshBuilder b;
    b.append(m);
    b.append(shell);
    return b.take();
}

MeshData farCoin(Color face, Color rim, float radius) {
    float t = radius * 0.24f;
    Vec2 profile[] = {{0, -t}, {radius, -t}, {radius, t}, {0, t}};
    MeshData m = lathe(profile, 6, face);
    paintFaces(m, [&](const Vec3&, const Vec3& n, Color old) { return std::abs(n.y) < 0.5f ? rim : old; });
    MeshBuilder b;
    b.append(m, trs({0, radius, 0}, {90, 0, 0}));
    return b.take();
}

// A flat five-pointed star facing +Z, as a fan.
MeshData flatStar(float outer, float inner, Color c) {
    MeshBuilder b;
    b.setColor(c);
    auto at = [&](int i) {
        float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        float r = i % 2 == 0 ? outer : inner;
        return Vec3(r * std::cos(a), r * std::sin(a), 0);
    };
    for (int i = 0; i < 10; ++i) b.triangle(Vec3(0), at(i), at(i + 1));
    return b.take();
}

MeshData coinMesh(Color face, Color rim, float radius) {
    // A thick bevelled rim around a sunken face with a star; the faces are fans, so few triangles.
    float t = radius * 0.24f;
    Vec2 profile[] = {{0, -t * 0.7f}, {radius * 0.74f, -t * 0.7f}, {radius, -t * 0.5f},
                      {radius, t * 0.5f}, {radius * 0.74f, t * 0.7f}, {0, t * 0.7f}};
    MeshData m = lathe(profile, 10, rim);
    paintFaces(m, [&](const Vec3& c, const Vec3&, Color old) {
        return std::hypot(c.x, c.z) < radius * 0.6f ? face : old;
    });
    MeshBuilder b;
    // The disc's axis is Y; turn it so the faces look along Z, standing on its rim.
    b.append(m, trs({0, radius, 0}, {90, 0, 0}));
    MeshData s = flatStar(radius * 0.42f, radius * 0.18f, rim);
    b.append(s, trs({0, radius, t * 0.72f}));
    b.append(s, trs({0, radius, -t * 0.72f}, {0, 180, 0}));
    return b.take();
}

// The coins that only fly (cut trees turning into coins) differ from real ones by shape:
// a six-sided ring with a hole, no star.
MeshData fakeCoinMesh(Color face, Color rim, float radius, Detail detail = Detail::Near) {
    const float t = radius * 0.14f;
    const float hole = radius * 0.38f;
    // Near: a bevelled rim; far: a plain flat ring of the same outline.
    const Vec2 bevelled[] = {{hole, -t * 0.7f}, {radius * 0.88f, -t * 0.7f}, {radius, -t * 0.3f}, {radius, t * 0.3f},
                             {radius * 0.88f, t * 0.7f}, {hole, t * 0.7f}, {hole, -t * 0.7f}};
    const Vec2 plain[] = {{hole, -t * 0.6f}, {radius, -t * 0.6f}, {radius, t * 0.6f}, {hole, t * 0.6f}, {hole, -t * 0.6f}};
    MeshData m = detail == Detail::Near ? lathe(bevelled, 6, face) : lathe(plain, 6, face);
    paintFaces(m, [&](const Vec3& c, const Vec3&, Color old) { return std::hypot(c.x, c.z) > radius * 0.8f ? rim : old; });
    MeshBuilder b;
    b.append(m, trs({0, radius, 0}, {90, 0, 0}));
    return b.take();
}

MeshData snowcat() {
    MeshBuilder b;
    // Tracks: rounded belts on both sides, with hubs.
    std::vector<Vec2> belt;
    const float half = 1.25f, r = 0.32f;
    for (int i = 0; i <= 6; ++i) {
        float a = -kPi * 0.5f + kPi * static_cast<float>(i) / 6;
        belt.push_back({half + r * std::cos(a), r + r * std::sin(a)});
    }
    for (int i = 0; i <= 6; ++i) {
        float a = kPi * 0.5f + kPi * static_cast<float>(i) / 6;
        belt.push_back({-half + r * std::cos(a), r + r * std::sin(a)});
    }
    MeshData track = extrude(belt, 0.5f, kRubber);
    for (float x : {-0.88f, 0.88f}) {
        b.append(track, trs({x, 0, 0}, {0, -90, 0}));
        for (float z : {-1.05f, 0.0f, 1.05f})
            b.append(cylinder(0.2f, 0.06f, 8, kSteel), trs({x + (x > 0 ? 0.25f : -0.25f), r, z}, {0, 0, x > 0 ? -90.0f : 90.0f}));
    }
    // Body, cabin with windows, roof lights.
    b.append(box({1.5f, 0.55f, 2.7f}, kOrange), trs({0, 0.85f, -0.05f}));
    b.append(box({1.45f, 0.95f, 1.35f}, kOrange), trs({0, 1.6f, 0.35f}));
    b.append(box({1.3f, 0.5f, 0.05f}, kGlass), trs({0, 1.72f, 1.04f}));
    b.append(box({1.47f, 0.45f, 1.0f}, kGlass), trs({0, 1.72f, 0.38f}));
    b.append(box({1.55f, 0.08f, 1.45f}, kWhite), trs({0, 2.11f, 0.35f}));
    b.append(box({0.9f, 0.12f, 0.18f}, kGold), trs({0, 2.21f, 0.7f}));
    b.append(box({0.16f, 0.1f, 0.16f}, kRed), trs({0, 2.3f, 0.7f}));
    b.append(box({0.3f, 0.16f, 0.05f}, kGold), trs({-0.5f, 1.0f, 1.3f}));
    b.append(box({0.3f, 0.16f, 0.05f}, kGold), trs({0.5f, 1.0f, 1.3f}));
    // Front blade: a bent steel plate on two arms.
    std::vector<Vec2> blade;
    for (int i = 0; i <= 5; ++i) {
        float a = -0.35f * kPi + 0.7f * kPi * static_cast<float>(i) / 5;
        blade.push_back({0.45f * std::cos(a) - 0.4f, 0.42f + 0.45f * std::sin(a)});
    }
    for (int i = 5; i >= 0; --i) {
        float a = -0.35f * kPi + 0.7f * kPi * static_cast<float>(i) / 5;
        blade.push_back({0.53f * std::cos(a) - 0.4f, 0.42f + 0.53f * std::sin(a)});
    }
    MeshData plate = extrude(blade, 2.6f, kSteel);
    b.append(plate, trs({0, 0.02f, 1.95f}, {0, -90, 0}));
    b.append(box({0.12f, 0.12f, 0.7f}, kRubber), trs({-0.5f, 0.55f, 1.55f}));
    b.append(box({0.12f, 0.12f, 0.7f}, kRubber), trs({0.5f, 0.55f, 1.55f}));
    // Rear tiller that leaves the groomed lines.
    b.append(box({2.0f, 0.3f, 0.55f}, kSteel), trs({0, 0.3f, -1.75f}));
    b.append(box({2.05f, 0.06f, 0.6f}, kOrange), trs({0, 0.48f, -1.75f}));
    MeshData m = b.take();
    flattenBelowGround(m);
    return m;
}

MeshData limb(Vec3 from, Vec3 to, float thickness, Color c) {
    Vec3 d = to - from;
    float len = glm::length(d);
    MeshData m = box({thickness, len, thickness}, c);
    transformMesh(m, trs({0, len * 0.5f, 0}));
    // Turn +Y onto the limb's direction.
    Vec3 axis = glm::cross(Vec3(0, 1, 0), d / len);
    float s = glm::length(axis);
    Mat4 rot(1);
    if (s > 1e-5f) rot = glm::mat4_cast(glm::angleAxis(std::atan2(s, d.y / len), axis / s));
    else if (d.y < 0) rot = glm::mat4_cast(glm::angleAxis(kPi, Vec3(1, 0, 0)));
    transformMesh(m, glm::translate(Mat4(1), from) * rot);
    return m;
}

MeshData skierEnemy() {
    MeshBuilder b;
    const Color skis{0.95f, 0.78f, 0.10f};
    const Color accent{0.78f, 0.10f, 0.12f};
    for (float x : {-0.16f, 0.16f}) {
        b.append(box({0.11f, 0.035f, 1.6f}, skis), trs({x, 0.018f, 0.05f}));
        b.append(box({0.11f, 0.035f, 0.18f}, skis), trs({x, 0.05f, 0.88f}, {-25, 0, 0}));
        b.append(box({0.14f, 0.14f, 0.28f}, kRubber), trs({x, 0.1f, 0.02f}));
        // Bent knees: shin forward, thigh back to the hips.
        b.append(limb({x, 0.12f, 0.0f}, {x, 0.5f, 0.22f}, 0.15f, kCloth));
        b.append(limb({x, 0.5f, 0.22f}, {x * 0.8f, 0.85f, -0.05f}, 0.17f, kCloth));
    }
    // Torso leaning forward, with a coloured stripe.
    b.append(box({0.42f, 0.58f, 0.26f}, kCloth), trs({0, 1.1f, 0.06f}, {22, 0, 0}));
    b.append(box({0.44f, 0.08f, 0.28f}, accent), trs({0, 1.18f, 0.09f}, {22, 0, 0}));
    // Head with beanie and goggles.
    b.append(icosphere(0.14f, 1, kSkin), trs({0, 1.52f, 0.2f}));
    b.append(icosphere(0.155f, 1, accent), trs({0, 1.58f, 0.19f}, {0, 0, 0}, {1, 0.75f, 1}));
    b.append(icosphere(0.05f, 0, kWhite), trs({0, 1.73f, 0.17f}));
    b.append(box({0.26f, 0.07f, 0.06f}, kGlass), trs({0, 1.54f, 0.33f}));
    // Arms reaching forward to the pole grips; poles planted behind.
    for (float x : {-0.26f, 0.26f}) {
        Vec3 shoulder{x, 1.3f, 0.14f}, hand{x * 1.25f, 0.95f, 0.45f};
        b.append(limb(shoulder, hand, 0.12f, kCloth));
        b.append(icosphere(0.06f, 0, kRubber), trs(hand));
        Vec3 tip{x * 1.5f, 0.0f, -0.35f};
        b.append(limb(tip, hand + Vec3(0, 0.08f, 0), 0.03f, kSteel));
        b.append(cylinder(0.06f, 0.02f, 6, kRubber), trs(tip + Vec3(0, 0.06f, 0.03f)));
    }
    MeshData m = b.take();
    flattenBelowGround(m);
    return m;
}

MeshData furBlob(float radius, Vec3 stretch, uint32_t seed) {
    MeshData m = icosphere(radius, 1, kFur);
    transformMesh(m, trs({0, 0, 0}, {0, 0, 0}, stretch));
    jitter(m, radius * 0.1f, seed);
    int face = 0;
    paintFaces(m, [&](const Vec3&, const Vec3& n, Color old) {
        float t = hashNoise(seed, face++);
        if (n.y < -0.3f || t < 0.25f) return mix(kFurShade, old, t);
        return old;
    });
    return m;
}

MeshData yeti() {
    MeshBuilder b;
    // Legs and big dark feet.
    for (float x : {-0.38f, 0.38f}) {
        b.append(furBlob(0.34f, {1, 1.5f, 1}, 21 + static_cast<uint32_t>(x > 0)), trs({x, 0.5f, 0}));
        b.append(box({0.4f, 0.18f, 0.55f}, kYetiFace), trs({x, 0.09f, 0.1f}));
    }
    // Body and head.
    b.append(furBlob(0.78f, {1.0f, 1.1f, 0.8f}, 31), trs({0, 1.45f, 0}));
    b.append(furBlob(0.46f, {1.0f, 1.0f, 0.95f}, 41), trs({0, 2.35f, 0.12f}));
    // Face: a blue-grey mask, eyes, brows, a roaring mouth with teeth, small horns.
    b.append(icosphere(0.3f, 1, kYetiFace), trs({0, 2.3f, 0.38f}, {0, 0, 0}, {1, 0.85f, 0.55f}));
    for (float x : {-0.12f, 0.12f}) {
        b.append(icosphere(0.075f, 1, kWhite), trs({x, 2.4f, 0.52f}));
        b.append(icosphere(0.04f, 0, kRubber), trs({x, 2.4f, 0.58f}));
        b.append(box({0.16f, 0.05f, 0.06f}, kCloth), trs({x, 2.5f, 0.54f}, {0, 0, x > 0 ? 15.0f : -15.0f}));
        b.append(cone(0.08f, 0.3f, 5, kSnowShade), trs({x * 2.6f, 2.66f, 0.05f}, {0, 0, x > 0 ? -28.0f : 28.0f}));
    }
    b.append(box({0.3f, 0.13f, 0.08f}, Color{0.45f, 0.07f, 0.1f}), trs({0, 2.2f, 0.52f}));
    for (float x : {-0.09f, 0.09f}) b.append(cone(0.03f, 0.07f, 4, kWhite), trs({x, 2.27f, 0.57f}, {180, 0, 0}));
    // Long arms hanging forward, hands with claws.
    for (float x : {-1.0f, 1.0f}) {
        Vec3 shoulder{x * 0.72f, 1.95f, 0.05f}, hand{x * 0.98f, 0.95f, 0.35f};
        Vec3 d = hand - shoulder;
        MeshData arm = furBlob(0.22f, {1, glm::length(d) / 0.44f * 0.55f, 1}, 51 + static_cast<uint32_t>(x > 0));
        float pitch = std::atan2(d.z, -d.y) * engine::kRad2Deg;
        float roll = std::atan2(d.x, -d.y) * engine::kRad2Deg;
        b.append(arm, trs((shoulder + hand) * 0.5f, {-pitch, 0, roll}));
        b.append(icosphere(0.16f, 1, kYetiFace), trs(hand));
        for (float k : {-0.07f, 0.0f, 0.07f})
            b.append(cone(0.025f, 0.12f, 4, kWhite), trs(hand + Vec3(k, -0.1f, 0.1f), {150, 0, 0}));
    }
    MeshData m = b.take();
    flattenBelowGround(m);
    return m;
}

MeshData magnet() {
    const float outer = 0.34f, inner = 0.16f, legTop = 0.42f, tip = 0.14f;
    std::vector<Vec2> u{{outer, tip}, {outer, legTop}};
    for (int i = 1; i < 10; ++i) {
        float a = kPi * static_cast<float>(i) / 10;
        u.push_back({outer * std::cos(a), legTop + outer * std::sin(a)});
    }
    u.push_back({-outer, legTop});
    u.push_back({-outer, tip});
    u.push_back({-inner, tip});
    u.push_back({-inner, legTop});
    for (int i = 9; i >= 1; --i) {
        float a = kPi * static_cast<float>(i) / 10;
        u.push_back({inner * std::cos(a), legTop + inner * std::sin(a)});
    }
    u.push_back({inner, legTop});
    u.push_back({inner, tip});
    MeshBuilder b;
    b.append(extrude(u, 0.16f, kRed));
    const float w = outer - inner;
    b.append(box({w, tip, 0.16f}, kSteel), trs({(outer + inner) * 0.5f, tip * 0.5f, 0}));
    b.append(box({w, tip, 0.16f}, kSteel), trs({-(outer + inner) * 0.5f, tip * 0.5f, 0}));
    return b.take();
}

MeshData giftBox() {
    MeshBuilder b;
    const Color ribbon = kGold;
    b.append(box({0.62f, 0.55f, 0.62f}, kRed), trs({0, 0.275f, 0}));
    b.append(box({0.7f, 0.14f, 0.7f}, kRed), trs({0, 0.58f, 0}));
    b.append(box({0.14f, 0.67f, 0.72f}, ribbon), trs({0, 0.33f, 0}));
    b.append(box({0.72f, 0.67f, 0.14f}, ribbon), trs({0, 0.33f, 0}));
    b.append(box({0.3f, 0.16f, 0.08f}, ribbon), trs({-0.13f, 0.74f, 0}, {0, 0, 30}));
    b.append(box({0.3f, 0.16f, 0.08f}, ribbon), trs({0.13f, 0.74f, 0}, {0, 0, -30}));
    b.append(icosphere(0.07f, 0, ribbon), trs({0, 0.7f, 0}));
    return b.take();
}

}  // namespace

// Snow bank height across (x from the inner foot outwards) and along the segment.
float bankHeight(float x, float z) {
    float rise = 2.3f * glm::smoothstep(0.0f, 3.2f, x);
    float roll = 0.35f * std::sin(x * 0.9f + 1.0f) * glm::smoothstep(2.5f, 5.0f, x);
    float wave = 0.25f * std::sin(z * 2.0f * kPi / kWallLength + x * 0.7f) * glm::smoothstep(1.0f, 3.0f, x);
    return rise + roll + wave + 0.6f * glm::smoothstep(5.0f, 12.0f, x);
}

namespace {

MeshData wallSegment(Detail detail = Detail::Near) {
    // Columns close together where the bank rises, wide apart on its top.
    const float xs[] = {0, 1.0f, 2.0f, 3.2f, 4.6f, 6.6f, 9.2f, 13.0f};
    const float zs[] = {-kWallLength * 0.5f, -kWallLength / 6, kWallLength / 6, kWallLength * 0.5f};
    MeshData bank = grid(xs, zs, kSnow);
    displace(bank, [&](const Vec3& p) {
        // Lumps keyed so the two ends of the segment match and segments tile.
        int ix = static_cast<int>(std::lround(p.x * 10));
        int iz = static_cast<int>(std::lround((p.z + kWallLength * 0.5f) / (kWallLength / 3))) % 3;
        float lump = ix == 0 ? 0.0f : (hashNoise(77, ix, iz) - 0.5f) * 0.3f;
        return Vec3(0, bankHeight(p.x, p.z) + lump, 0);
    });
    paintFaces(bank, [](const Vec3& c, const Vec3& n, Color) {
        // The inner face, turned away from the sun, in blue shade; tops bright.
        float shade = glm::clamp((0.92f - n.y) * 2.2f, 0.0f, 1.0f) * 0.7f +
                      hashNoise(5, static_cast<int>(c.x * 10), static_cast<int>(c.z * 10)) * 0.25f;
        return mix(kSnow, kSnowShade, glm::clamp(shade, 0.0f, 1.0f));
    });
    MeshBuilder b;
    b.append(bank);
    // A few small firs and a rock on the bank; they stand at the edge of the view, so the
    // plain firs serve close up too.
    struct Prop {
        float x, z, scale;
        bool rock;
    };
    const Prop props[] = {{4.2f, -2.6f, 0.85f, false}, {7.4f, 1.8f, 1.1f, false}, {3.4f, 2.9f, 0.55f, true},
                          {10.8f, -1.5f, 1.0f, false}};
    for (const Prop& p : props) {
        float y = bankHeight(p.x, p.z) - 0.1f;
        if (!p.rock)
            b.append(fir({2, 0.35f, 1.0f, 0.65f, 1.2f, 0.3f, 6, 0.38f, static_cast<uint32_t>(p.x * 10)}, Detail::Far),
                     trs({p.x, y, p.z}, {0, p.x * 40.0f, 0}, Vec3(p.scale)));
        else if (detail == Detail::Near)
            b.append(rockShape(0.5f, {1.2f, 0.7f, 1.0f}, 91, kRock, 0.62f, 0), trs({p.x, y, p.z}, {0, 0, 0}, Vec3(p.scale)));
    }
    return b.take();
}

MeshData groundSegment(Detail detail = Detail::Near) {
    // Metre columns where the skier rides; the banks hide everything past their feet, so
    // the ground stops just under them instead of being drawn unseen.
    const float xs[] = {-kGroundHalfWidth, -6.5f, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6.5f, kGroundHalfWidth};
    const int segZ = 4;
    const float dz = kGroundLength / segZ;
    // Far off, one row: its two edges are the near rows' edges, so neighbours of either
    // detail meet without cracks.
    const int rows = detail == Detail::Near ? segZ : 1;
    float zs[segZ + 1];
    for (int k = 0; k <= rows; ++k) zs[k] = -kGroundLength * 0.5f + kGroundLength * static_cast<float>(k) / rows;
    MeshData g = grid(xs, std::span<const float>(zs, rows + 1), kSnow);
    auto key = [&](const Vec3& p, int* ix, int* iz) {
        *ix = static_cast<int>(std::lround(p.x * 2));
        *iz = static_cast<int>(std::lround((p.z + kGroundLength * 0.5f) / dz)) % segZ;
    };
    displace(g, [&](const Vec3& p) {
        int ix, iz;
        key(p, &ix, &iz);
        // Nearly flat where the skier rides, a little rougher towards the banks.
        float amount = 0.03f + 0.12f * glm::smoothstep(5.0f, 9.0f, std::abs(p.x));
        return Vec3(0, (hashNoise(11, ix, iz) - 0.5f) * amount, 0);
    });
    paintFaces(g, [&](const Vec3& c, const Vec3& n, Color) {
        // Faint groomed lines along the run and a little sparkle.
        float lane = 0.5f + 0.5f * std::cos(c.x * 2.0f * kPi / 1.6f);
        float t = 0.1f + 0.18f * lane * (1.0f - glm::smoothstep(5.5f, 7.0f, std::abs(c.x))) +
                  0.25f * hashNoise(13, static_cast<int>(std::floor(c.x * 4)), static_cast<int>(std::floor(c.z * 4))) +
                  (1.0f - n.y) * 3.0f;
        return mix(kSnow, kSnowShade, glm::clamp(t, 0.0f, 0.8f));
    });
    return g;
}

// ---- scenery: never an obstacle, it stands on the banks or lies flat on the snow ----

MeshData cabin() {
    MeshBuilder b;
    const Color logs{0.50f, 0.31f, 0.18f}, roof{0.62f, 0.16f, 0.14f}, window{1.0f, 0.86f, 0.48f};
    b.append(box({2.6f, 1.7f, 2.2f}, logs), trs({0, 0.85f, 0}));
    // A pitched roof with snow on it, the door and a lit window facing the run.
    b.append(box({1.6f, 0.14f, 2.6f}, roof), trs({-0.62f, 2.05f, 0}, {0, 0, 35}));
    b.append(box({1.6f, 0.14f, 2.6f}, roof), trs({0.62f, 2.05f, 0}, {0, 0, -35}));
    b.append(box({1.5f, 0.1f, 2.62f}, kSnow), trs({-0.6f, 2.16f, 0}, {0, 0, 35}));
    b.append(box({1.5f, 0.1f, 2.62f}, kSnow), trs({0.6f, 2.16f, 0}, {0, 0, -35}));
    b.append(box({0.6f, 1.0f, 0.05f}, kWoodDark), trs({-0.6f, 0.5f, 1.11f}));
    b.append(box({0.6f, 0.5f, 0.05f}, window), trs({0.55f, 1.0f, 1.11f}));
    b.append(box({0.3f, 0.8f, 0.3f}, kRockDark), trs({0.8f, 2.3f, -0.5f}));
    return b.take();
}

MeshData liftPylon() {
    MeshBuilder b;
    const Color steel{0.46f, 0.50f, 0.56f}, chair{0.95f, 0.55f, 0.10f};
    b.append(box({0.28f, 6.0f, 0.28f}, steel), trs({0, 3.0f, 0}));
    b.append(box({2.6f, 0.18f, 0.22f}, steel), trs({0, 5.9f, 0}));
    for (float x : {-1.2f, 1.2f}) {
        b.append(box({0.05f, 1.3f, 0.05f}, kRubber), trs({x, 5.2f, 0}));
        b.append(box({0.7f, 0.12f, 0.5f}, chair), trs({x, 4.55f, 0.1f}));
        b.append(box({0.7f, 0.5f, 0.08f}, chair), trs({x, 4.8f, -0.14f}));
    }
    return b.take();
}

MeshData spectators() {
    // Two onlookers in bright jackets, one waving.
    MeshBuilder b;
    const Color jackets[] = {{0.90f, 0.22f, 0.26f}, {0.18f, 0.55f, 0.95f}};
    for (int i = 0; i < 2; ++i) {
        float x = i == 0 ? -0.35f : 0.4f;
        b.append(box({0.42f, 0.7f, 0.3f}, jackets[i]), trs({x, 0.75f, 0}));
        b.append(box({0.36f, 0.42f, 0.26f}, kRubber), trs({x, 0.21f, 0}));
        b.append(icosphere(0.17f, 1, {0.95f, 0.80f, 0.66f}), trs({x, 1.27f, 0}));
        b.append(box({0.36f, 0.1f, 0.36f}, jackets[1 - i]), trs({x, 1.42f, 0}));
    }
    b.append(box({0.1f, 0.5f, 0.1f}, jackets[1]), trs({0.68f, 1.22f, 0}, {0, 0, -30}));
    return b.take();
}

MeshData banner() {
    MeshBuilder b;
    b.append(box({0.1f, 2.4f, 0.1f}, kWhite), trs({-1.3f, 1.2f, 0}));
    b.append(box({0.1f, 2.4f, 0.1f}, kWhite), trs({1.3f, 1.2f, 0}));
    b.append(box({2.5f, 0.7f, 0.04f}, kRed), trs({0, 1.95f, 0}));
    b.append(box({2.5f, 0.14f, 0.05f}, kGold), trs({0, 1.95f, 0}));
    return b.take();
}

MeshData snowDrift() {
    MeshData m = icosphere(1.0f, 1, kSnow);
    jitter(m, 0.12f, 4242);
    transformMesh(m, trs({0, 0.05f, 0}, {0, 20, 0}, {1.6f, 0.35f, 1.0f}));
    flattenBelowGround(m);
    paintFaces(m, [](const Vec3&, const Vec3& n, Color) { return mix(kSnow, kSnowShade, glm::clamp(1.0f - n.y, 0.0f, 1.0f)); });
    return m;
}

MeshData skiTracks() {
    // Two grooves left by an earlier skier, curving gently: flat on the snow.
    MeshBuilder b;
    const Color groove = mix(kSnow, kSnowShade, 0.75f);
    for (int i = 0; i < 6; ++i) {
        float z = -static_cast<float>(i) * 1.5f;
        float x = 0.5f * std::sin(static_cast<float>(i) * 0.6f);
        for (float side : {-0.14f, 0.14f}) b.append(box({0.07f, 0.01f, 1.56f}, groove), trs({x + side, 0.012f, z}, {0, 18.0f * std::cos(static_cast<float>(i) * 0.6f), 0}));
    }
    return b.take();
}

constexpr std::array<std::string_view, 32> kNames = {
    "tree1_a", "tree1_b", "tree1_c", "tree1_rare", "tree2_a",   "tree2_b",       "tree2_c",        "tree2_rare",
    "bush_a",  "bush_b",  "rock1",   "rock2",      "rock3big",  "rockcircle",    "fence",          "fence_double",
    "flag_red", "flag_blue", "coin", "fake_coin",  "snowcat",   "skier_enemy",   "yeti",           "ground_segment",
    "wall_segment", "snow_pile", "shield_bubble", "magnet", "letter_tile", "buddy_pickup", "tree1_low", "tree2_low"};

}  // namespace

std::span<const std::string_view> courseMeshNames() { return kNames; }

std::span<const LookSwatch> courseLookSwatches() {
    auto sw = [](std::string_view name, Color c) { return LookSwatch{name, c.r, c.g, c.b}; };
    static const LookSwatch swatches[] = {
        sw("snow", kSnow),           sw("snowShade", kSnowShade), sw("flagRed", kRed),   sw("flagBlue", kBlue),
        sw("coinFace", kGold),       sw("coinRim", kGoldDeep),    sw("outline", kOutline), sw("fir", kFir),
        sw("rock", kRock),           sw("fence", kWoodDark),
    };
    return swatches;
}

bool isCourseMeshName(std::string_view name) {
    for (std::string_view n : kNames)
        if (n == name) return true;
    return false;
}

void registerCourseMeshes() {
    auto& lib = engine::MeshLibrary::get();
    auto add = [&](std::string_view name, MeshData m) { return lib.add(std::string(name), std::move(m)); };
    // A mesh and its far stand-in, registered as "<name>.far".
    auto addWithFar = [&](std::string_view name, MeshData near, MeshData far) {
        engine::MeshId id = add(name, std::move(near));
        setFarMesh(id, add(std::string(name) + ".far", std::move(far)));
    };

    // Firs.
    const FirShape firA{3, 0.45f, 1.25f, 0.7f, 1.35f, 0.38f, 7, 0.42f, 101};
    const FirShape firB{4, 0.5f, 1.1f, 0.55f, 1.2f, 0.4f, 7, 0.46f, 202};
    const FirShape firC{2, 0.4f, 1.35f, 0.95f, 1.45f, 0.3f, 6, 0.36f, 303};
    addWithFar("tree1_a", fir(firA), fir(firA, Detail::Far));
    addWithFar("tree1_b", fir(firB), fir(firB, Detail::Far));
    addWithFar("tree1_c", fir(firC), fir(firC, Detail::Far));
    {
        MeshBuilder b;
        b.append(fir(firA));
        // Baubles around the tiers and a gold star on top.
        const Color baubles[] = {kRed, kGold, {0.2f, 0.5f, 1.0f}, {0.9f, 0.2f, 0.8f}};
        int k = 0;
        for (int tier = 0; tier < 3; ++tier) {
            float y = 0.6f + static_cast<float>(tier) * 0.84f;
            float r = (1.2f - static_cast<float>(tier) * 0.27f) * 0.8f;
            for (int i = 0; i < 4; ++i, ++k) {
                float a = static_cast<float>(i) * 2 * kPi / 4 + static_cast<float>(tier) * 0.8f;
                b.append(icosphere(0.12f, 0, baubles[k % 4]), trs({r * std::sin(a), y + 0.05f, r * std::cos(a)}));
            }
        }
        b.append(star(0.34f, 0.15f, 0.1f, kGold), trs({0, 3.45f, 0}));
        MeshBuilder far;
        far.append(fir(firA, Detail::Far));
        far.append(star(0.34f, 0.15f, 0.1f, kGold), trs({0, 3.45f, 0}));
        addWithFar("tree1_rare", b.take(), far.take());
    }
    add("tree1_low", merge({{cylinder(0.16f, 0.6f, 5, kBark)}, {cone(1.2f, 2.8f, 5, kFir), trs({0, 0.45f, 0})}}));

    // Round birches under snow.
    auto birchA = [](Color leaf, Detail d) {
        return roundTree(1.1f, {{{0, 2.0f, 0}, 0.95f, {1, 1.1f, 1}}, {{0.35f, 2.75f, 0.1f}, 0.6f, {1, 1, 1}}}, leaf, 401, d);
    };
    auto birchB = [](Detail d) { return roundTree(1.4f, {{{0, 2.5f, 0}, 0.8f, {0.9f, 1.5f, 0.9f}}}, kLeaf, 502, d); };
    auto birchC = [](Detail d) {
        return roundTree(0.9f,
                         {{{-0.45f, 1.7f, 0}, 0.7f, {1, 1, 1}},
                          {{0.5f, 1.8f, 0.1f}, 0.65f, {1, 1, 1}},
                          {{0, 2.4f, -0.1f}, 0.7f, {1, 1, 1}}},
                         kLeaf, 603, d);
    };
    addWithFar("tree2_a", birchA(kLeaf, Detail::Near), birchA(kLeaf, Detail::Far));
    addWithFar("tree2_b", birchB(Detail::Near), birchB(Detail::Far));
    addWithFar("tree2_c", birchC(Detail::Near), birchC(Detail::Far));
    {
        // The rare one glows gold with red berries.
        const Color gold{1.0f, 0.62f, 0.08f};
        MeshBuilder b;
        b.append(birchA(gold, Detail::Near));
        for (int i = 0; i < 7; ++i) {
            float a = static_cast<float>(i) * 2.4f;
            float y = 1.7f + 0.13f * static_cast<float>(i % 5);
            b.append(icosphere(0.1f, 0, kRed), trs({0.95f * std::sin(a), y, 0.95f * std::cos(a)}));
        }
        addWithFar("tree2_rare", b.take(), birchA(gold, Detail::Far));
    }
    add("tree2_low", merge({{cylinder(0.13f, 1.6f, 5, kBirch)}, {icosphere(0.95f, 0, kLeaf), trs({0, 2.1f, 0})}}));

    // Bushes are small and low: one mesh serves near and far.
    add("bush_a", bush({{{0, 0.3f, 0}, 0.5f, {1.2f, 0.85f, 1.1f}}, {{0.45f, 0.2f, 0.1f}, 0.35f, {1, 0.9f, 1}}}, 701));
    add("bush_b", bush({{{-0.35f, 0.25f, 0}, 0.42f, {1, 0.9f, 1}},
                        {{0.3f, 0.3f, -0.1f}, 0.48f, {1, 1, 1}},
                        {{0.05f, 0.2f, 0.35f}, 0.34f, {1, 0.9f, 1}}},
                       802));

    addWithFar("rock1", rockShape(0.62f, {1.15f, 0.9f, 1.0f}, 901),
               rockShape(0.62f, {1.15f, 0.9f, 1.0f}, 901, kRock, 0.62f, 0));
    {
        MeshBuilder b;
        b.append(rockShape(0.45f, {0.9f, 1.6f, 0.85f}, 1001, kRockDark));
        b.append(rockShape(0.3f, {1.2f, 0.8f, 1.0f}, 1002, kRock, 0.62f, 0), trs({0.5f, 0, 0.2f}));
        MeshBuilder far;
        far.append(rockShape(0.45f, {0.9f, 1.6f, 0.85f}, 1001, kRockDark, 0.62f, 0));
        far.append(rockShape(0.3f, {1.2f, 0.8f, 1.0f}, 1002, kRock, 0.62f, 0), trs({0.5f, 0, 0.2f}));
        addWithFar("rock2", b.take(), far.take());
    }
    addWithFar("rock3big", rockShape(1.3f, {1.1f, 0.75f, 0.95f}, 1101, kRockDark, 0.5f),
               rockShape(1.3f, {1.1f, 0.75f, 0.95f}, 1101, kRockDark, 0.5f, 0));
    {
        MeshBuilder b;
        // A ring of big stones shoulder to shoulder round a heap of rubble: one solid
        // obstacle as wide as its collider, with no gap that looks like a way through.
        b.append(rockShape(0.75f, {1.45f, 0.55f, 1.45f}, 1200, kRock, 0.5f, 0));
        for (int i = 0; i < 10; ++i) {
            float a = static_cast<float>(i) * 2 * kPi / 10;
            float s = 0.85f + 0.3f * hashNoise(1201, i);
            b.append(rockShape(0.42f * s, {1.1f, 1.15f, 1.0f}, 1210 + static_cast<uint32_t>(i), i % 2 ? kRock : kRockDark,
                               0.55f, 0),
                     trs({1.18f * std::sin(a), 0, 1.18f * std::cos(a)}));
        }
        add("rockcircle", b.take());
    }

    addWithFar("fence", fenceRun(1), fenceRun(1, Detail::Far));
    addWithFar("fence_double", fenceRun(2), fenceRun(2, Detail::Far));
    addWithFar("flag_red", slalomGate(kRed, GateShape::Square), slalomGate(kRed, GateShape::Square, Detail::Far));
    addWithFar("flag_blue", slalomGate(kBlue, GateShape::Pennant), slalomGate(kBlue, GateShape::Pennant, Detail::Far));

    addWithFar("coin", coinMesh(kGold, kGoldDeep, 0.4f), farCoin(kGold, kGoldDeep, 0.4f));
    addWithFar("fake_coin", fakeCoinMesh(kGold, kGoldDeep, 0.4f), fakeCoinMesh(kGold, kGoldDeep, 0.4f, Detail::Far));

    add("snowcat", snowcat());
    add("skier_enemy", skierEnemy());
    add("yeti", yeti());

    add("scenery_cabin", cabin());
    add("scenery_pylon", liftPylon());
    add("scenery_spectators", spectators());
    add("scenery_banner", banner());
    add("scenery_drift", snowDrift());
    add("scenery_tracks", skiTracks());

    addWithFar("ground_segment", groundSegment(), groundSegment(Detail::Far));
    addWithFar("wall_segment", wallSegment(), wallSegment(Detail::Far));
    {
        auto pile = [](int subdivisions) {
            MeshData m = icosphere(0.8f, subdivisions, kSnow);
            jitter(m, 0.1f, 1301);
            transformMesh(m, trs({0, 0.05f, 0}, {0, 0, 0}, {1.2f, 0.55f, 1.0f}));
            flattenBelowGround(m);
            paintFaces(m, [](const Vec3&, const Vec3& n, Color) {
                return mix(kSnowShade, kSnow, glm::clamp(n.y + 0.3f, 0.0f, 1.0f));
            });
            return m;
        };
        addWithFar("snow_pile", pile(1), pile(0));
    }
    add("shield_bubble", merge({{icosphere(1.0f, 2, Color{0.55f, 0.85f, 1.0f, 0.35f}), trs({0, 1.0f, 0})}}));
    add("magnet", magnet());
    {
        // A cream face in a wooden frame; the letter goes on the face (z = +0.05, either side).
        MeshBuilder b;
        const Color frame{0.72f, 0.45f, 0.2f};
        b.append(box({0.72f, 0.72f, 0.1f}, Color{1.0f, 0.95f, 0.8f}), trs({0, 0.43f, 0}));
        b.append(box({0.86f, 0.07f, 0.14f}, frame), trs({0, 0.035f, 0}));
        b.append(box({0.86f, 0.07f, 0.14f}, frame), trs({0, 0.825f, 0}));
        b.append(box({0.07f, 0.72f, 0.14f}, frame), trs({-0.395f, 0.43f, 0}));
        b.append(box({0.07f, 0.72f, 0.14f}, frame), trs({0.395f, 0.43f, 0}));
        MeshData tile = b.take();
        flattenBelowGround(tile);
        add("letter_tile", std::move(tile));
    }
    add("buddy_pickup", giftBox());

    // Hazards carry a dark rim (near and far alike), so they read against the snow by
    // lightness, not by hue. Fences and gates are open shapes: their hull would fill the gaps.
    for (std::string_view name : {"tree1_a", "tree1_b", "tree1_c", "tree1_rare", "tree1_low", "tree2_a", "tree2_b",
                                  "tree2_c", "tree2_rare", "tree2_low", "bush_a", "bush_b", "rock1", "rock2",
                                  "rock3big", "snowcat", "yeti"}) {
        const engine::MeshId id = lib.find(name);
        if (id < 0) continue;
        const engine::MeshId far = farMesh(id);
        auto rimmed = [&lib](engine::MeshId mesh) { return withOutline(*lib.data(mesh)); };
        lib.add(std::string(name), rimmed(id));
        if (far >= 0 && far != id) lib.add(lib.name(far), rimmed(far));
    }

    // Round, solid things throw the shadow of their hull: on the ground it looks the same,
    // and it fills once instead of once per overlapping face; far off, of a hull of ten
    // corners. Open shapes (fences, gates, the rock circle, vehicles, figures) keep their
    // own outline.
    for (std::string_view name : {"tree1_a", "tree1_b", "tree1_c", "tree1_rare", "tree1_low", "tree2_a", "tree2_b",
                                  "tree2_c", "tree2_rare", "tree2_low", "bush_a", "bush_b", "rock1", "rock2",
                                  "rock3big", "coin", "fake_coin", "snow_pile"}) {
        const engine::MeshId id = lib.find(name);
        MeshData hull = convexHull(*lib.data(farMesh(id)));
        if (hull.indices.empty()) continue;
        MeshData coarse = coarseHull(hull, 10);
        setShadowMesh(id, add(std::string(name) + ".shadow", std::move(hull)));
        if (!coarse.indices.empty()) setFarShadowMesh(id, add(std::string(name) + ".shadow.far", std::move(coarse)));
    }
}

}  // namespace slopes
