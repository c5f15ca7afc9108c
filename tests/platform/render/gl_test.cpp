// Tests that draw through a real GL ES 3.0 context, offscreen. They skip when no context
// can be made. Golden images compare exactly; SLOPES_UPDATE_GOLDEN=1 rewrites them.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/engine/draw2d.h"
#include "platform/engine/mathf.h"
#include "platform/engine/particles.h"
#include "platform/engine/world.h"
#include "course/course_meshes.h"
#include "platform/render/procedural.h"
#include "platform/render/sdl_presenter.h"

namespace render {
namespace {

using engine::Image;
using engine::Vec2;

// Video stays up for the whole run, so the GL driver is loaded once rather than with every
// window (and its one-time setup, which it never frees, is seen once and can be told apart).
class KeepVideo : public ::testing::Environment {
public:
    void SetUp() override {
        // The final 1 overrides whatever video driver the caller has set, while the 0 on the
        // thread count below lets a value already in the environment stand. Both come before
        // SDL_InitSubSystem, since SDL reads its driver name as video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The software rasteriser's worker threads are still winding down at exit, and the
        // leak checker's stop-the-world pass has crashed on them under load. One thread
        // draws the same pixels.
        setenv("LP_NUM_THREADS", "0", 0);
        // SDL counts video and library loads, and nothing here gives these back, so closing a
        // test's window never takes the count to zero. A failure is not reported: the tests find
        // out when they get no presenter.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
    }
};
// Registered during static initialisation, before any test runs. GoogleTest owns the environment
// from here on and deletes it, so this pointer must not be freed.
const ::testing::Environment* const keepVideo = ::testing::AddGlobalTestEnvironment(new KeepVideo);

// Returns null when no context can be made, so each caller tests the pointer before using it.
// Vsync is off to keep present from waiting on a display.
std::unique_ptr<SdlPresenter> makePresenter(int w, int h) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlPresenterOptions o;
    o.width = w;
    o.height = h;
    o.vsync = false;
    return SdlPresenter::create(o);
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave only the helper, and the test would go on with a null presenter.
#define REQUIRE_GL(p)                                                                   \
    if (!(p)) GTEST_SKIP() << "no OpenGL ES 3.0 context offscreen (SDL_VIDEODRIVER=offscreen)"

bool loadPng(const std::string& path, Image& out) {
    int w = 0, h = 0, n = 0;
    // The 4 forces RGBA whatever the file holds, and n only receives the file's own channel count.
    // The copy below can therefore count on four bytes a pixel.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

// Pixels whose channels differ by more than `tolerance`.
int differingPixels(const Image& a, const Image& b, int tolerance) {
    // A count is never negative, so -1 marks sizes that cannot be compared and fails a check for
    // 0.
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    // A pixel counts once however many of its channels differ. With a tolerance of 1, 254 against
    // 255 passes and 253 against 255 counts.
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        bool differs = false;
        for (size_t k = 0; k < 4; ++k) differs = differs || std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])) > tolerance;
        n += differs;
    }
    return n;
}

// The exact form: one step in any channel, alpha included, counts the pixel.
int differingPixels(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2] ||
             a.rgba[i + 3] != b.rgba[i + 3];
    return n;
}

// Call this last in a test. Its ASSERT and SKIP macros return only from this function, so anything
// after the call would still run. A rewriting run is marked as skipped, so it cannot pass for a
// comparison.
void expectGolden(SdlPresenter& p, const std::string& name) {
    Image frame;
    ASSERT_TRUE(p.renderer().readPixels(frame));
    std::string golden = std::string(SLOPES_TEST_DIR) + "/golden/" + name + ".png";
    const char* update = std::getenv("SLOPES_UPDATE_GOLDEN");
    // Just the value 1 rewrites; any other, such as 0 or true, still compares.
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(writePng(golden, frame));
        GTEST_SKIP() << "rewrote " << golden;
    }
    Image expected;
    ASSERT_TRUE(loadPng(golden, expected)) << "missing " << golden << " (run with SLOPES_UPDATE_GOLDEN=1)";
    int diff = differingPixels(frame, expected);
    // This also catches the -1 for a golden of another size. The frame goes to the temporary
    // directory, so a failed comparison leaves the golden as it was.
    if (diff != 0) {
        std::string actual = (std::filesystem::temp_directory_path() / (name + ".actual.png")).string();
        writePng(actual, frame);
        ADD_FAILURE() << name << ": " << diff << " pixels differ from " << golden << "; this frame is in " << actual;
    }
}

