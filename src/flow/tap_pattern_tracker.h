// The hidden tap rhythm on the options screen that opens the developer options.
//
// The rhythm (after the first tap, which starts it): tap, tap, tap quickly (each within
// 0.6 s), then hold still for 1.0 s (a tap then fails the attempt), then tap twice quickly
// again (each within 0.6 s), and finally hold still for 0.8 s. Roughly: "tap-tap-tap-tap
// ... pause ... tap-tap ... pause". A failed attempt blocks tracking for 5 s.
#pragma once

#include <array>

#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class Timer;

class TapPatternTracker : public engine::Component {
public:
    struct Beat {
        bool doBeat = false;  // a tap must come before the duration ends; else none may come
        float duration = 0;
    };
    static constexpr int kBeats = 8;
    static constexpr float FAIL_COOLDOWN = 5.0f;

    static inline engine::Event<> patternCompletedEvent;
    static inline bool isTrackingDisabled = true;
    static void enableTracking() { isTrackingDisabled = false; }
    static void disableTracking() { isTrackingDisabled = true; }

    // Bound to the control on the options screen.
    void tap();

    void awake() override;

    int index() const { return index_; }
    bool coolingDown() const { return coolingDown_; }
    static const std::array<Beat, kBeats>& rhythm();

private:
    void nextBeat();
    void fail();
    Timer* timer();

    Timer* timer_ = nullptr;
    int index_ = 0;
    bool coolingDown_ = false;
};

}  // namespace slopes
