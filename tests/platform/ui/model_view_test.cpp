// The model view: 3D content inside the widget tree. Headless, it asks for exactly the
// views on screen and keeps its content out of the game camera's pass; with a GL context
// the content shows in the widget's rect, clipped, tinted and faded like a sprite.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/mesh.h"
#include "platform/render/model_views.h"
#include "platform/render/procedural.h"
#include "platform/render/render_queue.h"
#include "platform/render/sdl_presenter.h"
#include "platform/ui/model_view.h"
#include "ui_fixture.h"

using namespace uitest;
using engine::Vec3;

namespace {

// Video stays up for the whole run, so the GL driver is loaded once and its one-time setup
// is seen under its own name by the leak checker.
class KeepVideo : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The software rasteriser's worker threads are still winding down at exit, and the
        // leak checker's stop-the-world pass has crashed on them under load. One thread
        // draws the same pixels.
        setenv("LP_NUM_THREADS", "0", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
    }
};
const ::testing::Environment* const keepVideo = ::testing::AddGlobalTestEnvironment(new KeepVideo);

class ModelViewTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        cube = engine::MeshLibrary::get().add("mv_test_cube", render::box({1, 1, 1}, engine::Color{0.9f, 0.1f, 0.1f}));
    }
    ui::ModelView* view(engine::GameObject& parent, Vec2 at, Vec2 size) {
        engine::GameObject* o = world->createObject("View", &parent.transform());
        auto* v = o->addComponent<ui::ModelView>();
        v->setPosition(at);
        v->size = size;
        engine::GameObject* c = world->createObject("Cube");
        c->addComponent<engine::MeshRenderer>()->mesh = cube;
        v->adopt(*c);
        v->frameContent(0.1f, 20);
        return v;
    }
    render::ModelViewRequest& request(ui::ModelView* v) { return *render::ModelViews::get().at(v->slot()); }
    void draw() {
        overlay.clear();
        ui::buildDrawList(overlay);
    }
    bool overlayUses(engine::TextureId id) const {
        for (const auto& c : overlay.commands)
            if (c.texture == id && c.indexCount > 0) return true;
        return false;
    }
    engine::MeshId cube = -1;
    engine::DrawList2D overlay;
};

TEST_F(ModelViewTest, OnlyViewsOnScreenAreWantedAndTheirContentStaysOutOfTheGamePass) {
    ui::ScrollList* list = ui::makeScrollList(root->gameObject(), "List", {0, 0}, {400, 300}, {300, 300});
    ui::ModelView* shown = view(list->content(), {0, 0}, {280, 280});
    ui::ModelView* hidden = view(list->content(), {0, 0}, {280, 280});
    ui::ModelView* far = view(list->content(), {0, 0}, {280, 280});
    list->resetPosition();
    frame();
    draw();
    // The first cell is centred; the third lies wholly outside the list's clip.
    EXPECT_TRUE(shown->wantedLastFrame());
    EXPECT_FALSE(far->wantedLastFrame());
    EXPECT_TRUE(overlayUses(request(shown).texture));
    EXPECT_FALSE(overlayUses(request(far).texture));
    hidden->alpha = 0;  // faded out: nothing to draw
    frame();
    draw();
    EXPECT_FALSE(hidden->wantedLastFrame());
    EXPECT_GT(request(shown).width, 0);

    // The game camera's queue leaves the views' content alone, whatever it can see.
    render::RenderQueue queue;
    const engine::Mat4 everything = glm::ortho(-5000.f, 5000.f, -5000.f, 5000.f, -5000.f, 5000.f);
    queue.build(*world, everything, Vec3(0), nullptr);
    EXPECT_TRUE(queue.instances().empty());
}

TEST_F(ModelViewTest, ContentPlacementIgnoresAScreenScaledToNothing) {
    ui::Widget* screen = ui::makeWidget(root->gameObject(), "Screen", {0, 0}, {1080, 1920});
    ui::ModelView* v = view(screen->gameObject(), {0, 0}, {300, 300});
    engine::Transform& cube = *v->content().transform().child(0);
    cube.setLocalPosition(Vec3(0.5f, 0, 0));
    screen->transform().setLocalScale(Vec3(0));  // a screen tweening in from nothing
    const engine::Mat4 m = render::ModelViews::modelInContent(cube, v->content().transform());
    EXPECT_FLOAT_EQ(m[3][0], 0.5f);
    EXPECT_FLOAT_EQ(m[0][0], 1.0f);
    v->frameContent();
    EXPECT_TRUE(std::isfinite(v->eye.z));
    EXPECT_GT(v->eye.z, 0.5f);
}

TEST_F(ModelViewTest, DrawsItsContentInsideItsRectWithAGlContext) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    render::SdlPresenterOptions o;
    o.width = 216;
    o.height = 384;
    o.vsync = false;
    auto presenter = render::SdlPresenter::create(o);
    if (!presenter) GTEST_SKIP() << "no OpenGL ES 3.0 context offscreen";
    setScreen({216, 384});
    ui::ModelView* v = view(root->gameObject(), {0, 300}, {400, 400});
    for (int i = 0; i < 2; ++i) {
        frame();
        draw();
        presenter->present(*world, overlay);
    }
    EXPECT_EQ(render::ModelViews::get().lastPassViews, 0) << "a still view is drawn once";
    engine::Image shot;
    ASSERT_TRUE(presenter->renderer().readPixels(shot));
    auto pixel = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)) * 4;
        return engine::Color(shot.rgba[i] / 255.f, shot.rgba[i + 1] / 255.f, shot.rgba[i + 2] / 255.f, 1);
    };
    // The widget's centre, 300 design units above the screen's centre: the red cube.
    const engine::Color centre = pixel(108, 192 - 60);
    EXPECT_GT(centre.r, 0.4f);
    EXPECT_LT(centre.g, 0.3f);
    // Below the widget: no cube.
    const engine::Color below = pixel(108, 300);
    EXPECT_LT(below.r - below.g, 0.2f);
    // A tint darkens the same picture without drawing it again.
    v->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
    frame();
    draw();
    presenter->present(*world, overlay);
    EXPECT_EQ(render::ModelViews::get().lastPassViews, 0);
    ASSERT_TRUE(presenter->renderer().readPixels(shot));
    EXPECT_LT(pixel(108, 192 - 60).r, centre.r * 0.7f);
}

}  // namespace
