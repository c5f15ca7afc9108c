/*
 * Turns widget clicks into flow events behind one shared timer: a tap during the cooldown is
 * merely counted, while another tap runs its callbacks, raises its event and normally restarts the
 * timer.
 */
#include "flow/kavrin_button.h"

#include "flow/event_manager.h"
#include "util/timer.h"

namespace slopes {

namespace {
Timer* cooldownTimer() { return Timer::shared("ButtonCooldownTimer", true); }
}  // namespace

bool ButtonCooldown::isRunning() { return cooldownTimer()->isRunning(); }
void ButtonCooldown::start() { cooldownTimer()->setTimer(GLOBAL_COOLDOWN, nullptr, false); }

void SimpleEventDispatcher::UI_simpleSignal() {
    if (ButtonCooldown::isRunning()) {
        ++ButtonCooldown::swallowedTaps;
        return;
    }
    if (kavrinEvent != KavrinEvent::Default) EventManager::TriggerEvent(kavrinEvent);
    // Starts even when the event is Default and nothing was raised.
    ButtonCooldown::start();
}

void KavrinButton::UI_simpleSignal() {
    if (ButtonCooldown::isRunning()) {
        ++ButtonCooldown::swallowedTaps;
        return;
    }
    // Copy: a callback may change the list (or destroy this button's screen).
    std::vector<std::function<void()>> callbacks = onClick;
    // Read before the callbacks run, for the same reason as the copy: afterwards the members may
    // be gone.
    const KavrinEvent event = kavrinEvent;
    const bool startCooldown = !ignoreCooldown;
    for (auto& cb : callbacks)
        if (cb) cb();
    if (event != KavrinEvent::Default) EventManager::TriggerEvent(event);
    if (startCooldown) ButtonCooldown::start();
}

}  // namespace slopes
