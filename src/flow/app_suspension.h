// Turns the platform's focus, pause and quit reports into one notification each: a
// suspension reported both as a focus loss and as a pause raises suspendingAppEvent once,
// and quitting is announced once.
#pragma once

#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class AppSuspension : public engine::Component {
public:
    static inline engine::Event<> suspendingAppEvent;
    static inline engine::Event<> resumingAppEvent;
    static inline engine::Event<> quittingAppEvent;

    bool appIsActive = true;
    bool didAlreadyQuit = false;

    // Platform reports.
    void onApplicationFocus(bool hasFocus);
    void onApplicationPause(bool paused);
    void onApplicationQuit();

    // Listens to the app driver's suspend, resume and quit notifications.
    void awake() override;
    void onDestroy() override;
    ~AppSuspension() override { onDestroy(); }

private:
    void suspend();
    void resume();
};

}  // namespace slopes
