#include "ui/kavrin_ui_tween.h"

#include <algorithm>

#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/easing.h"
#include "platform/ui/widget.h"
#include "util/timer.h"

namespace slopes {

float KavrinUITween::duration() { return SCALE_TWEEN_DURATION * ::ui::Accessibility::tweenTimeScale(); }

void KavrinUITween::tweenOutAll(int stateId, std::function<void()> doAfterTweens) {
    tweenOutEvent.invoke(stateId);
    Timer::shared("UITweenOutTimer", true)->setTimer(duration(), std::move(doAfterTweens), false);
}

bool KavrinUITween::listed(int id) const {
    return id >= 0 && std::find(tweenableStates.begin(), tweenableStates.end(), id) != tweenableStates.end();
}

void KavrinUITween::awake() {
    tweenOutEvent.remove(this, &KavrinUITween::onTweenOut);
    tweenOutEvent.add(this, &KavrinUITween::onTweenOut);
}

void KavrinUITween::onDestroy() { tweenOutEvent.remove(this, &KavrinUITween::onTweenOut); }

void KavrinUITween::onEnable() {
    int leaf = currentLeafStateId ? currentLeafStateId() : -1;
    int top = currentTopTierStateId ? currentTopTierStateId() : -1;
    if (listed(leaf) || listed(top)) startTween(0, 1);
}

void KavrinUITween::onTweenOut(int stateId) {
    if (isActiveAndEnabled() && listed(stateId)) startTween(1, 0);
}

void KavrinUITween::startTween(float from, float to) {
    from_ = from;
    to_ = to;
    elapsed_ = 0;
    running_ = true;
    duration_ = duration();
    scales_ = !::ui::Accessibility::reducedMotion;
    engine::trace::event("screenMotion", {{"screen", std::string_view(gameObject().name)},
                                          {"way", to > from ? "in" : "out"},
                                          {"seconds", duration_},
                                          {"scale", scales_}});
    apply(0);
}

void KavrinUITween::apply(float k) {
    // In: a small overshoot that settles; out: it falls away faster as it goes.
    const float eased = to_ > from_ ? ::ui::ease(::ui::Ease::OutBack, k) : ::ui::ease(::ui::Ease::InCubic, k);
    const float scale = scales_ ? from_ + (to_ - from_) * eased : 1.0f;
    transform().setLocalScale(engine::Vec3(scale));
    // The fade leads the scale in (readable, and taking taps, well before it settles) and
    // trails it out.
    if (auto* w = gameObject().getComponent<::ui::Widget>()) {
        const float fade = to_ > from_ ? std::min(1.0f, k * 2.5f) : k;
        w->alpha = from_ + (to_ - from_) * fade;
    }
}

void KavrinUITween::update() {
    if (!running_) return;
    elapsed_ += world().time().unscaledDeltaTime;
    const float k = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    apply(k);
    if (k >= 1) running_ = false;
}

}  // namespace slopes