// A small fixed slope: ground, a fir, a birch, a rock, a fence, a flag and coins, leaning
// back with the hill and seen from down the slope, with shadows and fog.
struct MiniSlope {
    engine::World world;
    // Borrowed: the component belongs to an object in world and goes when world does.
    engine::Camera* camera = nullptr;
    // The mesh name doubles as the object's name, which is how tests find the fir again with
    // world.find("tree1_a").
    engine::GameObject* add(const char* mesh, engine::Vec3 at, float yaw = 0) {
        engine::GameObject* o = world.createObject(mesh);
        o->transform().setPosition(at);
        // The right-hand turn applies first: yaw about the object's own upright, then the 27
        // degree lean. The other way round, a fence turned by 180 would lean forwards instead of
        // back.
        o->transform().setRotation(engine::angleAxis(27, {1, 0, 0}) * engine::angleAxis(yaw, {0, 1, 0}));
        o->addComponent<engine::MeshRenderer>()->mesh = engine::MeshLibrary::get().find(mesh);
        return o;
    }
    MiniSlope() {
        // The meshes must be registered before the lookups by name below.
        slopes::registerCourseMeshes();
        for (float z = -18.0f; z < 80.0f; z += slopes::kGroundLength) {
            engine::GameObject* g = world.createObject("ground");
            g->transform().setPosition({0, 0, z});
            auto* r = g->addComponent<engine::MeshRenderer>();
            r->mesh = engine::MeshLibrary::get().find("ground_segment");
            // With the ground out of the casters, a shadowCasters count above zero has to come
            // from the things standing on it.
            r->material.castShadows = false;
        }
        add("tree1_a", {-2.5f, 0, 2});
        add("tree2_b", {3, 0, 6});
        add("rock1", {1.5f, 0, -3});
        add("fence", {-1, 0, -6}, 180);
        add("flag_blue", {2.5f, 0, -8}, 180);
        for (int i = 0; i < 3; ++i) add("coin", {0, 0, -10.0f + 1.5f * static_cast<float>(i)});
        engine::GameObject* cam = world.createObject("camera");
        camera = cam->addComponent<engine::Camera>();
        camera->fieldOfView = 50;
        camera->nearClip = 1;
        camera->farClip = 150;
        // The background takes the default fog colour, so ground fading into the fog meets it
        // without a visible edge.
        camera->background = RenderSettings{}.fogColor;
        engine::Vec3 eye{0, 11, -24};
        cam->transform().setPositionAndRotation(eye, engine::lookRotation(engine::Vec3(0, 0, 2) - eye));
        // The main camera is one setting for the whole process, so two of these scenes must not be
        // alive at once: the second would take over the view, and the first to go would clear it.
        engine::Camera::setMain(camera);
    }
    // The destructor body runs before the members are destroyed, so the main camera is cleared
    // while the camera still exists and no pointer to it is left behind.
    ~MiniSlope() { engine::Camera::setMain(nullptr); }
};

engine::Image panelImage() {
    Image img;
    img.width = img.height = 32;
    img.rgba.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Distance beyond an inner square that reaches 7.5 either side of the centre at 15.5;
            // both are 0 inside it. Taking the length of the pair rounds the corners.
            float dx = std::max(std::abs(x - 15.5f) - 7.5f, 0.0f), dy = std::max(std::abs(y - 15.5f) - 7.5f, 0.0f);
            // Alpha falls from 1 to 0 over one texel, between distances 7.5 and 8.5. At x = 0, y =
            // 15 the distance is 8 and alpha 0.5; at the corner x = y = 0 it is about 11.3 and
            // alpha 0.
            float a = std::clamp(8.5f - std::hypot(dx, dy), 0.0f, 1.0f);
            uint8_t* p = &img.rgba[static_cast<size_t>((y * 32 + x) * 4)];
            // Top rows blue, bottom rows white: shows which way up the texture lands.
            p[0] = y < 16 ? 60 : 255;
            p[1] = y < 16 ? 120 : 255;
            p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    return img;
}

