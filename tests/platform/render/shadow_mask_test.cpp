#include "platform/render/shadow_mask.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/world.h"
#include "platform/render/procedural.h"
#include "platform/render/render_queue.h"
#include "course/course_meshes.h"

namespace render {
namespace {

using engine::GameObject;
using engine::MeshRenderer;

// A camera high above the origin looking down the slope, and casters standing on y = 0.
class ShadowMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& lib = engine::MeshLibrary::get();
        MeshData cube = box({1, 1, 1}, Color{1, 1, 1});
        transformMesh(cube, glm::translate(Mat4(1), Vec3(0, 0.5f, 0)));
        cube_ = lib.add("sm_cube", cube);
        // Two posts 2 m apart and nothing between them, four texels across.
        const float side = 4 * ShadowMaskSettings{}.texelSize;
        MeshData post = box({side, 1, side}, Color{1, 1, 1});
        posts_ = lib.add("sm_posts", merge({{post, glm::translate(Mat4(1), Vec3(-1, 0.5f, 0))},
                                            {post, glm::translate(Mat4(1), Vec3(1, 0.5f, 0))}}));
        viewProjection_ = glm::perspective(glm::radians(60.0f), 1.0f, 0.5f, 200.0f) *
                          glm::lookAt(eye_, Vec3(0, 0, 5), Vec3(0, 1, 0));
    }
    void add(engine::MeshId mesh, Vec3 at) {
        GameObject* o = world_.createObject("o");
        o->transform().setPosition(at);
        o->addComponent<MeshRenderer>()->mesh = mesh;
    }
    const ShadowMask& cast(Vec3 light, float fadeStart = 0, float fadeEnd = 0) {
        ShadowCulling c;
        c.projected = true;
        c.lightDirection = glm::normalize(light);
        c.maxDistance = 100;
        queue_.build(world_, viewProjection_, eye_, &c);
        ShadowMaskSettings s;
        s.lightDirection = light;
        s.fadeStart = fadeStart;
        s.fadeEnd = fadeEnd;
        mask_.build(queue_, eye_, s);
        return mask_;
    }

    engine::World world_;
    RenderQueue queue_;
    ShadowMask mask_;
    engine::MeshId cube_ = -1, posts_ = -1;
    Vec3 eye_{0, 20, -10};
    Mat4 viewProjection_{1};
};

TEST_F(ShadowMaskTest, CastsAConvexCasterAlongTheLightWithSoftEdges) {
    // Edges a quarter of a texel off the grid, so the texels across them are part covered.
    const float t = ShadowMaskSettings{}.texelSize;
    ASSERT_NEAR(std::remainder(0.5f, t), 0, 1e-6f) << "the cube's sides should fall on texel edges";
    const float x0 = t / 4;
    add(cube_, {x0, 0, 5});
    const ShadowMask& m = cast({0, -1, 0});
    ASSERT_FALSE(m.empty());
    EXPECT_FLOAT_EQ(m.texelSize(), t);
    EXPECT_NEAR(std::remainder(m.origin().x, t), 0, 1e-4f);  // on the world grid: no crawling edges
    EXPECT_FLOAT_EQ(m.at(x0, 5), 1);
    EXPECT_FLOAT_EQ(m.at(x0 + 0.7f, 5), 0);
    EXPECT_FLOAT_EQ(m.at(x0, 5.7f), 0);
    // The right edge crosses its texel a quarter of the way along.
    EXPECT_NEAR(m.at(x0 + 0.5f - t / 8, 5), 0.25f, 0.01f);
    // Every texel round the patch is empty, so sampling past it finds no shadow.
    for (int c = 0; c < m.width(); ++c) {
        EXPECT_EQ(m.texels()[static_cast<size_t>(c)], 0);
        EXPECT_EQ(m.texels()[static_cast<size_t>((m.height() - 1) * m.width() + c)], 0);
    }

    // A light falling at 45 degrees towards +x throws the top of the cube a metre over.
    const ShadowMask& slanted = cast({1, -1, 0});
    EXPECT_FLOAT_EQ(slanted.at(x0 + 1.2f, 5), 1);
    EXPECT_FLOAT_EQ(slanted.at(x0 - 0.7f, 5), 0);
}

