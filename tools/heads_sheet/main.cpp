// heads_sheet: all 30 character heads in one picture, in roster order (six rows of five,
// left to right), each labelled with its name, drawn as the select screen's carousel draws
// them (three quarters on, the same framing) with a small side view in the corner, so the whole
// roster is judged at carousel size in one picture.
//
//   SDL_VIDEODRIVER=offscreen heads_sheet [OUT.png] [--size WxH]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "characters/animal_looks.h"
#include "characters/character_managment.h"
#include "characters/character_select.h"
#include "platform/engine/world.h"
#include "platform/render/sdl_presenter.h"
#include "platform/ui/factory.h"
#include "platform/ui/kit.h"
#include "platform/ui/model_view.h"

namespace {

// Makes a child object with a view of one head, turned by yaw degrees, and returns that view. yaw
// also picks the object's name: exactly 90 gives "Side", anything else "Front". When the head
// can't be instantiated the view is returned empty, so the caller's card and label are still made.
ui::ModelView* headView(engine::GameObject& parent, std::string_view name, ui::Vec2 at, ui::Vec2 size, float yaw) {
    engine::World& world = parent.world();
    engine::GameObject* o = world.createObject(yaw == 90 ? "Side" : "Front", &parent.transform());
    auto* view = o->addComponent<ui::ModelView>();
    view->setPosition(at);
    view->size = size;
    view->supersample = 2;
    engine::GameObject* head = world.instantiate(slopes::CharacterManagment::headPath(name));
    if (!head) return view;
    view->adopt(*head);
    head->transform().setLocalEulerAngles(engine::Vec3(0, yaw, 0));
    // Framing comes last, once the head has been adopted and turned, so that it applies to the
    // final pose.
    view->frameContent(0.06f, 8);
    return view;
}

}  // namespace

// Exit codes: 0 when the picture was written, 1 when there is no display or the file can't be
// written, 2 for a bad --size.
int main(int argc, char** argv) {
    std::string out = "heads_sheet.png";
    int width = 1500, height = 1800;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" && i + 1 < argc) {
            // Both numbers must parse and be above zero, since the cell sizes below derive from
            // them.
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
    // Done before the loop below instantiates any head.
    slopes::registerCharacterLooks(world);
    ui::Kit::get().init();
    ui::UIRoot* root = ui::makeRoot(world, "HeadsSheet", 0);
    root->setScreenSize(ui::Vec2(static_cast<float>(width), static_cast<float>(height)));
    const ui::Rect area = root->rootRect();
    ui::Sprite* bg = ui::makeSprite(root->gameObject(), "Background", "UI-White", {0, 0}, {100, 100},
                                    ui::Color(0.55f, 0.7f, 0.85f, 1));
    bg->stretchToParent();
    const auto names = slopes::CharacterManagment::allNames();
    // The grid is fixed at 5 by 6; a 31st name would land in a seventh row, below the area.
    const float cellW = area.width / 5, cellH = area.height / 6;
    for (size_t i = 0; i < names.size(); ++i) {
        const float col = static_cast<float>(i % 5), row = static_cast<float>(i / 5);
        // y grows upwards, so rows count down from the top edge. In a 1500 x 1800 area at the
        // origin, cells are 300 x 300 and index 7 (column 2, row 1) is centred on (750, 1350).
        const ui::Vec2 centre(area.x + (col + 0.5f) * cellW, area.y + area.height - (row + 0.5f) * cellH);
        ui::Sprite* card = ui::makePanel(root->gameObject(), std::string(names[i]), centre, {cellW - 16, cellH - 16});
        engine::GameObject& c = card->gameObject();
        // The carousel's own size and framing, front on; the side view in the corner.
        headView(c, names[i], {0, cellH * 0.06f}, {cellW * 0.72f, cellH * 0.66f},
                 slopes::CharacterSelectButton::HEAD_YAW_DEGREES);
        headView(c, names[i], {cellW * 0.33f, cellH * 0.3f}, {cellW * 0.28f, cellH * 0.26f}, 90);
        // The number shown is the zero-based index into allNames().
        ui::Label* label = ui::makeLabel(c, "Name", std::to_string(i) + " " + std::string(names[i]),
                                         {0, -cellH * 0.38f}, {cellW - 30, cellH * 0.16f}, cellH * 0.11f,
                                         ui::Color(0.13f, 0.2f, 0.32f, 1));
        label->bold = true;
        label->overflow = ui::Overflow::Shrink;
    }

    engine::DrawList2D overlay;
    // Each pass steps the world by a fixed 1/60 s, then rebuilds the cleared overlay from the
    // stepped state before presenting it.
    for (int frame = 0; frame < 3; ++frame) {
        world.step(1.0f / 60, 1.0f / 60);
        overlay.clear();
        ui::buildDrawList(overlay);
        presenter->present(world, overlay);
    }
    // Taken after the last present, so it needs the loop above to have run.
    if (!presenter->screenshot(out)) {
        std::fprintf(stderr, "could not write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