TEST(RendererGolden, MiniSlopeWithShadowsAndFog) {
    auto p = makePresenter(160, 284);
    REQUIRE_GL(p);
    MiniSlope scene;
    engine::DrawList2D none;
    p->present(scene.world, none);
    // The scene has five props and three coins. At one instance an object that makes eight, so a
    // count above eight needs some ground as well.
    EXPECT_GT(p->renderer().stats().instances, 8);
    EXPECT_GT(p->renderer().stats().shadowCasters, 0);
    expectGolden(*p, "mini_slope");
}

TEST(RendererGolden, MiniSlopeWithAShadowMap) {
    auto p = makePresenter(160, 284);
    REQUIRE_GL(p);
    MiniSlope scene;
    // Chosen before the first present, so the one frame this test draws already uses the map.
    p->renderer().settings().shadowTechnique = RenderSettings::ShadowTechnique::Map;
    engine::DrawList2D none;
    p->present(scene.world, none);
    EXPECT_GT(p->renderer().stats().shadowCasters, 0);
    expectGolden(*p, "mini_slope_shadow_map");
}

TEST(RendererGolden, OverlayPanelTexturesClipsAndBlends) {
    auto p = makePresenter(160, 284);
    REQUIRE_GL(p);
    engine::World world;
    // The main camera outlives a test, so it is cleared here rather than left as an earlier test
    // had it.
    engine::Camera::setMain(nullptr);
    engine::TextureId panel = engine::TextureLibrary::get().add("golden_panel", panelImage());
    engine::DrawList2D list;
    // The quads overlap on purpose and their order matters: each translucent one blends over those
    // before it. A texture of -1 draws plain colour.
    list.addQuad({10, 180, 140, 90}, {0, 0}, {1, 1}, engine::Color{1, 1, 1, 0.9f}, panel);
    list.addQuad({20, 200, 40, 40}, {0, 0}, {1, 1}, engine::Color{1, 0.8f, 0.1f, 1}, -1);
    // The clipped quad runs from x = 10 to 150 and the clip ends at 80, so just its left half
    // shows.
    engine::Rect clip{0, 0, 80, 284};
    list.addQuad({10, 40, 140, 100}, {0, 0}, {1, 1}, engine::Color{0.9f, 0.2f, 0.2f, 0.7f}, panel, &clip);
    list.addQuad({60, 60, 80, 30}, {0, 0}, {1, 1}, engine::Color{0.1f, 0.1f, 0.1f, 0.5f}, -1);
    p->present(world, list);
    expectGolden(*p, "overlay_panel");
}

TEST(Renderer, InstancedAndPerObjectPathsDrawTheSameFrame) {
    auto p = makePresenter(160, 284);
    REQUIRE_GL(p);
    MiniSlope scene;
    engine::DrawList2D none;
    p->renderer().setInstancing(true);
    p->present(scene.world, none);
    Image a, b;
    ASSERT_TRUE(p->renderer().readPixels(a));
    // Copied now because the next present replaces the stats.
    int instancedDraws = p->renderer().stats().drawCalls;
    p->renderer().setInstancing(false);
    p->present(scene.world, none);
    ASSERT_TRUE(p->renderer().readPixels(b));
    // More draw calls show that the second frame really took the other path. Without this, two
    // frames from the same path would match and prove nothing.
    EXPECT_GT(p->renderer().stats().drawCalls, instancedDraws);
    EXPECT_EQ(differingPixels(a, b), 0);
}