TEST_F(ShadowMaskTest, OpenShapesKeepTheirGaps) {
    EXPECT_TRUE(isConvex(*engine::MeshLibrary::get().data(cube_)));
    EXPECT_FALSE(isConvex(*engine::MeshLibrary::get().data(posts_)));
    add(posts_, {0, 0, 5});
    const ShadowMask& m = cast({0, -1, 0});
    // Each post's top is two triangles: their shares add up along the diagonal they share,
    // with no light seam.
    const float inside = 2 * ShadowMaskSettings{}.texelSize - 0.005f;
    for (float x = -inside; x <= inside; x += 0.01f)
        for (float z = -inside; z <= inside; z += 0.01f) ASSERT_FLOAT_EQ(m.at(x - 1, z + 5), 1) << x << "," << z;
    EXPECT_FLOAT_EQ(m.at(1, 5), 1);
    EXPECT_FLOAT_EQ(m.at(0, 5), 0);  // a hull round both posts would shade this
}

TEST_F(ShadowMaskTest, OverlappingShadowsTakeTheDarkerAndFadeWithDistance) {
    // Half-way through the fade, each shadow is half strength; where two overlap it stays half.
    add(cube_, {0, 0, 5});
    add(cube_, {0.5f, 0, 5});
    const float d = glm::length(Vec3(0.25f, 0, 5) - eye_);
    const ShadowMask& m = cast({0, -1, 0}, d - 10, d + 10);
    EXPECT_NEAR(m.at(0.25f, 5), 0.5f, 0.02f);
    EXPECT_NEAR(m.at(-0.3f, 5), 0.5f, 0.02f);
    // Past the fade's end, nothing is cast at all.
    EXPECT_TRUE(cast({0, -1, 0}, d - 20, d - 10).empty());
}

TEST_F(ShadowMaskTest, APatchTooBigForItsTexelsGetsCoarserTexels) {
    add(cube_, {-8, 0, 5});
    add(cube_, {8, 0, 5});
    ShadowCulling c;
    c.projected = true;
    c.lightDirection = Vec3(0, -1, 0);
    c.maxDistance = 100;
    queue_.build(world_, viewProjection_, eye_, &c);
    ShadowMaskSettings s;
    s.maxTexels = 64;
    mask_.build(queue_, eye_, s);
    EXPECT_LE(mask_.width(), 64);
    EXPECT_GE(mask_.texelSize(), 17.0f / 64);
    EXPECT_FLOAT_EQ(mask_.at(-8, 5), 1);
    EXPECT_FLOAT_EQ(mask_.at(8, 5), 1);
    EXPECT_FLOAT_EQ(mask_.at(0, 5), 0);
}

// Only the marked tiles are shaded on screen: each texel with shadow, and every texel
// that filtering blends it into, must lie in one.
void expectTilesCoverTheShadow(const ShadowMask& m) {
    ASSERT_EQ(m.tiles().size(), static_cast<size_t>(m.tileColumns() * m.tileRows()));
    int marked = 0;
    for (uint8_t t : m.tiles()) marked += t;
    int shaded = 0;
    for (int r = 0; r < m.height(); ++r)
        for (int c = 0; c < m.width(); ++c) {
            if (!m.texels()[static_cast<size_t>(r * m.width() + c)]) continue;
            ++shaded;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int rr = std::clamp(r + dr, 0, m.height() - 1), cc = std::clamp(c + dc, 0, m.width() - 1);
                    ASSERT_TRUE(m.tiles()[static_cast<size_t>((rr / ShadowMask::kTile) * m.tileColumns() +
                                                              cc / ShadowMask::kTile)])
                        << "texel " << cc << "," << rr;
                }
        }
    EXPECT_GT(shaded, 0);
    EXPECT_LT(marked, m.tileColumns() * m.tileRows());  // open snow between the shadows stays unmarked
}

