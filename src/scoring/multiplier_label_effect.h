// The pop of a multiplier readout when its value changes: a short scale curve and a
// colour gradient over the label, up (it rose), down (it fell) or hide (it is gone).
#pragma once

#include "platform/engine/object.h"
#include "platform/ui/geometry.h"

namespace ui {
class Label;
}

namespace slopes {

// Two colours and a blend between them; enough for the readouts' flashes.
struct LabelGradient {
    ui::Color from{1, 1, 1, 1};
    ui::Color to{1, 1, 1, 1};
    ui::Color at(float t) const;
};

class MultiplierLabelEffect : public engine::Component {
public:
    enum class Curve { SlamIn, MultiplierDown, MultiplierHide };

    ui::Label* label = nullptr;
    float elapsed = 2;  // past 1: nothing runs
    Curve curve = Curve::SlamIn;
    float duration = 0.2f;
    float speed = 5;
    float magnitude = 1;
    LabelGradient up, down, hide;
    const LabelGradient* gradient = nullptr;
    ui::Color defautl{1, 1, 1, 1};  // the label's colour at creation

    void showEffectUp();
    void showEffectDown();
    void showEffectHide();
    // Stops it: the creation colour and scale 1 again.
    void clear();
    bool running() const { return elapsed <= 1; }
    // The curves' value at t in 0..1 (a scale factor).
    static float curveValue(Curve c, float t);

    void awake() override;
    void update() override;

private:
    void play(float seconds, Curve c, const LabelGradient& g);
    void apply();
};

}  // namespace slopes