TEST(Renderer, FramesDrawnStraightToTheWindowMatchKeptOnes) {
    auto p = makePresenter(160, 284);
    REQUIRE_GL(p);
    MiniSlope scene;
    engine::DrawList2D list;
    list.addQuad({10, 10, 50, 30}, {0, 0}, {1, 1}, engine::Color{0.2f, 0.4f, 0.9f, 0.8f}, -1);
    Image kept, direct;
    // Drawn with render rather than present, because present also swaps, and after a swap the back
    // buffer's contents can no longer be relied on.
    p->renderer().render(scene.world, list, 160, 284);
    ASSERT_TRUE(p->renderer().readPixels(kept));
    p->renderer().setKeepLastFrame(false);
    p->renderer().render(scene.world, list, 160, 284);
    EXPECT_FALSE(p->renderer().readPixels(direct));
    // Read the window's own back buffer before anything swaps it.
    direct.width = 160;
    direct.height = 284;
    std::vector<uint8_t> raw(160 * 284 * 4);
    // Framebuffer 0 is the window's own.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, 160, 284, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    direct.rgba.resize(raw.size());
    // GL hands rows over bottom first and Image keeps them top first, so row 0 is filled from row
    // 283. A row is 160 pixels of 4 bytes, 640 in all.
    for (int y = 0; y < 284; ++y)
        std::memcpy(&direct.rgba[static_cast<size_t>(y) * 640], &raw[static_cast<size_t>(283 - y) * 640], 640);
    // The window's alpha is left out of the comparison by making it opaque; the kept frame must
    // then be opaque too, to within the tolerance.
    for (size_t i = 3; i < direct.rgba.size(); i += 4) direct.rgba[i] = 255;
    // The ground's shadows are multiplied into the framebuffer, and the window's pixel
    // format rounds that product a step apart from the kept frame's: nothing more may differ.
    EXPECT_EQ(differingPixels(kept, direct, 1), 0);
    p->present(scene.world, list);
    EXPECT_FALSE(p->screenshot((std::filesystem::temp_directory_path() / "slopes_not_kept.png").string()));
}

TEST(Renderer, SteadyFramesAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's hook also counts the GL driver's own allocations";
#endif
    auto p = makePresenter(160, 284);
    REQUIRE_GL(p);
    MiniSlope scene;
    engine::TextureId panel = engine::TextureLibrary::get().add("steady_panel", panelImage());
    engine::DrawList2D list;
    engine::Rect clip{0, 0, 80, 80};
    list.addQuad({10, 10, 60, 60}, {0, 0}, {1, 1}, engine::Color{1, 1, 1, 1}, panel, &clip);
    // The first frames may allocate while buffers grow to the size this scene needs; counting
    // starts after them.
    for (int i = 0; i < 3; ++i) p->present(scene.world, list);
    long before = testsupport::allocationCount();
    for (int i = 0; i < 10; ++i) {
        // Moving the fir keeps the frames from being identical, so work done only on a change is
        // counted too. The lookup by name lies inside the counted stretch as well.
        scene.world.find("tree1_a")->transform().translate({0.01f, 0, 0});
        p->present(scene.world, list);
    }
    EXPECT_EQ(testsupport::allocationCount(), before);
}

TEST(Renderer, ShadowsDarkenTheGroundAndSwitchOffCleanly) {
    auto p = makePresenter(160, 284);
    REQUIRE_GL(p);
    MiniSlope scene;
    engine::DrawList2D none;
    Image off1, on, off2;
    p->renderer().setShadows(false);
    p->present(scene.world, none);
    ASSERT_TRUE(p->renderer().readPixels(off1));
    p->renderer().setShadows(true);
    p->present(scene.world, none);
    ASSERT_TRUE(p->renderer().readPixels(on));
    p->renderer().setShadows(false);
    p->present(scene.world, none);
    ASSERT_TRUE(p->renderer().readPixels(off2));
    int darker = 0;
    // Only red is compared, and a drop must exceed 8 to count. The sum is an int, so 250 + 8 is
    // 258 and does not wrap.
    for (size_t i = 0; i < on.rgba.size(); i += 4) darker += on.rgba[i] + 8 < off1.rgba[i];
    EXPECT_GT(darker, 50);
    // The last frame must equal the first exactly, so drawing shadows once may leave no state
    // behind that shows.
    EXPECT_EQ(differingPixels(off1, off2), 0);
}

