/*
 * Merges two routes of platform reports, the component callbacks and the app driver's events, into
 * the static events. Both routes meet in suspend and resume, where appIsActive lets just a change
 * of state through, so reports may overlap or repeat.
 */
#include "flow/app_suspension.h"

#include "platform/engine/automation.h"

namespace slopes {

void AppSuspension::awake() {
    using namespace engine::automation;
    // Removing before adding leaves one subscription if awake runs again.
    appSuspended().remove(this, &AppSuspension::suspend);
    appSuspended().add(this, &AppSuspension::suspend);
    appResumed().remove(this, &AppSuspension::resume);
    appResumed().add(this, &AppSuspension::resume);
    appQuitting().remove(this, &AppSuspension::onApplicationQuit);
    appQuitting().add(this, &AppSuspension::onApplicationQuit);
}

void AppSuspension::onDestroy() {
    using namespace engine::automation;
    appSuspended().removeOwner(this);
    appResumed().removeOwner(this);
    appQuitting().removeOwner(this);
}

void AppSuspension::onApplicationFocus(bool hasFocus) {
    if (hasFocus)
        resume();
    else
        suspend();
}

void AppSuspension::onApplicationPause(bool paused) {
    if (paused)
        suspend();
    else
        resume();
}

void AppSuspension::suspend() {
    if (!appIsActive) return;
    // The flag changes before the event goes out, so a listener that causes another suspend report
    // does not raise it twice.
    appIsActive = false;
    suspendingAppEvent.invoke();
}

void AppSuspension::resume() {
    if (appIsActive) return;
    appIsActive = true;
    resumingAppEvent.invoke();
}

void AppSuspension::onApplicationQuit() {
    if (didAlreadyQuit) return;
    didAlreadyQuit = true;
    quittingAppEvent.invoke();
}

}  // namespace slopes
