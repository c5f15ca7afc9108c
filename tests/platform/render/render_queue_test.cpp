/*
 * Fills small worlds with mesh renderers, builds the render queue from them and reads back its
 * instances and batches. A batch names a mesh, its flags and a range of the instance array, and
 * shadow casters come back as a separate batch list. The fixture supplies a world, a queue and a
 * camera at the origin; a test adds its objects before it calls build. Tests over a table of cases
 * make a new world and queue per case, so that one object decides the counts.
 */
#include "platform/render/render_queue.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

#include "alloc_counter.h"
#include "platform/engine/mathf.h"
#include "platform/engine/world.h"
#include "platform/render/lod.h"
#include "platform/render/procedural.h"

namespace render {
namespace {

using engine::GameObject;
using engine::MeshRenderer;

// gtest constructs this anew for every test, so the world and queue start empty; meshes go into
// the library behind MeshLibrary::get(), which the fixture does not own.
class RenderQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& lib = engine::MeshLibrary::get();
        cube_ = lib.add("rq_cube", box({1, 1, 1}, Color{1, 1, 1}));
        ball_ = lib.add("rq_ball", icosphere(0.5f, 1, Color{1, 1, 1}));
        // Camera at the origin looking down +Z.
        viewProjection_ = glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f) *
                          glm::lookAt(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
    }
    // Hands back the renderer so that a test can still change it before build. The mesh id is
    // stored unchecked, which lets a test pass -1 or an unknown id.
    MeshRenderer* add(engine::MeshId mesh, Vec3 at) {
        GameObject* o = world_.createObject("o");
        o->transform().setPosition(at);
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = mesh;
        return r;
    }
    // Shadows projected onto the ground by a light falling steeply, a little sideways.
    static ShadowCulling projected(float maxDistance) {
        ShadowCulling c;
        c.projected = true;
        c.lightDirection = glm::normalize(Vec3(0.3f, -1, 0.2f));
        c.maxDistance = maxDistance;
        return c;
    }
    // Without a light volume the queue gets a null culling pointer. The Vec3(0) passed along is
    // the point viewProjection_ looks from, so the two must change together.
    void build(const Mat4* lightVolume = nullptr) {
        ShadowCulling casting;
        casting.lightVolume = lightVolume;
        queue_.build(world_, viewProjection_, Vec3(0), lightVolume ? &casting : nullptr);
    }

    engine::World world_;
    RenderQueue queue_;
    engine::MeshId cube_ = -1, ball_ = -1;
    Mat4 viewProjection_{1};
};

TEST_F(RenderQueueTest, GroupsByMeshAndMaterialWithOneInstanceEach) {
    for (int i = 0; i < 10; ++i) add(cube_, {i - 5.0f, 0, 20});
    for (int i = 0; i < 4; ++i) add(ball_, {i - 2.0f, 1, 20});
    add(cube_, {0, 3, 20})->material.unlit = true;
    build();
    ASSERT_EQ(queue_.batches().size(), 3u);
    int cubes = 0, balls = 0, unlit = 0;
    for (const Batch& b : queue_.batches()) {
        // Tested before the mesh, since the unlit batch also holds cube_ and would otherwise count
        // as an eleventh cube.
        if (b.flags.unlit) unlit += static_cast<int>(b.instanceCount);
        else if (b.mesh == cube_) cubes += static_cast<int>(b.instanceCount);
        else if (b.mesh == ball_) balls += static_cast<int>(b.instanceCount);
    }
    EXPECT_EQ(cubes, 10);
    EXPECT_EQ(balls, 4);
    EXPECT_EQ(unlit, 1);
    EXPECT_EQ(queue_.instances().size(), 15u);
    // Batches cover the instance array without gaps or overlap.
    std::vector<Batch> byStart = queue_.batches();
    std::sort(byStart.begin(), byStart.end(), [](const Batch& a, const Batch& b) { return a.firstInstance < b.firstInstance; });
    uint32_t next = 0;
    for (const Batch& b : byStart) {
        EXPECT_EQ(b.firstInstance, next);
        next += b.instanceCount;
    }
    EXPECT_EQ(next, 15u);
}