// The ground's shadow textures are written again only where this frame's shade reads: a
// frame drawn after shadows moved, the patch grew and shrank, must match the same frame
// drawn by a renderer with nothing left over from frames before.
TEST(Renderer, GroundShadowsLeaveNothingOfEarlierFramesBehind) {
    auto live = makePresenter(160, 284);
    REQUIRE_GL(live);
    auto fresh = makePresenter(160, 284);
    REQUIRE_GL(fresh);
    MiniSlope scene;
    engine::DrawList2D none;
    engine::GameObject* fir = scene.world.find("tree1_a");
    engine::GameObject* far = nullptr;
    // An ASSERT in this lambda ends only the current step, and the loops carry on with the next;
    // the step name tells the failures apart.
    auto expectSameAsFresh = [&](const std::string& step) {
        live->present(scene.world, none);
        Image a, b;
        ASSERT_TRUE(live->renderer().readPixels(a));
        // GL calls act on the current context, and the live presenter drew last. Presenting here
        // brings this window's context back before its renderer is shut down and set up again,
        // which drops all it kept from earlier frames.
        fresh->present(scene.world, none);
        fresh->renderer().shutdown();
        ASSERT_TRUE(fresh->renderer().initialize());
        fresh->present(scene.world, none);
        ASSERT_TRUE(fresh->renderer().readPixels(b));
        // Without a caster the two frames could match with no shadow in either.
        EXPECT_GT(live->renderer().stats().shadowCasters, 0) << step;
        EXPECT_EQ(differingPixels(a, b), 0) << step;
    };
    // The fir walks across the slope a third of a tile at a time, past every texture in turn.
    for (int i = 0; i < 10; ++i) {
        fir->transform().setPosition({-2.5f + 0.13f * static_cast<float>(i), 0, 2.0f - 0.07f * static_cast<float>(i)});
        expectSameAsFresh("fir step " + std::to_string(i));
    }
    // A rock far up the slope stretches the patch, then goes and the patch shrinks back.
    far = scene.add("rock1", {9, 0, 30});
    for (int i = 0; i < 4; ++i) expectSameAsFresh("with the far rock " + std::to_string(i));
    // Removed at once, since this test never steps the world. The pointer is dead from here on.
    scene.world.destroyImmediate(far);
    for (int i = 0; i < 4; ++i) {
        fir->transform().translate({-0.21f, 0, 0.05f});
        expectSameAsFresh("without it " + std::to_string(i));
    }
}

TEST(Renderer, MirroredObjectsKeepTheirOutsideFaces) {
    // A box looks the same mirrored; if the winding were not turned back it would show its inside.
    auto p = makePresenter(96, 96);
    REQUIRE_GL(p);
    engine::MeshId cube = engine::MeshLibrary::get().add("gl_test_cube", box({2, 2, 2}, engine::Color{0.8f, 0.3f, 0.2f}));
    Image frames[2];
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
        engine::World world;
        engine::GameObject* o = world.createObject("cube");
        o->transform().setRotation(engine::euler(20, 35, 0));
        // A scale of -1 along one axis reverses the order in which each triangle's corners appear,
        // so front faces would be culled as back faces unless the renderer allows for it.
        o->transform().setLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
        o->addComponent<engine::MeshRenderer>()->mesh = cube;
        engine::GameObject* c = world.createObject("cam");
        auto* cam = c->addComponent<engine::Camera>();
        c->transform().setPosition({0, 0, -6});
        engine::Camera::setMain(cam);
        p->present(world, engine::DrawList2D{});
        ASSERT_TRUE(p->renderer().readPixels(frames[mirrored]));
        // Cleared before world leaves scope at the end of the pass and takes the camera with it.
        engine::Camera::setMain(nullptr);
    }
    int covered = 0;
    // Counts the cube's pixels by colour: its red is well above its blue, by more than the 40
    // asked for.
    for (size_t i = 0; i < frames[0].rgba.size(); i += 4) covered += frames[0].rgba[i] > frames[0].rgba[i + 2] + 40;
    EXPECT_GT(covered, 500);
    // Edge pixels may fall differently in the two frames, so fewer than one in a hundred may
    // differ: with 2000 covered, at most 19.
    EXPECT_LT(differingPixels(frames[0], frames[1]), covered / 100);
}

