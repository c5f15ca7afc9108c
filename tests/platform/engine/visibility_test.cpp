/*
 * Places unit cubes before a camera at the origin, steps the world and checks which renderers are
 * told that they came into view or left it. Watcher components write each notice to one shared
 * list, so the tests can check the order and the absence of notices as well as isVisible(). Moving
 * an object or losing the camera takes effect at the next step, while disabling a renderer is told
 * during the call itself. The last test leaves the world pass aside and checks the frustum planes
 * directly.
 */
#include "platform/engine/visibility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/mesh.h"
#include "platform/engine/world.h"

using namespace engine;

namespace {

// Shared by all watchers and kept between tests, so SetUp() clears it.
std::vector<std::string> seen;

struct Watcher : Component {
    void onBecameVisible() override { seen.push_back(gameObject().name + " visible"); }
    void onBecameInvisible() override { seen.push_back(gameObject().name + " hidden"); }
};

class VisibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::reset();
        seen.clear();
        MeshData cube;
        // Centre and half size: the cube reaches 0.5 each way. The edge cases below depend on
        // this, not on the single vertex.
        cube.bounds = Bounds{Vec3(0), Vec3(0.5f)};
        cube.vertices.push_back(MeshVertex{});
        mesh = MeshLibrary::get().add("test-cube", cube);
        GameObject* camObj = w.createObject("camera");
        camObj->transform().setPosition(Vec3(0, 0, 0));  // looking down +Z
        camera = camObj->addComponent<Camera>();
        // With an aspect of 1 the horizontal view angle equals the vertical one, so the 60 degrees
        // hold along X too.
        camera->aspect = 1;
        camera->farClip = 100;
        Camera::setMain(camera);
    }
    MeshRenderer* make(const char* name, Vec3 at) {
        GameObject* o = w.createObject(name);
        o->transform().setPosition(at);
        o->addComponent<Watcher>();
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = mesh;
        return r;
    }
    void step() { w.step(0.1f, 0.1f); }
    World& w = World::get();
    Camera* camera = nullptr;
    MeshId mesh = -1;
};

TEST_F(VisibilityTest, BecomesVisibleAndHiddenAsItCrossesTheFrustum) {
    MeshRenderer* r = make("tree", Vec3(0, 0, -10));  // behind the camera
    step();
    // A renderer starts out hidden, so one that was never in view gets no hidden notice.
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(r->isVisible());
    r->transform().setPosition(Vec3(0, 0, 10));
    step();
    EXPECT_EQ(seen, (std::vector<std::string>{"tree visible"}));
    EXPECT_TRUE(r->isVisible());
    step();
    EXPECT_EQ(seen.size(), 1u);  // only changes are told
    // Just past the edge of a 60 degree view: its nearest corner (x - 0.5 at z + 0.5) is
    // outside the half width tan(30) * 10.5 = 6.06.
    r->transform().setPosition(Vec3(6.7f, 0, 10));
    step();
    EXPECT_EQ(seen.back(), "tree hidden");
    // Its bounds still reaching in counts as in view.
    r->transform().setPosition(Vec3(6.2f, 0, 10));
    step();
    // The near side is at 6.2 - 0.5 = 5.7, inside the half width of 6.06, although the centre is
    // outside it.
    EXPECT_EQ(seen.back(), "tree visible");
    r->transform().setPosition(Vec3(0, 0, 150));  // past the far plane
    step();
    EXPECT_EQ(seen.back(), "tree hidden");
}

TEST_F(VisibilityTest, DisablingOrDeactivatingAVisibleRendererHidesItAtOnce) {
    MeshRenderer* a = make("a", Vec3(0, 0, 10));
    MeshRenderer* b = make("b", Vec3(1, 0, 10));
    MeshRenderer* c = make("c", Vec3(-1, 0, 10));
    step();
    seen.clear();
    a->setEnabled(false);
    b->gameObject().setActive(false);
    // There is no step since the two calls, so the notices were sent from inside them, in call
    // order.
    EXPECT_EQ(seen, (std::vector<std::string>{"a hidden", "b hidden"}));
    EXPECT_FALSE(a->isVisible());
    w.destroy(&c->gameObject());
    step();
    EXPECT_EQ(seen.back(), "c hidden");
    // Disabled and deactivated renderers leave the count just as the destroyed one does.
    EXPECT_EQ(w.visibility().rendererCount(), 0u);
    seen.clear();
    a->setEnabled(true);
    step();
    EXPECT_EQ(seen, (std::vector<std::string>{"a visible"}));
}

TEST_F(VisibilityTest, NoCameraNothingVisible) {
    MeshRenderer* r = make("tree", Vec3(0, 0, 10));
    step();
    ASSERT_TRUE(r->isVisible());
    camera->gameObject().setActive(false);
    step();
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(seen.back(), "tree hidden");
    camera->gameObject().setActive(true);
    // The camera is switched back on first, so that what leaves the view empty this time is its
    // destruction and not its inactive state.
    w.destroy(&camera->gameObject());
    step();
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_FALSE(r->isVisible());
}

TEST_F(VisibilityTest, RendererWithoutAMeshIsNeverVisible) {
    MeshRenderer* r = make("empty", Vec3(0, 0, 10));
    r->mesh = -1;
    step();
    EXPECT_FALSE(r->isVisible());
    EXPECT_TRUE(seen.empty());
}

TEST_F(VisibilityTest, HandlerDisablingAnotherRendererMidPass) {
    struct Hider : Component {
        MeshRenderer* other = nullptr;
        void onBecameVisible() override {
            if (other) other->setEnabled(false);
        }
    };
    MeshRenderer* a = make("a", Vec3(0, 0, 10));
    MeshRenderer* b = make("b", Vec3(1, 0, 10));
    // The handler on a runs in the middle of the visibility pass and takes b out of the renderer
    // list, so the pass must cope with the list shrinking under it.
    a->gameObject().addComponent<Hider>()->other = b;
    step();
    // b was switched off before its turn: it never became visible.
    EXPECT_EQ(seen, (std::vector<std::string>{"a visible"}));
    EXPECT_EQ(w.visibility().rendererCount(), 1u);
    ASSERT_EQ(w.visibility().renderers().size(), 1u);
    EXPECT_EQ(w.visibility().renderers()[0], a);
}

TEST(FrustumTest, PlanesOfAnOrthographicView) {
    World::reset();
    GameObject* o = World::get().createObject("cam");
    auto* cam = o->addComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->aspect = 1;
    Frustum f = Frustum::fromViewProjection(cam->viewProjection());
    EXPECT_TRUE(f.intersects(Bounds{Vec3(4.9f, 0, 10), Vec3(0)}));
    EXPECT_FALSE(f.intersects(Bounds{Vec3(5.1f, 0, 10), Vec3(0)}));
    // The half width is 5. A centre at 5.1 with a half size of 0.2 reaches back to 4.9, so it
    // counts as inside, unlike the point at 5.1 above.
    EXPECT_TRUE(f.intersects(Bounds{Vec3(5.1f, 0, 10), Vec3(0.2f)}));
    EXPECT_FALSE(f.intersects(Bounds{Vec3(0, 0, 0.1f), Vec3(0.1f)}));  // before the near plane
}

}  // namespace
