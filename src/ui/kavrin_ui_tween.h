// Screens scale in when shown in one of their states and scale out when their state is
// left. tweenOutAll is how a state leaves: it tells the screens of that state to scale
// out and continues 0.2 s later (real time). One shared timer carries the continuation,
// so when two tween-outs are requested within 0.2 s only the later one continues.
// The scale eases (a small pop in, a quick drop out) and the screen fades with it; with
// reduced motion a screen only fades, in a third of the time, and the state goes on as
// soon as it has.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class KavrinUITween : public engine::Component {
public:
    static constexpr float SCALE_TWEEN_DURATION = 0.2f;

    static void tweenOutAll(int stateId, std::function<void()> doAfterTweens);
    // How long a screen takes to come or go now (shorter with reduced motion).
    static float duration();
    // Raised with the state id whose screens should scale out.
    static inline engine::Event<int> tweenOutEvent;

    // Hooks filled by the flow: the ids of the current leaf state and top-tier group
    // (-1 when none). Unset: no state, so nothing scales in.
    static inline std::function<int()> currentLeafStateId;
    static inline std::function<int()> currentTopTierStateId;

    // The states (GameStateID values) in which this element animates.
    std::vector<int> tweenableStates;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    ~KavrinUITween() override { onDestroy(); }
    void update() override;

    bool isTweening() const { return running_; }

private:
    void onTweenOut(int stateId);
    bool listed(int id) const;
    void startTween(float from, float to);

    bool running_ = false;
    void apply(float k);
    void traceTouchTargets() const;
    float from_ = 1, to_ = 1, elapsed_ = 0, duration_ = SCALE_TWEEN_DURATION;
    bool scales_ = true;
};

}  // namespace slopes
