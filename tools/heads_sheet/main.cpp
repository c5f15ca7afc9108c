// heads_sheet: all 30 character heads in one picture, in roster order (six rows of five),
// each also seen from its side, for checking at a glance that every animal reads as itself.
//
//   SDL_VIDEODRIVER=offscreen heads_sheet [OUT.png] [--size WxH]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "characters/animal_looks.h"
#include "characters/character_managment.h"
#include "platform/engine/mesh.h"
#include "platform/engine/world.h"
#include "platform/render/sdl_presenter.h"

// Lays the heads out in a grid before a fixed orthographic camera, presents a few frames and saves
// the last. Exits with 2 for a bad size, 1 if there is no display or the file can't be written.
int main(int argc, char** argv) {
    std::string out = "heads_sheet.png";
    int width = 1500, height = 1800;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
                std::fprintf(stderr, "bad --size\n");
                return 2;
            }
        } else {
            out = a;
        }
    }
    render::SdlPresenterOptions options;
    options.width = width;
    options.height = height;
    options.title = "Heads";
    options.resizable = false;
    auto presenter = render::SdlPresenter::create(options);
    if (!presenter) {
        std::fprintf(stderr, "no GL display (try SDL_VIDEODRIVER=offscreen)\n");
        return 1;
    }

    engine::World& world = engine::world();
    // Done before the loop below instantiates heads by path.
    slopes::registerCharacterLooks(world);
    const auto names = slopes::CharacterManagment::allNames();
    const float cellW = 1.5f, cellH = 1.45f;
    for (size_t i = 0; i < names.size(); ++i) {
        const float col = static_cast<float>(i % 5), row = static_cast<float>(i / 5);
        // Rows run downward from the top, and the offset of 2.2 rather than 2 makes room for the
        // side views. Head 0 sits at (-3.3, 3.175), head 29 at (2.7, -4.075).
        const engine::Vec3 at((col - 2.2f) * cellW, (2.5f - row) * cellH - 0.45f, 0);
        // Three quarters to the front, and a small side view beside it.
        for (int view = 0; view < 2; ++view) {
            engine::GameObject* head = world.instantiate(slopes::CharacterManagment::headPath(names[i]));
            // The place comes from the roster index, so a head that can't be made leaves its spot
            // empty and the rest stay put.
            if (!head) continue;
            // The side view is smaller, shifted up and aside, and 0.3 farther from the camera,
            // behind the main head.
            head->transform().setPosition(view == 0 ? at : at + engine::Vec3(0.55f, 0.45f, -0.3f));
            head->transform().setEulerAngles(engine::Vec3(0, view == 0 ? 25.0f : 90.0f, 0));
            head->transform().setLocalScale(engine::Vec3(view == 0 ? 1.0f : 0.55f));
        }
    }
    engine::GameObject* camObject = world.createObject("Camera");
    camObject->transform().setPosition(engine::Vec3(0, 0, 20));
    camObject->transform().setEulerAngles(engine::Vec3(0, 180, 0));
    auto* camera = camObject->addComponent<engine::Camera>();
    camera->orthographic = true;
    // The view reaches 4.8 above and below the centre, enough for six rows of 1.45. At the default
    // size it is 8 wide, for five columns of 1.5.
    camera->orthographicSize = 4.8f;
    camera->aspect = static_cast<float>(width) / static_cast<float>(height);
    camera->background = engine::Color(0.55f, 0.7f, 0.85f);
    engine::Camera::setMain(camera);

    engine::DrawList2D overlay;
    for (int frame = 0; frame < 3; ++frame) {
        world.step(1.0f / 60, 1.0f / 60);
        presenter->present(world, overlay);
    }
    // Taken after the loop, so that it captures a presented frame.
    if (!presenter->screenshot(out)) {
        std::fprintf(stderr, "could not write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