TEST_F(RenderQueueTest, InstancesCarryTheWorldMatrixAndTint) {
    MeshRenderer* r = add(cube_, {1, 2, 30});
    r->transform().setLocalScale({2, 2, 2});
    r->material.tint = Color{0.25f, 0.5f, 0.75f, 1};
    build();
    ASSERT_EQ(queue_.instances().size(), 1u);
    const InstanceData& d = queue_.instances()[0];
    // The matrix is stored column by column: element 0 is the x scale and elements 12 to 14 are
    // the translation.
    EXPECT_FLOAT_EQ(d.model[0], 2);
    EXPECT_FLOAT_EQ(d.model[12], 1);
    EXPECT_FLOAT_EQ(d.model[13], 2);
    EXPECT_FLOAT_EQ(d.model[14], 30);
    EXPECT_FLOAT_EQ(d.tint[0], 0.25f);
    EXPECT_FLOAT_EQ(d.tint[2], 0.75f);
}

TEST_F(RenderQueueTest, CullsWhatTheCameraCannotSee) {
    struct Case {
        Vec3 at;
        bool visible;
    };
    // At depth 10 the 60 degree view reaches 10 * tan 30° = 5.77 to either side, so a unit cube at
    // x = 6.2, starting at 5.7, just shows. The cube at z = 0.2 has its centre before the near
    // plane at 0.3 but extends to 0.7. Depth 150 lies past the far plane at 100.
    const Case cases[] = {{{0, 0, 10}, true},    {{0, 0, -10}, false},  {{0, 0, 150}, false},
                          {{40, 0, 10}, false},  {{0, 30, 10}, false},  {{6.2f, 0, 10}, true},  // straddles the edge
                          {{0, 0, 0.2f}, true}};
    for (const Case& c : cases) {
        engine::World w;
        GameObject* o = w.createObject("o");
        o->transform().setPosition(c.at);
        o->addComponent<MeshRenderer>()->mesh = cube_;
        RenderQueue q;
        q.build(w, viewProjection_, Vec3(0), nullptr);
        EXPECT_EQ(q.instances().size(), c.visible ? 1u : 0u) << c.at.x << "," << c.at.y << "," << c.at.z;
        EXPECT_EQ(q.culledCount(), c.visible ? 0 : 1);
    }
}

TEST_F(RenderQueueTest, SkipsDisabledInactiveAndMeshless) {
    // All five sit in plain view, so only their state can keep four of them out: a disabled
    // component, an inactive object, no mesh, and an id that was not handed out here.
    add(cube_, {0, 0, 10})->setEnabled(false);
    add(cube_, {0, 0, 10})->gameObject().setActive(false);
    add(-1, {0, 0, 10});
    add(12345, {0, 0, 10});
    add(cube_, {0, 0, 10});
    build();
    EXPECT_EQ(queue_.instances().size(), 1u);
}

TEST_F(RenderQueueTest, TransparentComesLastFarthestFirst) {
    auto glass = [&](engine::MeshId mesh, float z) {
        add(mesh, {0, 0, z})->material.blend = engine::BlendMode::Transparent;
    };
    glass(ball_, 10);
    glass(ball_, 30);
    glass(cube_, 20);  // between the two balls: depth order must split their run
    glass(ball_, 35);
    add(cube_, {0, 0, 40});
    build();
    const auto& b = queue_.batches();
    ASSERT_EQ(queue_.opaqueBatchCount(), 1u);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[1].mesh, ball_);
    EXPECT_EQ(b[1].instanceCount, 2u);  // 35 and 30 share a draw
    EXPECT_EQ(b[2].mesh, cube_);
    EXPECT_EQ(b[3].mesh, ball_);
    float last = 1e9f;
    // The camera looks along +Z from the origin, so the z translation is the depth: 35, 30, 20, 10
    // up to the end of the array.
    for (size_t i = b[1].firstInstance; i < queue_.instances().size(); ++i) {
        float z = queue_.instances()[i].model[14];
        EXPECT_LT(z, last);
        last = z;
    }
}

TEST_F(RenderQueueTest, MirroredTransformsGetTheirOwnBatch) {
    add(cube_, {0, 0, 10});
    // A negative scale on one axis reverses the triangle winding, so this cube cannot share
    // face-culling state with the other although mesh and material match.
    add(cube_, {1, 0, 10})->transform().setLocalScale({-1, 1, 1});
    build();
    ASSERT_EQ(queue_.batches().size(), 2u);
    EXPECT_NE(queue_.batches()[0].flags.mirrored, queue_.batches()[1].flags.mirrored);
}

