// The yeti's body during its attack: it rears up, then lunges forward over the blow and
// settles; while running it bobs. Poses the model under the yeti from the animator's state.
#pragma once

#include "platform/engine/animation.h"
#include "platform/engine/object.h"

namespace slopes {

class YetiStrikePose : public engine::Component {
public:
    engine::Animator* animator = nullptr;
    static constexpr float REAR_DEGREES = -18;
    static constexpr float LUNGE_DEGREES = 38;

    void lateUpdate() override;
    // The pitch (degrees, forward positive) and forward reach at a point 0..1 of the attack.
    static float attackPitch(float t);
    static float attackReach(float t);
};

}  // namespace slopes
