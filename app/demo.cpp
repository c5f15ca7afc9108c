/*
 * Builds the showcase scene once and then leaves it to run by itself: a component steps the slope
 * on each world update, and the button's click handler rewrites the button's own label.
 */
#include "app/demo.h"

#include <memory>
#include <string>

#include "platform/engine/world.h"
#include "course/showcase.h"
#include "platform/ui/factory.h"

namespace app {

namespace {

// Streams the showcase slope with the frame's scaled time.
class ShowcaseDriver : public engine::Component {
public:
    // Owned here, so the slope lives as long as the component; update() does nothing until
    // bootDemo has assigned it.
    std::unique_ptr<slopes::ShowcaseSlope> slope;
    void update() override {
        if (slope) slope->update(world().time().deltaTime);
    }
};

const ui::Color kInk{0.13f, 0.20f, 0.32f, 1};

}  // namespace

void bootDemo(engine::World& world) {
    slopes::ShowcaseOptions options;
    options.speed = 6.0f;
    world.createObject("Showcase")->addComponent<ShowcaseDriver>()->slope =
        std::make_unique<slopes::ShowcaseSlope>(world, options);

    ui::UIRoot* root = ui::makeRoot(world, "DemoRoot");
    engine::GameObject& top = root->gameObject();
    ui::Sprite* panel = ui::makePanel(top, "DemoPanel", {0, 760}, {1000, 300}, ui::Color(1, 1, 1, 0.85f));
    panel->setAnchor({0.5f, 1.0f});  // hangs from the top edge, whatever the screen's shape
    panel->setPosition({0, -50});
    engine::GameObject& p = panel->gameObject();
    ui::Label* title = ui::makeLabel(p, "Title", "SLOPES", {0, 70}, {900, 110}, 84, kInk);
    title->bold = true;
    ui::makeLabel(p, "Caption", "every course object, [ff8a1c]fog[-] and [2e7bd6]shadows[-]", {0, -10}, {900, 60}, 40,
                  kInk);
    const char* icons[] = {"UI-Icon-Coin", "UI-Icon-Shield", "UI-Icon-Magnet", "UI-Icon-Snowflake", "UI-Icon-Saw",
                           "UI-Icon-Star"};
    // Six icons 150 apart, centred on the panel: x runs from -375 for i = 0 to -375 + 150 * 5 =
    // 375 for i = 5. The bound must match the length of icons.
    for (int i = 0; i < 6; ++i)
        ui::makeSprite(p, std::string("Icon") + std::to_string(i), icons[i], {-375.0f + 150.0f * static_cast<float>(i), -95},
                       {90, 90}, i == 0 ? ui::Color(1, 1, 1, 1) : ui::Color(0.18f, 0.48f, 0.84f, 1));

    ui::Button* button =
        ui::makeButton(top, "DemoButton", "TAP ME", {0, -760}, {560, 170}, ui::Color(0.30f, 0.72f, 0.42f, 1));
    if (auto* w = button->gameObject().getComponent<ui::Widget>()) {
        // Puts the button 90 above the bottom edge, in place of the y of -760 it was made with.
        w->setAnchor({0.5f, 0.0f});
        w->setPosition({0, 90});
    }
    // The handler holds its own reference, since the count must outlive this function.
    auto clicks = std::make_shared<int>(0);
    button->onClick.add([button, clicks] {
        ++*clicks;
        button->setText("TAPPED " + std::to_string(*clicks) + (*clicks == 1 ? " TIME" : " TIMES"));
    });
}

}  // namespace app