TEST(Renderer, DrawsParticlesAsBlendedBillboards) {
    auto p = makePresenter(96, 96);
    REQUIRE_GL(p);
    engine::World world;
    engine::GameObject* c = world.createObject("cam");
    auto* cam = c->addComponent<engine::Camera>();
    c->transform().setPosition({0, 0, -8});
    cam->background = engine::Color{0, 0, 0, 1};
    engine::Camera::setMain(cam);
    auto* e = world.createObject("sparks")->addComponent<engine::ParticleEmitter>();
    // Nothing plays by itself, so the 25 emitted below are the whole count. With no speed they
    // stay where they appear, and a lifetime of 10 keeps them alive.
    e->playOnAwake = false;
    e->startSpeed = 0.0f;
    e->startSize = 1.0f;
    e->startLifetime = 10.0f;
    e->shapeRadius = 1.5f;
    e->startColor = engine::Color{1, 0.2f, 0.1f, 1};
    // The step comes before the emission, so no particle ages or moves before the frame is drawn.
    world.step(0.01f, 0.01f);
    e->emit(25);
    p->present(world, engine::DrawList2D{});
    EXPECT_EQ(p->renderer().stats().particles, 25);
    Image img;
    ASSERT_TRUE(p->renderer().readPixels(img));
    int red = 0;
    // The particle colour at full strength is red 255 and green 51. The limits leave room for
    // soft, blended edges over the black background.
    for (size_t i = 0; i < img.rgba.size(); i += 4) red += img.rgba[i] > 100 && img.rgba[i + 1] < 80;
    EXPECT_GT(red, 100);
    // Gone once the emitter is disabled.
    e->setEnabled(false);
    p->present(world, engine::DrawList2D{});
    EXPECT_EQ(p->renderer().stats().particles, 0);
    engine::Camera::setMain(nullptr);
}

TEST(Presenter, ScreenshotWritesTheLastFrameAsPng) {
    auto p = makePresenter(64, 48);
    REQUIRE_GL(p);
    std::string path = (std::filesystem::temp_directory_path() / "slopes_render_shot.png").string();
    EXPECT_FALSE(p->screenshot(path)) << "no frame drawn yet";
    engine::World world;
    engine::Camera::setMain(nullptr);
    engine::DrawList2D list;
    list.addQuad({0, 0, 64, 24}, {0, 0}, {1, 1}, engine::Color{1, 0, 0, 1}, -1);  // bottom half red
    p->present(world, list);
    ASSERT_TRUE(p->screenshot(path));
    Image png;
    ASSERT_TRUE(loadPng(path, png));
    EXPECT_EQ(png.width, 64);
    EXPECT_EQ(png.height, 48);
    // PNG rows run top first: the red half is at the bottom.
    auto px = [&](int x, int y) { return &png.rgba[static_cast<size_t>((y * 64 + x) * 4)]; };
    // Row 40 of 48 lies in the lower half, rows 24 to 47, and row 5 in the upper. A flipped image
    // would swap the two results.
    EXPECT_EQ(px(10, 40)[0], 255);
    EXPECT_EQ(px(10, 40)[1], 0);
    EXPECT_NE(px(10, 5)[1], 0);
    EXPECT_EQ(px(10, 5)[3], 255);
    std::filesystem::remove(path);
    // A frame is there to save by now, so it is the path that makes this fail.
    EXPECT_FALSE(p->screenshot("/nonexistent-dir/x.png"));
}