TEST_F(RenderQueueTest, ShadowCastersAreOpaqueCastingAndInsideTheLightVolume) {
    // Seen from above, the volume covers x from -20 to 20 and z from -10 to 30. The up vector is
    // +Z because the light looks straight down, parallel to Y.
    Mat4 light = glm::ortho(-20.0f, 20.0f, -20.0f, 20.0f, 0.0f, 100.0f) *
                 glm::lookAt(Vec3(0, 50, 10), Vec3(0, 0, 10), Vec3(0, 0, 1));
    add(cube_, {0, 0, 10});                                        // casts, visible
    add(cube_, {0, 0, -5});                                        // casts into view from behind the camera
    add(cube_, {0, 0, 12})->material.castShadows = false;          // does not cast
    add(ball_, {0, 0, 14})->material.blend = engine::BlendMode::Transparent;
    add(cube_, {50, 0, 10});                                       // outside the light volume
    build(&light);
    uint32_t casters = 0;
    for (const Batch& b : queue_.shadowBatches()) {
        EXPECT_FALSE(b.flags.transparent);
        casters += b.instanceCount;
    }
    EXPECT_EQ(casters, 2u);
}

TEST_F(RenderQueueTest, SteadyStateBuildsDoNotAllocate) {
    for (int i = 0; i < 300; ++i) {
        MeshRenderer* r = add(i % 3 ? cube_ : ball_, {static_cast<float>(i % 20) - 10, 0, 5.0f + i * 0.2f});
        if (i % 7 == 0) r->material.blend = engine::BlendMode::Transparent;
    }
    Mat4 light = glm::ortho(-30.0f, 30.0f, -30.0f, 30.0f, 0.0f, 200.0f) *
                 glm::lookAt(Vec3(0, 80, 30), Vec3(0, 0, 30), Vec3(0, 0, 1));
    // These two builds let the queue's storage reach its working size. The count is read after
    // them, so an allocation repeated in later builds shows up as a difference.
    build(&light);
    build(&light);
    long before = testsupport::allocationCount();
    for (int frame = 0; frame < 10; ++frame) {
        // Objects move between frames, as on the slope.
        build(&light);
    }
    EXPECT_EQ(testsupport::allocationCount(), before);
}

TEST_F(RenderQueueTest, FarObjectsDrawTheirStandInAndShadowsAlwaysDo) {
    engine::MeshId farBall = engine::MeshLibrary::get().add("rq_ball.far", icosphere(0.5f, 0, Color{1, 1, 1}));
    setFarMesh(ball_, farBall);
    add(ball_, {0, 0, 10});
    add(ball_, {0, 0, 60});
    ShadowCulling casting = projected(80);
    // The last argument, 30, is the distance beyond which far meshes are drawn: the ball at 10
    // keeps its own mesh, the one at 60 does not. Both shadows use the far mesh and so fit one
    // batch.
    queue_.build(world_, viewProjection_, Vec3(0), &casting, 30);
    setFarMesh(ball_, -1);
    int near = 0, far = 0;
    for (const Batch& b : queue_.batches()) (b.mesh == ball_ ? near : far) += static_cast<int>(b.instanceCount);
    EXPECT_EQ(near, 1);
    EXPECT_EQ(far, 1);
    ASSERT_EQ(queue_.shadowBatches().size(), 1u);
    EXPECT_EQ(queue_.shadowBatches()[0].mesh, farBall);
    EXPECT_EQ(queue_.shadowBatches()[0].instanceCount, 2u);
}

TEST_F(RenderQueueTest, ProjectedShadowsBeyondTheirDetailDistanceUseTheCoarseStandIn) {
    auto& lib = engine::MeshLibrary::get();
    const engine::MeshId hull = lib.add("rq_ball.shadow", convexHull(*lib.data(ball_)));
    const engine::MeshId coarse = lib.add("rq_ball.shadow.far", coarseHull(*lib.data(ball_), 6));
    setShadowMesh(ball_, hull);
    setFarShadowMesh(ball_, coarse);
    add(ball_, {0, 0, 5});
    add(ball_, {0, 0, 20});
    ShadowCulling casting = projected(40);
    auto castersOf = [&](float detail) {
        casting.detailDistance = detail;
        queue_.build(world_, viewProjection_, Vec3(0), &casting);
        std::vector<std::pair<engine::MeshId, uint32_t>> out;
        for (const Batch& b : queue_.shadowBatches()) out.emplace_back(b.mesh, b.instanceCount);
        // Sorting by mesh id makes the comparison independent of batch order. The expected lists
        // name hull first, which relies on coarse, added later, having the larger id.
        std::sort(out.begin(), out.end());
        return out;
    };
    using Casters = std::vector<std::pair<engine::MeshId, uint32_t>>;
    // The ball at 5 lies within 12 and casts with the hull; the one at 20 gets the coarse mesh.
    EXPECT_EQ(castersOf(12), (Casters{{hull, 1u}, {coarse, 1u}}));
    EXPECT_EQ(castersOf(0), (Casters{{hull, 2u}}));  // 0: never coarse
    setShadowMesh(ball_, -1);
    setFarShadowMesh(ball_, -1);
}

