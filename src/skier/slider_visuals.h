// The in-game slider of slider steering: a thumb that follows the finger along a track
// at the bottom of the screen and rolls like a ball, shown with a tutorial hint until the
// first move, then fading out (fully visible for 3 s after the first move, gone 2.5 s later).
// The widget exists in both modes and is shown only in slider mode.
#pragma once

#include "platform/engine/object.h"

namespace ui {
class Widget;
}

namespace slopes {

class MoveRelativeToInputPoint : public engine::Component {
public:
    static constexpr float alphFadeSpeed = 0.4f;  // spelled so
    // Roll in degrees per unit of the UI camera's world space travelled.
    static constexpr float rotateMultiplier = -360;

    void awake() override;
    void onDestroy() override;
    void update() override;

    void onLevelReset();
    void onLevelStart();

    ui::Widget* thumb = nullptr;
    // The track's width across the whole screen, design units.
    static constexpr float FULL_TRACK = 900;
    ui::Widget* panel = nullptr;
    engine::GameObject* visualsRoot = nullptr;
    engine::GameObject* tutorialVisualsRoot = nullptr;
    engine::GameObject* background = nullptr;
    engine::Transform* left = nullptr;
    engine::Transform* right = nullptr;
    bool show = true;
    float alphaValue = 1;
    bool moved = false;

    // A root-space x in the UI camera's world units.
    float uiWorldX(float rootX) const;

private:
    void showOnlyInSliderMode();
    void placeOnSide();
};

// Sizes the slider's circle from the visual widget's width, so every screen keeps the
// authored proportions.
class ControllerLayoutTweak : public engine::Component {
public:
    void start() override;
    // Edit time: records both ratios from the current layout.
    void readCurrentRelativeOffsets();

    ui::Widget* visual = nullptr;
    ui::Widget* circle = nullptr;
    float circleRelativeToVisual = 0.16f;
    float circleRelativeOffsetFromCenter = 0;
};

// The slider under `parent` (the in-game HUD), anchored to the bottom of the screen.
engine::GameObject* buildSliderWidget(engine::GameObject& parent);

}  // namespace slopes
