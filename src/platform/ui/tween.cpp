/*
 * Advances a fraction between 0 and 1 each frame, shapes it with an easing or a curve, and lets a
 * subclass blend its two end values by the result. Starting a tween with begin captures the
 * object's current value and sets it playing; nothing moves until the next update. The fraction
 * survives stopping and turning round, so a reversed tween continues from where it stands.
 */
#include "platform/ui/tween.h"

#include <cmath>

#include "platform/engine/world.h"
#include "platform/ui/accessibility.h"

namespace ui {

void Tween::play(bool forward) {
    forward_ = forward;
    playing_ = true;
    delayLeft_ = delaySeconds;
}

void Tween::resetToBeginning() {
    factor_ = forward_ ? 0.0f : 1.0f;
    apply(valueAt(factor_));
}

void Tween::sample(float f) {
    factor_ = std::clamp(f, 0.0f, 1.0f);
    apply(valueAt(factor_));
}

float Tween::valueAt(float f) const { return curve ? curve(f) : ease(easing, f); }

void Tween::update() {
    if (!playing_) return;
    const engine::Time& time = world().time();
    float dt = ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // With 0.05 s of delay left and a 0.08 s frame, 0.03 s goes to the movement.
        dt = -delayLeft_;  // the rest of this frame counts
        delayLeft_ = 0;
    }
    // Reduced motion shortens one-shot moves; loops keep their pace.
    const float duration = style == Style::Once ? durationSeconds * Accessibility::tweenTimeScale() : durationSeconds;
    // No duration means a full step, so one update covers the whole range.
    float step = duration > 0 ? dt / duration : 1.0f;
    float f = factor_ + (forward_ ? step : -step);
    bool finished = false;
    switch (style) {
        case Style::Once:
            if (f >= 1 || f <= 0) {
                f = std::clamp(f, 0.0f, 1.0f);
                finished = true;
            }
            break;
        case Style::Loop:
            // Keeps the fractional part: 1.1 wraps to 0.1, and -0.1 in reverse to 0.9.
            f = f - std::floor(f);
            break;
        case Style::PingPong:
            // 1.1 turns into 0.9 heading back; the clamp below catches a step longer than the
            // range.
            if (f > 1) {
                f = 2 - f;
                forward_ = false;
            } else if (f < 0) {
                f = -f;
                forward_ = true;
            }
            f = std::clamp(f, 0.0f, 1.0f);
            break;
    }
    factor_ = f;
    apply(valueAt(factor_));
    if (finished) {
        // Cleared before the callback, so a handler can start the tween again without it being
        // stopped here.
        playing_ = false;
        onFinished.invoke();
    }
}

template <class T>
static T* getOrAdd(engine::GameObject& o) {
    if (T* t = o.getComponent<T>()) return t;
    return o.addComponent<T>();
}

TweenPosition* TweenPosition::begin(engine::GameObject& object, float duration, Vec3 to) {
    auto* t = getOrAdd<TweenPosition>(object);
    t->from = object.transform().localPosition();
    t->to = to;
    t->durationSeconds = duration;
    t->playForward();
    // play() leaves the factor alone, so a reused component must be rewound.
    t->factor_ = 0;
    return t;
}

void TweenPosition::apply(float v) { transform().setLocalPosition(from + (to - from) * v); }

TweenScale* TweenScale::begin(engine::GameObject& object, float duration, Vec3 to) {
    auto* t = getOrAdd<TweenScale>(object);
    t->from = object.transform().localScale();
    t->to = to;
    t->durationSeconds = duration;
    t->playForward();
    t->factor_ = 0;
    return t;
}

void TweenScale::apply(float v) { transform().setLocalScale(from + (to - from) * v); }

TweenAlpha* TweenAlpha::begin(engine::GameObject& object, float duration, float to) {
    auto* t = getOrAdd<TweenAlpha>(object);
    Widget* w = widgetOf(object);
    t->from = w ? w->alpha : 1.0f;
    t->to = to;
    t->durationSeconds = duration;
    t->playForward();
    t->factor_ = 0;
    return t;
}

void TweenAlpha::apply(float v) {
    if (Widget* w = widgetOf(gameObject())) w->alpha = from + (to - from) * v;
}

}  // namespace ui
