// The full-screen transition wipe. On InitiateStateChange it covers the screen, raises
// fullHiddenEvent (which commits the pending state change) and uncovers again, blocking
// input meanwhile. Transitions in this game skip it; it serves callers that want the wipe.
// With reduced motion it never flashes the screen: a short fade by the clock to a veil
// that leaves the screen behind it seen, instead of a bright wipe frame by frame.
#pragma once

#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace slopes {

class FillUnfillSprite : public engine::Component {
public:
    static inline engine::Event<> fullHiddenEvent;

    // Fill change per frame (authored).
    float increment = 0.08f;
    // With reduced motion: seconds to fade in (and out), and the veil's strongest opacity.
    static constexpr float REDUCED_FADE_SECONDS = 0.12f;
    static constexpr float REDUCED_PEAK_ALPHA = 0.55f;
    float fill() const { return fill_; }
    bool blocking() const { return blocking_; }

    void onEnable() override;
    void onDisable() override;

private:
    void onInitiate();
    engine::Routine cover();
    engine::Routine uncover();
    // One frame's step of the fill (direction +1 or -1): the increment, or with reduced
    // motion the share of the fade this frame's clock gives.
    void step(float direction);
    void setFill(float f);

    float fill_ = 0;
    bool blocking_ = false;
    bool reduced_ = false;
    engine::RoutineId running_ = 0;
};

}  // namespace slopes
