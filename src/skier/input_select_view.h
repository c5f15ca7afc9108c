// The input-select screen (shown once, before the first run) and the options toggle of
// the steering mode.
#pragma once

#include "platform/engine/object.h"

namespace ui {
class Label;
}

namespace slopes {

class InputSelectView : public engine::Component {
public:
    // Each choice saves the mode, marks it introduced and starts the run.
    void Ui_clickSlider() { choose(true); }
    void Ui_clickDrag() { choose(false); }
    static void choose(bool useSlider);
};

class InputSelectionToggle : public engine::Component {
public:
    void onEnable() override { refresh(); }
    // Flips the mode (saved at once) and shows the new one.
    void toggle();
    void refresh();
    ui::Label* label = nullptr;
};

// The input-select screen's content under `parent`: a title and the buttons
// "SliderButton" and "DragButton".
engine::GameObject* buildInputSelectView(engine::GameObject& parent);
// The options toggle under `parent`: a button "InputModeToggle" whose label reads
// "SLIDER" or "DRAG".
engine::GameObject* buildInputSelectionToggle(engine::GameObject& parent, engine::Vec2 position);

}  // namespace slopes
