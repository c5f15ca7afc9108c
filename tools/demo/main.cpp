// slopes_demo: the renderer's showcase. A skier on a streaming slope with every course
// object, fog, shadows and an overlay panel; a quick look at the art without the game.
//
//   slopes_demo [--size WxH] [--screenshot T FILE] [--seconds S] [--no-shadows] [--objects N] [--speed V]
//               [--gallery] [--far]
//
// --gallery lines every course mesh up on a plain field instead (--far: their far stand-ins).
#include <CLI/CLI.hpp>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/draw2d.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/engine/mathf.h"
#include "course/course_meshes.h"
#include "platform/render/lod.h"
#include "platform/render/sdl_presenter.h"
#include "course/showcase.h"

namespace {

using engine::Color;
using engine::DrawList2D;
using engine::Rect;
using engine::Vec2;

// A white rounded square with soft edges; drawn nine-sliced so the corners keep their shape.
engine::Image roundedPanelImage(int size, float radius) {
    // Each pixel's alpha comes from its distance to the nearest point of an inner square inset by
    // the radius. The radius may be at most half the size, since std::clamp needs its lower bound
    // not above the upper.
    engine::Image img;
    img.width = img.height = size;
    img.rgba.resize(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measure from the pixel's centre, hence the half, so that opposite sides come out
            // symmetric.
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float cx = std::clamp(px, radius, static_cast<float>(size) - radius);
            float cy = std::clamp(py, radius, static_cast<float>(size) - radius);
            float d = std::hypot(px - cx, py - cy);
            // Alpha falls from 1 to 0 over one pixel across the arc. With size 64 and radius 24,
            // the corner pixel is about 33.2 from (24, 24) and gets 0, while a pixel halfway along
            // an edge is 23.5 away and gets 1.
            float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            uint8_t* p = &img.rgba[static_cast<size_t>((y * size + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    return img;
}

// Cuts the rectangle into three columns and three rows: corners keep their size, edges stretch
// along one axis, the middle along both. `border` is in screen units, `texBorderUv` the matching
// share of the texture. Width and height must be at least twice `border`, or the middle slices
// turn negative.
void nineSlice(DrawList2D& list, engine::TextureId tex, const Rect& r, float border, float texBorderUv, Color c) {
    const float xs[4] = {r.x, r.x + border, r.x + r.width - border, r.x + r.width};
    const float ys[4] = {r.y, r.y + border, r.y + r.height - border, r.y + r.height};
    const float us[4] = {0, texBorderUv, 1 - texBorderUv, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            list.addQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], us[j]}, {us[i + 1], us[j + 1]}, c,
                         tex);
}

// Rebuilds the whole list each frame from the screen size and time, in drawing order: later quads
// lie over earlier ones. y grows upward, so the top panel is placed down from screen.y.
void buildOverlay(DrawList2D& list, Vec2 screen, engine::TextureId panel, float t) {
    list.clear();
    // Sizes scale with the height alone; widths that must span the screen are taken from screen.x.
    // At 720x1280 the scale is 1 and the panel is 672 wide.
    float s = screen.y / 1280.0f;  // designed for a 720x1280 screen
    // The score panel at the top, a coin counter in it and a progress bar.
    Rect top{24 * s, screen.y - 150 * s, screen.x - 48 * s, 118 * s};
    nineSlice(list, panel, top, 28 * s, 0.375f, Color{1, 1, 1, 0.82f});
    Rect coinIcon{48 * s, top.y + 30 * s, 58 * s, 58 * s};
    // The border is half the icon's side, so the middle slices have no extent and the four corners
    // meet; 0.5 splits the texture in the same way.
    nineSlice(list, panel, coinIcon, 29 * s, 0.5f, Color{1.0f, 0.78f, 0.12f, 1});
    Rect inner{coinIcon.x + 14 * s, coinIcon.y + 14 * s, 30 * s, 30 * s};
    nineSlice(list, panel, inner, 15 * s, 0.5f, Color{1.0f, 0.9f, 0.45f, 1});
    Rect barBack{130 * s, top.y + 44 * s, top.width - 150 * s, 30 * s};
    nineSlice(list, panel, barBack, 15 * s, 0.5f, Color{0.2f, 0.3f, 0.45f, 0.35f});
    // The sine is mapped to 0..1 and then to 0.25..0.75, so the bar swings between a quarter and
    // three quarters full, about every nine seconds.
    float fill = 0.25f + 0.5f * (0.5f + 0.5f * std::sin(t * 0.7f));
    Rect clip{barBack.x, barBack.y, barBack.width * fill, barBack.height};
    Rect bar = barBack;
    // At least two borders of 15 wide, so that the rounded ends never overlap, even on a narrow
    // window.
    bar.width = std::max(bar.width * fill, 30 * s);
    nineSlice(list, panel, bar, 15 * s, 0.5f, Color{0.15f, 0.55f, 0.95f, 1});
    (void)clip;
    // The pause button at the bottom right.
    Rect pause{screen.x - 118 * s, 30 * s, 88 * s, 88 * s};
    nineSlice(list, panel, pause, 30 * s, 0.375f, Color{0.1f, 0.2f, 0.35f, 0.55f});
    // Two bars, 11 wide with a gap of 10, leave 28 on either side of the 88 wide button.
    list.addQuad({pause.x + 28 * s, pause.y + 24 * s, 11 * s, 40 * s}, {0.5f, 0.5f}, {0.5f, 0.5f}, Color{1, 1, 1, 1}, -1);
    list.addQuad({pause.x + 49 * s, pause.y + 24 * s, 11 * s, 40 * s}, {0.5f, 0.5f}, {0.5f, 0.5f}, Color{1, 1, 1, 1}, -1);
}

// Every course mesh in rows on a field, turning slowly, seen from the front.
class Gallery {
public:
    Gallery(engine::World& world, bool far) {
        // Registration comes first: the lookups below go by mesh name.
        slopes::registerCourseMeshes();
        auto& lib = engine::MeshLibrary::get();
        auto* ground = world.createObject("field")->addComponent<engine::MeshRenderer>();
        ground->mesh = lib.find("ground_segment");
        ground->transform().setLocalScale({1, 1, 4});
        ground->material.castShadows = false;
        int i = 0;
        for (std::string_view name : slopes::courseMeshNames()) {
            // The ground already serves as the field. Skipped names don't advance `i`, so they
            // leave no gap in the grid.
            if (name == "ground_segment" || name == "wall_segment") continue;
            engine::MeshId id = lib.find(name);
            if (far) id = render::farMesh(id);
            engine::GameObject* o = world.createObject(std::string(name));
            // Six to a row, 3 apart, each further row 4.5 nearer the camera. The integer division
            // gives the row: item 7 lands at x -4.5, z 7.5.
            o->transform().setPosition({-7.5f + 3.0f * static_cast<float>(i % 6), 0, 12.0f - 4.5f * static_cast<float>(i / 6)});
            auto* r = o->addComponent<engine::MeshRenderer>();
            r->mesh = id;
            if (name == "shield_bubble") r->material.blend = engine::BlendMode::Transparent;
            items_.push_back(o);
            ++i;
        }
        engine::GameObject* c = world.createObject("camera");
        auto* cam = c->addComponent<engine::Camera>();
        cam->fieldOfView = 50;
        cam->farClip = 200;
        cam->background = engine::Color{0.80f, 0.87f, 0.96f};
        engine::Vec3 eye{0, 14, -20};
        // Looks down from behind the nearest rows to a point on the ground at z 2.
        c->transform().setPositionAndRotation(eye, engine::lookRotation(engine::Vec3(0, 0, 2) - eye));
        engine::Camera::setMain(cam);
    }
    void update(float t) {
        // Set from absolute time, not added up, so the swing stays within 25 degrees of 180
        // whatever the frame rate.
        for (engine::GameObject* o : items_) o->transform().setRotation(engine::angleAxis(180 + 25 * std::sin(t), {0, 1, 0}));
    }

private:
    // Created in the world and not destroyed here; update() needs them to stay alive as long as
    // the gallery is in use.
    std::vector<engine::GameObject*> items_;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Slopes renderer showcase"};
    std::string sizeText = "720x1280";
    std::optional<std::pair<double, std::string>> shot;
    double seconds = 0;
    bool noShadows = false;
    int objects = 0;
    float speed = 8.0f;
    bool gallery = false, far = false;
    app.add_option("--size", sizeText, "window size WxH");
    // The option takes two values, time and file, which fill the pair together; without it the
    // optional stays empty and the clock runs in real time.
    app.add_option("--screenshot", shot, "after T seconds write FILE (PNG) and exit")->type_size(2);
    app.add_option("--seconds", seconds, "quit after S seconds");
    app.add_flag("--no-shadows", noShadows, "turn the shadow map off");
    app.add_option("--objects", objects, "extra course objects scattered down the run");
    app.add_option("--speed", speed, "skier speed in metres per second");
    app.add_flag("--gallery", gallery, "every course mesh in rows instead of the slope");
    app.add_flag("--far", far, "with --gallery: the far stand-ins");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help also arrives as a ParseError, but exits with 0; real mistakes give 2, as do the
        // checks below.
        return app.exit(e) == 0 ? 0 : 2;
    }
    int width = 0, height = 0;
    // Both numbers must be read before they are compared; the cap bounds the window size.
    if (std::sscanf(sizeText.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 || width > 8192 ||
        height > 8192) {
        std::fprintf(stderr, "--size: expected WxH, got \"%s\"\n", sizeText.c_str());
        return 2;
    }
    if (shot && (shot->first < 0 || shot->second.empty())) {
        std::fprintf(stderr, "--screenshot: expected a time >= 0 and a file\n");
        return 2;
    }

    render::SdlPresenterOptions po;
    po.width = width;
    po.height = height;
    po.title = "Slopes demo";
    // Screenshots step a fixed clock, so they come out the same every time.
    po.vsync = !shot;
    po.keepLastFrame = shot.has_value();  // only screenshots need the copy
    auto presenter = render::SdlPresenter::create(po);
    if (!presenter) {
        std::fprintf(stderr, "no display (try SDL_VIDEODRIVER=offscreen)\n");
        return 1;
    }
    presenter->renderer().setShadows(!noShadows);

    engine::World& world = engine::World::get();
    slopes::ShowcaseOptions so;
    so.scatteredObjects = objects;
    so.speed = speed;
    // Just one of the two is built, depending on --gallery, and the loop updates whichever exists.
    std::optional<slopes::ShowcaseSlope> slope;
    std::optional<Gallery> shelf;
    if (gallery) {
        shelf.emplace(world, far);
        presenter->renderer().settings().detailDistance = 0;
    } else {
        slope.emplace(world, so);
    }

    // Radius 24 of 64 is the 0.375 passed to nineSlice() in buildOverlay(); change them together
    // or the corners distort.
    engine::TextureId panel = engine::TextureLibrary::get().add("demo_panel", roundedPanelImage(64, 24.0f));
    DrawList2D overlay;

    const double fixedStep = 1.0 / 60.0;
    double t = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    for (;;) {
        world.input().beginFrame();
        if (!presenter->pollEvents(world.input())) break;
        if (world.input().backPressed()) break;
        double dt = fixedStep;
        if (!shot) {
            Uint64 now = SDL_GetPerformanceCounter();
            // A stall counts as at most 0.1 s, so the scene doesn't leap ahead after it.
            dt = std::min(0.1, static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
            last = now;
        }
        // Time stands still while suspended, yet `last` has moved on above, so the pause isn't
        // made up on return.
        if (presenter->suspended()) dt = 0;
        t += dt;
        // The slope takes the step, the gallery the total time. Both move their objects before the
        // world steps and the frame is drawn.
        if (slope) slope->update(static_cast<float>(dt));
        if (shelf) shelf->update(static_cast<float>(t));
        world.step(static_cast<float>(dt), static_cast<float>(dt));
        if (gallery) overlay.clear();
        else buildOverlay(overlay, presenter->size(), panel, static_cast<float>(t));
        presenter->present(world, overlay);
        // Adding up sixtieths can end a hair below the wanted time; the tolerance keeps that from
        // costing an extra frame. The test follows present(), so there is a frame to save, and
        // time 0 saves the first one.
        if (shot && t + 1e-9 >= shot->first) {
            bool ok = presenter->screenshot(shot->second);
            return ok ? 0 : 1;
        }
        // Zero, the default, means no time limit.
        if (seconds > 0 && t >= seconds) break;
        // Sleeping keeps a suspended window from spinning the loop at full speed.
        if (presenter->suspended()) SDL_Delay(50);
    }
    return 0;
}
