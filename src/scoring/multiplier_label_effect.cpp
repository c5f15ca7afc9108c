/*
 * Turns a change of a multiplier into a short animation of its label. A show call goes through
 * play(), which restarts a clock running from 0 to 1, and update() advances it every frame while
 * apply() writes the blended colour and scale into the label. The clock stands past 1 when idle,
 * so running() needs no separate flag.
 */
#include "scoring/multiplier_label_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/world.h"
#include "platform/ui/label.h"
#include "scoring/kavrin_curve_resources.h"

namespace slopes {

ui::Color LabelGradient::at(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return ui::Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                     from.a + (to.a - from.a) * t);
}

float MultiplierLabelEffect::curveValue(Curve c, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The shared curves once start-up has loaded them; the same shapes by formula before.
    static constexpr const char* kNames[] = {"slamIn", "multiplierDown", "multiplierHIde"};
    // kNames is indexed by the enum's value, so its order must stay that of Curve.
    if (const engine::AnimationCurve* shared = KavrinCurveResources::find(kNames[static_cast<int>(c)]))
        return shared->evaluate(t);
    switch (c) {
    case Curve::SlamIn:
        // Big, then settles with a small rebound.
        return 1 + 0.8f * (1 - t) * (1 - t) * std::cos(t * 6.0f);
    case Curve::MultiplierDown:
        // A shrug: dips and comes back.
        return 1 - 0.3f * std::sin(t * 3.14159265f);
    case Curve::MultiplierHide:
        return 1 - t;
    }
    return 1;
}

void MultiplierLabelEffect::awake() {
    // This is the colour clear() puts back, so it counts only if the label is already set here.
    if (label) defautl = label->color;
}

void MultiplierLabelEffect::showEffectUp() { play(0.5f, Curve::SlamIn, up); }
void MultiplierLabelEffect::showEffectDown() { play(0.5f, Curve::MultiplierDown, down); }
void MultiplierLabelEffect::showEffectHide() { play(0.4f, Curve::MultiplierHide, hide); }

void MultiplierLabelEffect::play(float seconds, Curve c, const LabelGradient& g) {
    if (!label || !gameObject().activeInHierarchy()) return;
    // An earlier hide effect may have switched the label off.
    label->gameObject().setActive(true);
    duration = seconds;
    curve = c;
    gradient = &g;
    elapsed = 0;
    // The clock is a fraction of the effect: 0.5 seconds give speed 2, so a frame of 0.1 seconds
    // advances it by 0.2.
    speed = 1 / duration;
    apply();
}

void MultiplierLabelEffect::update() {
    if (!running()) return;
    elapsed += speed * engine::time().deltaTime;
    // The frame that passes 1 is still applied; at() and curveValue() clamp it, so the effect
    // lands exactly on its end values.
    apply();
    // The hide effect ends with the label gone.
    if (!running() && curve == Curve::MultiplierHide && label) label->gameObject().setActive(false);
}

void MultiplierLabelEffect::apply() {
    if (!label || !gradient) return;
    label->color = gradient->at(elapsed);
    label->effectScale = magnitude * curveValue(curve, elapsed);
}

void MultiplierLabelEffect::clear() {
    elapsed = 2;
    gradient = nullptr;
    if (!label) return;
    label->color = defautl;
    label->effectScale = 1;
}

}  // namespace slopes