// Input: SDL events pushed into the queue come out as engine input.
class PresenterInput : public ::testing::Test {
protected:
    void SetUp() override {
        p_ = makePresenter(200, 100);
        if (!p_) GTEST_SKIP() << "no OpenGL ES 3.0 context offscreen";
        // Opening a window queues events of its own, and the queue is shared by the whole process.
        // Emptying it leaves each test with just what it pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // SDL copies the event into its queue, so the local may go. A result of 1 means queued; 0
    // means filtered out and a negative value an error.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    // Motion and button events use different members of the SDL_Event union, so the position goes
    // into the one that matches the type. The rest stays zero, including which, so the event does
    // not look like a copy of a touch.
    SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y from the top,
    // unlike the mouse's pixels.
    SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        return e;
    }
    SDL_Event window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }
    // One frame of input. beginFrame has to come first: it closes the previous frame, so that
    // presses and releases count as new only in the frame that polled them. False means the
    // program should end.
    bool poll() {
        input_.beginFrame();
        return p_->pollEvents(input_);
    }
    std::unique_ptr<SdlPresenter> p_;
    engine::Input input_;
};

TEST_F(PresenterInput, MouseIsFingerZeroWithTheOriginBottomLeft) {
    push(mouse(SDL_MOUSEBUTTONDOWN, 50, 20));
    ASSERT_TRUE(poll());
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.touch(0).fingerId, 0);
    EXPECT_EQ(input_.touch(0).phase, engine::TouchPhase::Began);
    // SDL counts y from the top: 100 - 20 = 80. The move to y = 30 below lands at 70, hence a
    // delta of -10.
    EXPECT_EQ(input_.touch(0).position, Vec2(50, 80));
    EXPECT_EQ(input_.screenSize(), Vec2(200, 100));
    push(mouse(SDL_MOUSEMOTION, 60, 30));
    poll();
    EXPECT_EQ(input_.touch(0).phase, engine::TouchPhase::Moved);
    EXPECT_EQ(input_.touch(0).deltaPosition, Vec2(10, -10));
    push(mouse(SDL_MOUSEBUTTONUP, 60, 30));
    poll();
    // A touch stays listed for the frame in which it ends and is gone in the next, so the release
    // can be seen.
    EXPECT_EQ(input_.touch(0).phase, engine::TouchPhase::Ended);
    push(mouse(SDL_MOUSEMOTION, 70, 30));  // hovering is not touching
    poll();
    EXPECT_EQ(input_.touchCount(), 0);
}

TEST_F(PresenterInput, TouchesTakeTheLowestFreeFingerNumber) {
    push(finger(SDL_FINGERDOWN, 900, 0.25f, 0.5f));
    push(finger(SDL_FINGERDOWN, 901, 0.75f, 0.5f));
    poll();
    ASSERT_EQ(input_.touchCount(), 2);
    EXPECT_EQ(input_.touch(0).fingerId, 0);
    EXPECT_EQ(input_.touch(1).fingerId, 1);
    // 0.75 of 200 is 150, and half of 100 is 50 from either edge.
    EXPECT_EQ(input_.touch(1).position, Vec2(150, 50));
    push(finger(SDL_FINGERUP, 900, 0.25f, 0.5f));
    poll();
    push(finger(SDL_FINGERDOWN, 902, 0.5f, 0.0f));  // reuses 0; y = 0 is the top edge
    poll();
    bool found = false;
    // Searched by finger number, because the place of a touch in the list says nothing certain
    // once an earlier one has ended.
    for (const auto& t : input_.touches())
        if (t.fingerId == 0) {
            found = true;
            EXPECT_EQ(t.position, Vec2(100, 100));
        }
    EXPECT_TRUE(found);
    // SDL's mouse copies of touches are not a second finger.
    SDL_Event copy = mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    copy.button.which = SDL_TOUCH_MOUSEID;
    push(copy);
    poll();
    EXPECT_EQ(input_.touchCount(), 2);
}

