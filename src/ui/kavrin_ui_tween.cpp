/*
 * Scales a UI element linearly between 0 and 1 in unscaled time. Enabling starts a grow if the
 * current leaf or top-tier state is listed, while the static event, subscribed from awake until
 * destruction, starts a shrink in enabled components that list the state. Both only set the
 * tween's start values; update does the moving until running_ drops.
 */
#include "ui/kavrin_ui_tween.h"

#include <algorithm>

#include "platform/engine/world.h"
#include "util/timer.h"

namespace slopes {

void KavrinUITween::tweenOutAll(int stateId, std::function<void()> doAfterTweens) {
    tweenOutEvent.invoke(stateId);
    Timer::shared("UITweenOutTimer", true)->setTimer(SCALE_TWEEN_DURATION, std::move(doAfterTweens), false);
}

bool KavrinUITween::listed(int id) const {
    return id >= 0 && std::find(tweenableStates.begin(), tweenableStates.end(), id) != tweenableStates.end();
}

void KavrinUITween::awake() {
    // Removing first keeps a repeated awake from subscribing this component twice.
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
    transform().setLocalScale(engine::Vec3(from));
}

void KavrinUITween::update() {
    if (!running_) return;
    elapsed_ += world().time().unscaledDeltaTime;
    // Capped at 1 so a long frame ends exactly on to_; 0.05 s into a shrink, k is 0.25 and the
    // scale 0.75.
    float k = std::min(1.0f, elapsed_ / SCALE_TWEEN_DURATION);
    transform().setLocalScale(engine::Vec3(from_ + (to_ - from_) * k));
    if (k >= 1) running_ = false;
}

}  // namespace slopes
