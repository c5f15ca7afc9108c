// The full-screen transition wipe. On InitiateStateChange it covers the screen, raises
// fullHiddenEvent (which commits the pending state change) and uncovers again, blocking
// input meanwhile. Transitions in this game skip it; it serves callers that want the wipe.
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
    float fill() const { return fill_; }
    bool blocking() const { return blocking_; }

    void onEnable() override;
    void onDisable() override;

private:
    void onInitiate();
    engine::Routine cover();
    engine::Routine uncover();
    void setFill(float f);

    float fill_ = 0;
    bool blocking_ = false;
    engine::RoutineId running_ = 0;
};

}  // namespace slopes
