/*
 * Animates a screen's scale and opacity as its state is entered or left. Enabling the object
 * starts a 0 to 1 tween, and tweenOutAll raises a static event whose listeners start a 1 to 0
 * tween. From there update advances the elapsed time and apply turns the progress into scale and
 * alpha. The continuation passed to tweenOutAll hangs on a timer of the same length, not on the
 * screens, so it does not depend on any screen having listened.
 */
#include "ui/kavrin_ui_tween.h"

#include <algorithm>

#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_root.h"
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
    // Negative ids mean no state, so they fail here even if the list held a -1.
    return id >= 0 && std::find(tweenableStates.begin(), tweenableStates.end(), id) != tweenableStates.end();
}

void KavrinUITween::awake() {
    // Removing first keeps a repeated awake from leaving two subscriptions.
    tweenOutEvent.remove(this, &KavrinUITween::onTweenOut);
    tweenOutEvent.add(this, &KavrinUITween::onTweenOut);
}

void KavrinUITween::onDestroy() { tweenOutEvent.remove(this, &KavrinUITween::onTweenOut); }

void KavrinUITween::onEnable() {
    int leaf = currentLeafStateId ? currentLeafStateId() : -1;
    int top = currentTopTierStateId ? currentTopTierStateId() : -1;
    // Matching either id lets a screen list a whole top-tier group instead of each leaf in it.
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
    // Length and scaling are sampled once per tween, so a settings change takes effect from the
    // next one.
    duration_ = duration();
    scales_ = !::ui::Accessibility::reducedMotion;
    engine::trace::event("screenMotion", {{"screen", std::string_view(gameObject().name)},
                                          {"way", to > from ? "in" : "out"},
                                          {"seconds", duration_},
                                          {"scale", scales_}});
    // Applies the starting values at once, so the screen does not stand at its old size until the
    // first update.
    apply(0);
}

void KavrinUITween::apply(float k) {
    // In: a small overshoot that settles; out: it falls away faster as it goes.
    const float eased = to_ > from_ ? ::ui::ease(::ui::Ease::OutBack, k) : ::ui::ease(::ui::Ease::InCubic, k);
    // Halfway out, the cubic ease gives 0.125, so the scale is still 0.875 while alpha is already
    // 0.5.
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
    // The cap makes the last apply receive exactly 1, and a zero duration finishes on the first
    // update.
    const float k = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    apply(k);
    if (k >= 1) {
        running_ = false;
        if (to_ > from_ && engine::trace::enabled()) traceTouchTargets();
    }
}

void KavrinUITween::traceTouchTargets() const {
    // Once the screen has settled: its smallest button, in design units, so a check can
    // hold every screen's touch targets to a finger's size.
    std::vector<::ui::Button*> buttons;
    gameObject().getComponentsInChildren<::ui::Button>(buttons);
    const ::ui::Button* smallest = nullptr;
    float width = 0, height = 0;
    int count = 0;
    for (const ::ui::Button* b : buttons) {
        const ::ui::Widget* w = b->isActiveAndEnabled() && b->interactable() ? ::ui::widgetOf(b->gameObject()) : nullptr;
        const ::ui::UIRoot* root = w ? w->root() : nullptr;
        if (!root || root->scale() <= 0 || w->alpha <= 0) continue;
        const ::ui::Rect r = w->screenRect();
        // Dividing by the root's scale turns screen size into design units: 120 across at scale
        // 1.5 counts as 80.
        const float bw = r.width / root->scale(), bh = r.height / root->scale();
        ++count;
        // Buttons compare by their shorter side, so 200 by 40 counts as smaller than 60 by 60.
        if (!smallest || std::min(bw, bh) < std::min(width, height)) {
            smallest = b;
            width = bw;
            height = bh;
        }
    }
    if (!smallest) return;
    engine::trace::event("touchTargets", {{"screen", std::string_view(gameObject().name)},
                                          {"buttons", count},
                                          {"smallest", std::string_view(smallest->gameObject().name)},
                                          {"width", width},
                                          {"height", height}});
}

}  // namespace slopes
