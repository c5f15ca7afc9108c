// The menus' backdrop through a real GL ES 3.0 context, offscreen (skipped without one):
// the scene drawn once under a cover and shown from there, drawn again only when it must,
// dissolving back into the live scene, and the pause's darkening.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "course/course_meshes.h"
#include "platform/engine/draw2d.h"
#include "platform/engine/mathf.h"
#include "platform/engine/mesh.h"
#include "platform/engine/visibility.h"
#include "platform/engine/world.h"
#include "platform/render/backdrop.h"
#include "platform/render/sdl_presenter.h"

namespace render {
namespace {

using engine::Image;

constexpr int kW = 120, kH = 200;
constexpr float kDt = 1.0f / 60.0f;

// A bit of slope with sharp edges (a fir, a rock, a fence) before a camera.
struct Scene {
    engine::World world;
    engine::GameObject* tree = nullptr;
    Scene() {
        slopes::registerCourseMeshes();
        auto add = [&](const char* mesh, engine::Vec3 at) {
            engine::GameObject* o = world.createObject(mesh);
            o->transform().setPosition(at);
            o->addComponent<engine::MeshRenderer>()->mesh = engine::MeshLibrary::get().find(mesh);
            return o;
        };
        for (float z = -10.0f; z < 60.0f; z += slopes::kGroundLength) add("ground_segment", {0, 0, z});
        tree = add("tree1_a", {-1.5f, 0, 4});
        add("rock1", {1.5f, 0, 0});
        add("fence", {0, 0, 8});
        engine::GameObject* cam = world.createObject("camera");
        auto* camera = cam->addComponent<engine::Camera>();
        camera->fieldOfView = 50;
        camera->nearClip = 0.5f;
        camera->farClip = 120;
        engine::Vec3 eye{0, 6, -12};
        cam->transform().setPositionAndRotation(eye, engine::lookRotation(engine::Vec3(0, 0, 4) - eye));
        engine::Camera::setMain(camera);
    }
    ~Scene() { engine::Camera::setMain(nullptr); }
};

class BackdropTest : public ::testing::Test {
public:
    std::unique_ptr<SdlPresenter> presenter;
    std::unique_ptr<Scene> scene;
    Backdrop& backdrop = Backdrop::get();
    engine::DrawList2D overlay;

    void SetUp() override {
        backdrop.reset();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlPresenterOptions o;
        o.width = kW;
        o.height = kH;
        o.vsync = false;
        presenter = SdlPresenter::create(o);
        if (!presenter) GTEST_SKIP() << "no OpenGL ES 3.0 context offscreen (SDL_VIDEODRIVER=offscreen)";
        scene = std::make_unique<Scene>();
    }
    void TearDown() override {
        scene.reset();
        presenter.reset();
        backdrop.reset();
    }
    Renderer& renderer() { return presenter->renderer(); }
    // One frame: the world's clocks move on, then it is drawn.
    Image frame(int w = kW, int h = kH) {
        scene->world.step(kDt, kDt);
        renderer().render(scene->world, overlay, w, h);
        Image img;
        EXPECT_TRUE(renderer().readPixels(img));
        return img;
    }
    // Frames until `seconds` of unscaled time went by; the last one.
    Image frames(float seconds) {
        Image img;
        for (int i = 0; i < static_cast<int>(seconds / kDt) + 2; ++i) img = frame();
        return img;
    }
};

int differing(const Image& a, const Image& b, int tolerance = 0) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > tolerance) {
                ++n;
                break;
            }
    return n;
}

// How much neighbouring pixels differ: sharp edges make it large, a blur small.
long edges(const Image& img) {
    long sum = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 1; x < img.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * img.width + x) * 4;
            sum += std::abs(int(img.rgba[i]) - int(img.rgba[i - 4])) + std::abs(int(img.rgba[i + 1]) - int(img.rgba[i - 3]));
        }
    return sum;
}

long brightness(const Image& img) {
    long sum = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) sum += img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2];
    return sum;
}

