// Buttons that raise flow events, with the shared tap cooldown: while it runs (0.3 s of
// real time after a tap, also while the game is paused) taps on every such button are
// ignored.
#pragma once

#include <functional>
#include <vector>

#include "flow/kavrin_event.h"
#include "platform/engine/object.h"

namespace slopes {

struct ButtonCooldown {
    static constexpr float GLOBAL_COOLDOWN = 0.3f;
    static bool isRunning();
    static void start();
    // Taps the running cooldown swallowed, so a scripted press can tell it did nothing.
    static inline int swallowedTaps = 0;
};

// Raises its event when its widget is clicked, unless the cooldown runs; then starts it.
class SimpleEventDispatcher : public engine::Component {
public:
    KavrinEvent kavrinEvent = KavrinEvent::Default;
    void UI_simpleSignal();
};

// The standard button: its own callbacks first, then its flow event. With ignoreCooldown
// it does not start the cooldown itself (but is still blocked while one runs).
class KavrinButton : public engine::Component {
public:
    KavrinEvent kavrinEvent = KavrinEvent::Default;
    bool ignoreCooldown = false;
    std::vector<std::function<void()>> onClick;
    void UI_simpleSignal();
};

}  // namespace slopes
