/*
 * Sends a back press to the newest pushed callback, or to the flow when none is pushed. The
 * callbacks live in one static stack, created on first use, so dialogs can push before a component
 * awakes. update runs the cooldown down and then polls the key, while press restarts the cooldown
 * before it notifies anyone.
 */
#include "flow/back_stack.h"

#include "flow/event_manager.h"
#include "platform/engine/world.h"
#include "ui/dialog_hooks.h"

namespace slopes {

void BackStack::addCallback(Callback callback) {
    if (!callback) return;
    if (!callbackStack) {
        callbackStack = new std::vector<Callback>();
        callbackStack->reserve(3);
    }
    callbackStack->push_back(std::move(callback));
}

void BackStack::cancelCurrentCallback() {
    if (callbackStack && !callbackStack->empty()) callbackStack->pop_back();
}

void BackStack::clearAllCallbacks() {
    if (callbackStack) callbackStack->clear();
}

size_t BackStack::callbackCount() { return callbackStack ? callbackStack->size() : 0; }

void BackStack::activateForcedCooldown() {
    if (myInstance) myInstance->startCooldown();
}

void BackStack::awake() {
    if (!myInstance) {
        myInstance = this;
        if (!callbackStack) {
            callbackStack = new std::vector<Callback>();
            callbackStack->reserve(3);
        }
    }
    // Dialogs sit below the flow; they reach the back key through these hooks.
    DialogHooks::addBackCallback = [](std::function<void()> cb) { addCallback(std::move(cb)); };
    DialogHooks::cancelBackCallback = [] { cancelCurrentCallback(); };
}

BackStack::~BackStack() {
    // A second instance going away must not clear callbacks that the current one still serves.
    if (myInstance == this) {
        myInstance = nullptr;
        clearAllCallbacks();
    }
}

void BackStack::onDestroy() {
    if (myInstance == this) {
        myInstance = nullptr;
        clearAllCallbacks();
        DialogHooks::addBackCallback = nullptr;
        DialogHooks::cancelBackCallback = nullptr;
    }
}

void BackStack::startCooldown() {
    cooldownRemaining = TAP_COOLDOWN;
    coolingDown_ = true;
}

void BackStack::update() {
    if (coolingDown_) {
        // Unscaled time lets the cooldown run out even while the game is paused at time scale 0.
        cooldownRemaining -= world().time().unscaledDeltaTime;
        if (cooldownRemaining > 0) return;
        coolingDown_ = false;
    }
    if (world().input().backPressed()) press();
}

void BackStack::press() {
    if (coolingDown_) return;
    startCooldown();
    // These listeners run before the stack is read, so a callback they push or pop changes which
    // one answers this press.
    onPressEvent.invoke();
    if (callbackStack && !callbackStack->empty()) {
        // Copy: the answer pops itself.
        Callback top = callbackStack->back();
        top();
    } else {
        EventManager::TriggerEvent(KavrinEvent::Back);
        outOfCallbacksEvent.invoke();
    }
}

}  // namespace slopes