TEST_F(BackdropTest, AMenuDrawsTheSceneOnceThenShowsItStillSoftAndDimmer) {
    const Image live = frame();
    backdrop.setCovered(true);
    // The pass is made ready in a frame of its own, drawn live; the scene goes into the
    // backdrop in the next.
    EXPECT_EQ(differing(frame(), live), 0);
    EXPECT_EQ(backdrop.captures, 0);
    const Image first = frame();
    EXPECT_EQ(backdrop.captures, 1);
    EXPECT_STREQ(backdrop.lastReason, "covered");
    // The first frame under the cover is the scene as it was: the soft picture comes in after.
    EXPECT_EQ(differing(first, live, 1), 0);
    const Image soft = frames(backdrop.fadeInSeconds);
    EXPECT_EQ(backdrop.captures, 1);
    EXPECT_LT(edges(soft) * 3, edges(live)) << "not blurred";
    EXPECT_LT(brightness(soft), brightness(live)) << "not dimmed";
    // What moves behind the menu no longer shows, and a frame costs a single draw.
    scene->tree->transform().translate({2, 0, 0});
    const Image later = frame();
    EXPECT_EQ(differing(later, soft), 0);
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    EXPECT_EQ(renderer().stats().instances, 0);
}

TEST_F(BackdropTest, DrawsTheSceneAgainOnlyWhenItMust) {
    struct Case {
        const char* reason;
        std::function<void(BackdropTest&)> change;
        int width;
    };
    const Case cases[] = {
        {"size", [](BackdropTest&) {}, kW + 20},
        {"settings", [](BackdropTest& t) { t.renderer().setShadows(false); }, kW},
        {"settings", [](BackdropTest& t) { t.renderer().setQualityLevel(1); }, kW},
        {"refresh", [](BackdropTest& t) { t.backdrop.refresh(); }, kW},
        {"context",
         [](BackdropTest& t) {
             t.renderer().contextLost();
             ASSERT_TRUE(t.renderer().initialize());
         },
         kW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        backdrop.setCovered(true);
        frames(0.1f);
        const int before = backdrop.captures;
        c.change(*this);
        frame(c.width, kH);
        EXPECT_EQ(backdrop.captures, before + 1);
        EXPECT_STREQ(backdrop.lastReason, c.reason);
        for (int i = 0; i < 3; ++i) frame(c.width, kH);
        EXPECT_EQ(backdrop.captures, before + 1) << "drawn again without a cause";
        backdrop.setCovered(false);
        frames(backdrop.fadeOutSeconds);
        renderer().setShadows(true);
        renderer().setQualityLevel(2);
    }
}

TEST_F(BackdropTest, LiftingTheCoverDissolvesIntoTheLiveScene) {
    const Image live = frame();
    backdrop.setCovered(true);
    frames(backdrop.fadeInSeconds);
    backdrop.setCovered(false);
    const Image lifting = frame();
    EXPECT_GT(differing(lifting, live, 2), kW * kH / 4) << "the soft picture went at once";
    const Image after = frames(backdrop.fadeOutSeconds);
    EXPECT_FALSE(backdrop.showing);
    EXPECT_EQ(differing(after, live), 0);
}

TEST_F(BackdropTest, ThePauseDarkensEveryPixelOfTheSceneEdgeToEdge) {
    const Image live = frame();
    backdrop.setDimmed(true);
    const Image dim = frames(backdrop.dimFadeSeconds);
    EXPECT_EQ(backdrop.captures, 0) << "the paused scene stays live";
    int off = 0;
    for (size_t i = 0; i < live.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            off += std::abs(live.rgba[i + c] * backdrop.pauseBrightness - dim.rgba[i + c]) > 2.0f;
    EXPECT_EQ(off, 0) << "some of the scene is not darkened as much as the rest";
    backdrop.setDimmed(false);
    EXPECT_EQ(differing(frames(backdrop.dimFadeSeconds), live), 0);
}

TEST_F(BackdropTest, SteadyMenuFramesAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's hook also counts the GL driver's own allocations";
#endif
    renderer().setKeepLastFrame(false);
    backdrop.setCovered(true);
    for (int i = 0; i < 30; ++i) presenter->present(scene->world, overlay);
    const long before = testsupport::allocationCount();
    for (int i = 0; i < 10; ++i) {
        scene->world.step(kDt, kDt);
        presenter->present(scene->world, overlay);
    }
    EXPECT_EQ(testsupport::allocationCount(), before);
}

}  // namespace
}  // namespace render
