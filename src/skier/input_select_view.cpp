/*
 * Builds the two controls that choose between slider and drag steering: a full screen with two
 * buttons and a single button that flips the mode. Both store the choice through the static
 * setters of InputPositionTracker, so neither keeps a copy of its own. The screen also raises the
 * Play event, whereas the toggle just redraws its label.
 */
#include "skier/input_select_view.h"

#include "flow/event_manager.h"
#include "platform/ui/factory.h"
#include "skier/input_position_tracker.h"
#include "ui/type_scale.h"

namespace slopes {

void InputSelectView::choose(bool useSlider) {
    InputPositionTracker::setUseSlider(useSlider);
    InputPositionTracker::setInputIntroduced(true);
    // Raised last, so whatever handles Play already finds the mode and the introduced flag stored.
    EventManager::TriggerEvent(KavrinEvent::Play);
}

void InputSelectionToggle::toggle() {
    InputPositionTracker::setUseSlider(!InputPositionTracker::useSlider());
    refresh();
}

void InputSelectionToggle::refresh() {
    // The label is null until the builder assigns it, and onEnable() calls this too.
    if (label) label->setText(InputPositionTracker::useSlider() ? "SLIDER" : "DRAG");
}

engine::GameObject* buildInputSelectView(engine::GameObject& parent) {
    ui::Widget* root = ui::makeWidget(parent, "InputSelectView", engine::Vec2(0), engine::Vec2(1080, 1920));
    auto* view = root->gameObject().addComponent<InputSelectView>();
    ui::makeLabel(root->gameObject(), "Title", "HOW DO YOU STEER?", engine::Vec2(0, 520), engine::Vec2(1000, 120), type::kHeadline);
    ui::Button* slider = ui::makeButton(root->gameObject(), "SliderButton", "SLIDER", engine::Vec2(0, 120),
                                        engine::Vec2(640, 200), engine::Color(0.2f, 0.55f, 0.95f));
    slider->onClick.add([view] { view->Ui_clickSlider(); });
    ui::Button* drag = ui::makeButton(root->gameObject(), "DragButton", "DRAG", engine::Vec2(0, -180),
                                      engine::Vec2(640, 200), engine::Color(0.95f, 0.55f, 0.2f));
    drag->onClick.add([view] { view->Ui_clickDrag(); });
    ui::makeLabel(root->gameObject(), "Hint", "Slide a finger anywhere, or move the knob at the bottom",
                  engine::Vec2(0, -420), engine::Vec2(1000, 80), type::kSmall);
    return &root->gameObject();
}

engine::GameObject* buildInputSelectionToggle(engine::GameObject& parent, engine::Vec2 position) {
    ui::Button* button = ui::makeButton(parent, "InputModeToggle", "DRAG", position, engine::Vec2(420, 140));
    auto* toggle = button->gameObject().addComponent<InputSelectionToggle>();
    toggle->label = button->label();
    button->onClick.add([toggle] { toggle->toggle(); });
    // Must follow the label assignment. It replaces the initial "DRAG" text with the stored mode.
    toggle->refresh();
    return &button->gameObject();
}

}  // namespace slopes