TEST_F(RenderQueueTest, ProjectedShadowsCastFromWhereTheyCanReachTheView) {
    ShadowCulling casting;
    casting.projected = true;
    casting.lightDirection = glm::normalize(Vec3(0, -1, 1));  // shadows fall towards +Z
    casting.maxDistance = 40;
    struct Case {
        Vec3 at;
        bool casts;
    };
    // Light falls at 45 degrees, so a shadow moves along +Z as far as it drops. The cube at (0, 5,
    // -3), scaled to height 4, has its top at y = 7, whose shadow meets y = 0 at z = 4, in front
    // of the camera. From z = -20 the top at y = 2 gets only to -18.
    const Case cases[] = {
        {{0, 0, 10}, true},     // in view
        {{0, 5, -3}, true},     // behind the camera, its shadow reaches in front
        {{0, 0, -20}, false},   // behind the camera, its shadow falls away from the view
        {{0, 0, 60}, false},    // beyond the shadow distance
        {{60, 0, 10}, false},   // far off to the side
    };
    for (const Case& c : cases) {
        engine::World w;
        GameObject* o = w.createObject("o");
        o->transform().setPosition(c.at);
        o->transform().setLocalScale({1, 4, 1});
        o->addComponent<MeshRenderer>()->mesh = cube_;
        RenderQueue q;
        q.build(w, viewProjection_, Vec3(0), &casting, 0);
        EXPECT_EQ(q.shadowBatches().size(), c.casts ? 1u : 0u) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
}

TEST_F(RenderQueueTest, OnlyFlatReceiversThatCastNothingTakeTheGroundShadows) {
    auto& lib = engine::MeshLibrary::get();
    const engine::MeshId slab = lib.add("rq_slab", box({4, 0.2f, 4}, Color{1, 1, 1}));
    struct Case {
        const char* name;
        engine::MeshId mesh;
        Vec3 at;
        bool casts, receives, ground;
    };
    // Each later row breaks one condition of the first: distance (45 against 40), receiving, not
    // casting, or flatness (a height of 1 against the slab's 0.2).
    const Case cases[] = {
        {"ground within the shadow distance", slab, {0, 0, 20}, false, true, true},
        {"ground past the shadow distance", slab, {0, 0, 45}, false, true, false},
        {"ground that takes no shadows", slab, {0, 0, 20}, false, false, false},
        {"flat but casting", slab, {0, 0, 20}, true, true, false},
        {"a bank: casts nothing, but tall", cube_, {0, 0, 20}, false, true, false},
    };
    for (const Case& c : cases) {
        engine::World w;
        GameObject* o = w.createObject("o");
        o->transform().setPosition(c.at);
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = c.mesh;
        r->material.castShadows = c.casts;
        r->material.receiveShadows = c.receives;
        ShadowCulling casting = projected(40);
        RenderQueue q;
        q.build(w, viewProjection_, Vec3(0), &casting);
        ASSERT_EQ(q.batches().size(), 1u) << c.name;
        EXPECT_EQ(q.batches()[0].flags.ground, c.ground) << c.name;
        // Without projected shadows nothing is ground.
        q.build(w, viewProjection_, Vec3(0), nullptr);
        EXPECT_FALSE(q.batches()[0].flags.ground) << c.name;
    }
}

TEST(Frustum, PlanesFaceInwards) {
    Mat4 vp = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 10.0f) * glm::lookAt(Vec3(0), Vec3(0, 0, -1), Vec3(0, 1, 0));
    Frustum f = Frustum::fromMatrix(vp);
    // A plane holds its normal in xyz and its offset in w; a point is inside when dot + w is
    // positive for every plane, as for z = -5 between near 1 and far 10.
    for (const auto& p : f.planes) EXPECT_GT(glm::dot(Vec3(p), Vec3(0, 0, -5)) + p.w, 0);
    EXPECT_TRUE(f.intersects({{0, 0, -5}, {0.1f, 0.1f, 0.1f}}));
    // This box spans z from -11.5 to -10.5, wholly past the far plane at 10; the next one spans
    // -10.9 to -9.9 and still reaches in.
    EXPECT_FALSE(f.intersects({{0, 0, -11}, {0.5f, 0.5f, 0.5f}}));
    EXPECT_TRUE(f.intersects({{0, 0, -10.4f}, {0.5f, 0.5f, 0.5f}}));
}

}  // namespace
}  // namespace render
