// Turns the first finger on the screen (the mouse is finger 0) into `relativeX`, the
// steering target across the slope. Drag mode is relative: moving the finger sideways by
// some distance on the slope, as the game camera sees it, moves the target by as much.
// Slider mode is absolute: in the lower 60 % of the screen the target is the point of the
// slope under the finger. On a keyboard the left and right arrows (and A, D) move the
// target at a steady rate in either mode; a gamepad's d-pad does the same and its left
// stick moves it at a rate that follows how far it is pushed.
//
// One-handed play: the slider can take only the left or the right half of the screen
// (its track spans that half, the target still both walls), and hold-to-steer replaces
// both modes: holding the left or right half of the screen steers that way like a key.
//
// The choice of mode is the "fv_input" record, read on first use and saved on every change;
// the slider's side is the "sliderSide" record and hold-to-steer the "holdSteer" record.
#pragma once

#include <memory>
#include <optional>

#include "persistence/named_containers.h"
#include "persistence/value_containers.h"
#include "platform/engine/math.h"
#include "platform/engine/mesh.h"
#include "platform/engine/object.h"

namespace ui {
class UIRoot;
}

namespace slopes {

class InputPositionTracker : public engine::Component {
public:
    static constexpr const char* SAVE_PATH = "fv_input";
    static constexpr const char* SLIDER_SIDE_PATH = "sliderSide";
    static constexpr const char* HOLD_STEER_PATH = "holdSteer";
    enum class SliderSide : int { Both = 0, Left = 1, Right = 2 };
    // Upper edge of the slider's touch area, as a fraction of the screen height from the bottom.
    static constexpr float SLIDER_AREA = 0.6f;
    // Keyboard steering, slope units per second.
    static constexpr float KEY_STEER_SPEED = 10;

    // The steering target x across the slope; not clamped here.
    static inline float relativeX = 0;
    // Slider mode: the finger in UI root space (for the thumb); zero outside the touch area.
    static inline engine::Vec3 inputScreenPoint{0};

    static bool useSlider();
    static void setUseSlider(bool on);
    static bool inputIntroduced();
    static void setInputIntroduced(bool on);
    static SliderSide sliderSide();
    static void setSliderSide(SliderSide side);
    static bool holdToSteer();
    static void setHoldToSteer(bool on);
    // True while a run reads the steering (the arrows and the pad steer, not the menus).
    // (The tracker is also enabled again when a finished run is cleared; that is no run.)
    static bool steeringLive();
    // Forgets the record and the target (tests, data wipe).
    static void resetStatics();

    void awake() override;
    void onDestroy() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // The slope x under a screen point (pixels, origin bottom left), if the ray meets it.
    std::optional<float> groundX(engine::Vec2 screenPoint) const;
    // Slider mode: where on the screen the slope is read for a finger (see the .cpp).
    engine::Vec2 sliderGroundPoint(engine::Vec2 finger) const;

    engine::Camera* targetCamera = nullptr;
    ui::UIRoot* uiCamera = nullptr;
    float previousRelative = 0;

    // Handlers.
    void onLevelStart() { setEnabled(true); }
    void onResume() { setEnabled(true); }
    void onStop() { setEnabled(false); }
    void onResetOrContinue();

private:
    static InputSelectionContainer& record();
    engine::Camera* camera() const { return targetCamera ? targetCamera : engine::Camera::main(); }
    void dragStep();
    void sliderStep();
    void keyStep();
    void holdStep();
    static inline std::unique_ptr<InputSelectionContainer> record_;
    static inline std::unique_ptr<IntContainer> sliderSide_;
    static inline std::unique_ptr<BoolContainer> holdSteer_;
    static inline bool live_ = false;
    bool dragging_ = false;
    // Which way keys, d-pad or stick steered last frame (-1, 0, 1): the trace tells each turn.
    int keyTurn_ = 0;
};

}  // namespace slopes
