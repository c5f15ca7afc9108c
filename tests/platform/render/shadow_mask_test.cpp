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

TEST_F(ShadowMaskTest, NoCastersNoMask) { EXPECT_TRUE(cast({0, -1, 0}).empty()); }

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