TEST_F(ShadowMaskTest, TheShadedTilesHoldEveryShadow) {
    add(cube_, {0.0125f, 0, 5});
    add(posts_, {4, 0, 9});
    add(cube_, {-3, 0, 2});
    slopes::registerCourseMeshes();
    for (const char* name : {"tree1_a", "tree2_b", "rock1", "fence"}) {
        GameObject* o = world_.createObject(name);
        o->transform().setPosition({-2.5f, 0, 6});
        o->transform().setRotation(engine::angleAxis(27, {1, 0, 0}));
        o->addComponent<MeshRenderer>()->mesh = engine::MeshLibrary::get().find(name);
    }
    for (Vec3 light : {Vec3(0, -1, 0), Vec3(1, -1, 0), Vec3(-0.35f, -0.85f, -0.4f)}) {
        SCOPED_TRACE(light.x);
        expectTilesCoverTheShadow(cast(light));
    }
}

// Round parts cast from a few of their corners: the shadow must keep its size and outline
// to within a texel, whole and as a part of a figure.
TEST_F(ShadowMaskTest, RoundPartsCastTheirWholeShadowFromAFewCorners) {
    const float radius = 0.5f, t = ShadowMaskSettings{}.texelSize;
    MeshData ball = icosphere(radius, 3, Color{1, 1, 1});  // 642 corners
    transformMesh(ball, glm::translate(Mat4(1), Vec3(0, radius, 0)));
    MeshData pair = merge({{ball, glm::translate(Mat4(1), Vec3(-1, 0, 0))}, {ball, glm::translate(Mat4(1), Vec3(1, 0, 0))}});
    auto& lib = engine::MeshLibrary::get();
    struct Case {
        const char* name;
        engine::MeshId mesh;
        std::vector<float> centres;  // along x, at z = 5
    };
    const Case cases[] = {{"a ball", lib.add("sm_ball", ball), {0}},
                          {"two balls as one figure", lib.add("sm_ball_pair", pair), {-1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = world_.createObject(c.name);
        o->transform().setPosition({0, 0, 5});
        o->addComponent<MeshRenderer>()->mesh = c.mesh;
        const ShadowMask& m = cast({0, -1, 0});
        o->setActive(false);  // the next case casts alone
        ASSERT_FALSE(m.empty());
        double covered = 0;
        for (uint8_t v : m.texels()) covered += v / 255.0;
        const double disc = 3.14159265 * radius * radius / (t * t);
        EXPECT_NEAR(covered, disc * static_cast<double>(c.centres.size()), 0.03 * disc);
        for (float x : c.centres)
            for (int k = 0; k < 16; ++k) {
                const float a = 6.2831853f * static_cast<float>(k) / 16;
                const Vec2 dir(std::cos(a), std::sin(a));
                EXPECT_FLOAT_EQ(m.at(x + dir.x * (radius - 2 * t), 5 + dir.y * (radius - 2 * t)), 1) << k;
                EXPECT_FLOAT_EQ(m.at(x + dir.x * (radius + 1.5f * t), 5 + dir.y * (radius + 1.5f * t)), 0) << k;
            }
    }
}

// A flat piece with notches casts face by face, its triangles joined into convex faces: the
// notches must stay open and the rest whole, as when each triangle cast on its own.
TEST_F(ShadowMaskTest, AToothedPlateCastsItsOutlineWithTheNotchesOpen) {
    std::vector<Vec2> star;
    const int teeth = 9;
    for (int i = 0; i < 2 * teeth; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / (2 * teeth), r = i % 2 ? 0.7f : 1.6f;
        star.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    // Lying flat, 5 cm thick, a metre up: straight down, its shadow is the star itself.
    MeshData plate = extrude(star, 0.05f, Color{1, 1, 1});
    transformMesh(plate, glm::translate(Mat4(1), Vec3(0, 1, 0)) * glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(1, 0, 0)));
    GameObject* o = world_.createObject("plate");
    o->transform().setPosition({0, 0, 5});
    o->addComponent<MeshRenderer>()->mesh = engine::MeshLibrary::get().add("sm_toothed_plate", plate);
    const ShadowMask& m = cast({0, -1, 0});
    ASSERT_FALSE(m.empty());
    // The star as it lies in x, z after the turn (y becomes -z), and how far a point is
    // inside it (negative outside).
    auto depth = [&](Vec2 p) {
        bool inside = false;
        float nearest = 1e9f;
        for (size_t i = 0, j = star.size() - 1; i < star.size(); j = i++) {
            const Vec2 a(star[i].x, 5 - star[i].y), b(star[j].x, 5 - star[j].y);
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            const Vec2 ab = b - a;
            const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            nearest = std::min(nearest, glm::length(p - (a + ab * t)));
        }
        return inside ? nearest : -nearest;
    };
    const float t = m.texelSize();
    int whole = 0, open = 0;
    for (float z = 3.2f; z < 6.8f; z += t)
        for (float x = -1.8f; x < 1.8f; x += t) {
            const float d = depth({x, z});
            if (d > 1.5f * t) {
                ASSERT_FLOAT_EQ(m.at(x, z), 1) << x << "," << z;
                ++whole;
            } else if (d < -1.5f * t) {
                ASSERT_FLOAT_EQ(m.at(x, z), 0) << x << "," << z;
                ++open;
            }
        }
    EXPECT_GT(whole, 500);
    EXPECT_GT(open, 500);
}

TEST_F(ShadowMaskTest, NoCastersNoMask) { EXPECT_TRUE(cast({0, -1, 0}).empty()); }

// The shade mesh must cover every marked tile once and nothing else, and stay watertight:
// no corner may sit inside another triangle's side, where the rasterizer would leave a
// pixel out or shade it twice.
TEST(ShadeMesh, CoversEachMarkedTileOnceWithoutTJunctions) {
    struct Case {
        const char* name;
        int columns, rows;
        std::vector<uint8_t> tiles;
    };
    std::vector<Case> cases = {{"nothing", 3, 2, std::vector<uint8_t>(6, 0)},
                               {"one tile", 1, 1, {1}},
                               {"a full block", 4, 3, std::vector<uint8_t>(12, 1)},
                               {"steps", 4, 4, {1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1}},
                               {"a ring", 4, 4, {1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1}},
                               {"a cross of runs", 5, 3, {0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0}}};
    // Blobs as shadows make them, and noise.
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int k = 0; k < 40; ++k) {
        Case c{"random", 3 + static_cast<int>(next() % 14), 3 + static_cast<int>(next() % 14), {}};
        const float cx = static_cast<float>(next() % 100) / 100.0f * static_cast<float>(c.columns);
        const float cy = static_cast<float>(next() % 100) / 100.0f * static_cast<float>(c.rows);
        const float radius = 1.0f + static_cast<float>(next() % 600) / 100.0f;
        const bool noisy = k % 3 == 0;
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < c.columns; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
                c.tiles.push_back(noisy ? next() % 2 : dx * dx + dy * dy < radius * radius);
            }
        cases.push_back(std::move(c));
    }
    ShadeMesh mesh;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.columns * 100 + c.rows);
        mesh.build(c.tiles, c.columns, c.rows);
        const auto& v = mesh.corners();
        const auto& idx = mesh.indices();
        ASSERT_EQ(idx.size() % 3, 0u);
        for (uint32_t i : idx) ASSERT_LT(i, v.size());
        const int markedTiles = static_cast<int>(std::count(c.tiles.begin(), c.tiles.end(), 1));
        EXPECT_LE(static_cast<int>(idx.size() / 3), 2 * markedTiles);  // never more than a quad a tile
        // Every corner at a whole or half tile, so these sums are exact.
        auto cross = [](Vec2 o, Vec2 a, Vec2 b) {
            return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
        };
        for (size_t t = 0; t < idx.size(); t += 3) {
            ASSERT_NE(cross(v[idx[t]], v[idx[t + 1]], v[idx[t + 2]]), 0.0) << "a triangle without area";
            for (int e = 0; e < 3; ++e) {
                const Vec2 a = v[idx[t + static_cast<size_t>(e)]], b = v[idx[t + static_cast<size_t>((e + 1) % 3)]];
                for (const Vec2& p : v) {
                    if (p == a || p == b || cross(a, b, p) != 0) continue;
                    const double along = static_cast<double>(p.x - a.x) * (b.x - a.x) + static_cast<double>(p.y - a.y) * (b.y - a.y);
                    const double length = static_cast<double>(b.x - a.x) * (b.x - a.x) + static_cast<double>(b.y - a.y) * (b.y - a.y);
                    EXPECT_FALSE(along > 0 && along < length) << "corner " << p.x << "," << p.y << " inside the side "
                                                              << a.x << "," << a.y << " - " << b.x << "," << b.y;
                }
            }
        }
        // Points spread over each tile, off every side and diagonal, each inside exactly one
        // triangle in a marked tile and in none elsewhere.
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < c.columns; ++x)
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const Vec2 p(static_cast<float>(x) + (static_cast<float>(sx) + 0.37f) / 4.0f,
                                     static_cast<float>(y) + (static_cast<float>(sy) + 0.71f) / 4.0f);
                        int inside = 0;
                        for (size_t t = 0; t < idx.size(); t += 3) {
                            const double d0 = cross(v[idx[t]], v[idx[t + 1]], p), d1 = cross(v[idx[t + 1]], v[idx[t + 2]], p),
                                         d2 = cross(v[idx[t + 2]], v[idx[t]], p);
                            inside += (d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0);
                        }
                        ASSERT_EQ(inside, c.tiles[static_cast<size_t>(y * c.columns + x)] ? 1 : 0)
                            << "tile " << x << "," << y << " at " << p.x << "," << p.y;
                    }
    }
    // A round shadow's tiles take far fewer triangles than a quad each.
    std::vector<uint8_t> disc;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) disc.push_back((x - 7.5f) * (x - 7.5f) + (y - 7.5f) * (y - 7.5f) < 56);
    mesh.build(disc, 16, 16);
    EXPECT_LT(mesh.indices().size() / 3, static_cast<size_t>(std::count(disc.begin(), disc.end(), 1)) / 2);
}

TEST(ConvexHull2D, KeepsTheCornersCounterClockwise) {
    struct Case {
        std::string name;
        std::vector<Vec2> points;
        size_t corners;
    };
    const Case cases[] = {
        {"square with inner, edge and repeated points",
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}, {1, 0}, {2, 1}, {0, 0}, {2, 2}},
         4},
        {"triangle", {{0, 0}, {3, 0}, {0, 3}}, 3},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}}, 2},
        {"one point twice", {{1, 1}, {1, 1}}, 1},
    };
    for (const Case& c : cases) {
        std::vector<Vec2> p = c.points;
        convexHull2D(p);
        EXPECT_EQ(p.size(), c.corners) << c.name;
        if (p.size() < 3) continue;
        for (size_t i = 0; i < p.size(); ++i) {
            Vec2 a = p[i], b = p[(i + 1) % p.size()], o = p[(i + 2) % p.size()];
            EXPECT_GT((b.x - a.x) * (o.y - a.y) - (b.y - a.y) * (o.x - a.x), 0) << c.name;
        }
    }
}

}  // namespace
}  // namespace render