TEST_F(PresenterInput, KeysMapAndRepeatsAreIgnored) {
    struct Case {
        SDL_Keycode sdl;
        engine::Key key;
    };
    const Case cases[] = {{SDLK_LEFT, engine::Key::Left}, {SDLK_d, engine::Key::D},     {SDLK_ESCAPE, engine::Key::Escape},
                          {SDLK_AC_BACK, engine::Key::Back}, {SDLK_RETURN, engine::Key::Enter}, {SDLK_p, engine::Key::P}};
    for (const Case& c : cases) {
        push(key(SDL_KEYDOWN, c.sdl));
        poll();
        EXPECT_TRUE(input_.keyDown(c.key)) << c.sdl;
        // A repeat must not look like a fresh press, yet the key still has to read as held.
        push(key(SDL_KEYDOWN, c.sdl, true));
        poll();
        EXPECT_FALSE(input_.keyDown(c.key)) << "repeat " << c.sdl;
        EXPECT_TRUE(input_.key(c.key));
        push(key(SDL_KEYUP, c.sdl));
        poll();
        EXPECT_TRUE(input_.keyUp(c.key));
    }
    push(key(SDL_KEYDOWN, SDLK_ESCAPE));
    poll();
    EXPECT_TRUE(input_.backPressed());
}

TEST_F(PresenterInput, FocusLossSuspendsAndReleasesWhatWasHeld) {
    push(mouse(SDL_MOUSEBUTTONDOWN, 50, 20));
    push(key(SDL_KEYDOWN, SDLK_LEFT));
    poll();
    EXPECT_FALSE(p_->suspended());
    push(window(SDL_WINDOWEVENT_FOCUS_LOST));
    poll();
    EXPECT_TRUE(p_->suspended());
    // The held touch is reported as ended rather than dropped, so code waiting for a release gets
    // one even though no button event arrived.
    ASSERT_EQ(input_.touchCount(), 1);
    EXPECT_EQ(input_.touch(0).phase, engine::TouchPhase::Ended);
    EXPECT_FALSE(input_.key(engine::Key::Left));
    push(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    poll();
    EXPECT_FALSE(p_->suspended());
    // Minimising suspends by itself, with no loss of focus sent first, and restoring is enough to
    // resume.
    push(window(SDL_WINDOWEVENT_MINIMIZED));
    poll();
    EXPECT_TRUE(p_->suspended());
    push(window(SDL_WINDOWEVENT_RESTORED));
    poll();
    EXPECT_FALSE(p_->suspended());
}

TEST_F(PresenterInput, ClosingTheWindowEndsTheLoop) {
    ASSERT_TRUE(poll());
    push(window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(poll());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(poll());
}

TEST(NullBackend, DrawsNothingAndFailsNothing) {
    // Never initialised, so it has no context: render must return without drawing, and reading
    // back must fail.
    Renderer r;
    engine::World world;
    engine::DrawList2D list;
    list.addQuad({0, 0, 10, 10}, {0, 0}, {1, 1}, engine::Color{}, -1);
    EXPECT_FALSE(r.ready());
    r.render(world, list, 100, 100);
    Image img;
    EXPECT_FALSE(r.readPixels(img));
    EXPECT_EQ(r.stats().drawCalls, 0);

    // With no window to measure, the screen size comes from the arguments given here.
    auto p = createNullPresenter(300, 600);
    engine::Input input;
    EXPECT_TRUE(p->pollEvents(input));
    EXPECT_EQ(input.screenSize(), Vec2(300, 600));
    p->present(world, list);
    EXPECT_FALSE(p->screenshot("/tmp/never.png"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
}

// Without a window manager a fullscreen switch can give the window the screen's size on
// paper while its surface keeps its own (the offscreen driver does just that): the size
// the game lays out for must be the surface's, before and after the switch.
TEST(Presenter, AFullscreenSwitchKeepsTheSizeOfTheSurfaceThatIsReallyThere) {
    auto p = makePresenter(270, 480);
    REQUIRE_GL(p);
    EXPECT_EQ(p->size(), engine::Vec2(270, 480));
    p->setFullscreen(true);
    EXPECT_EQ(p->size(), engine::Vec2(270, 480));
    p->setFullscreen(false);
    EXPECT_EQ(p->size(), engine::Vec2(270, 480));
}

}  // namespace
}  // namespace render
