// The device back key (Escape on a desktop). Open dialogs push their negative answer and
// pop it when answered; with nothing pushed the key raises the flow event Back. After
// every press the key is ignored for TAP_COOLDOWN seconds of real time.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class BackStack : public engine::Component {
public:
    static constexpr float TAP_COOLDOWN = 0.5f;
    using Callback = std::function<void()>;

    static inline BackStack* myInstance = nullptr;
    static inline engine::Event<> onPressEvent;
    static inline engine::Event<> outOfCallbacksEvent;

    // Pushes a non-empty callback.
    static void addCallback(Callback callback);
    // Pops the top callback, if any.
    static void cancelCurrentCallback();
    static void clearAllCallbacks();
    static size_t callbackCount();
    // Ignores the back key for the next TAP_COOLDOWN seconds (if a back stack exists).
    static void activateForcedCooldown();

    float cooldownRemaining = 0;

    void awake() override;
    void onDestroy() override;
    ~BackStack() override;
    void update() override;

    // The same as a press of the key (scripts' `back`, tests).
    void press();

private:
    void startCooldown();
    bool coolingDown_ = false;
    static inline std::vector<Callback>* callbackStack = nullptr;
};

}  // namespace slopes
