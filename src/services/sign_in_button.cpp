/*
 * Keeps the button's text and dimmer in step with whether the game service is ready, and turns a
 * press into signing in or out.
 */
#include "services/sign_in_button.h"

#include "platform/engine/log.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"
#include "services/game_service_bridge.h"
#include "services/service_dialogs.h"

namespace slopes {

void SignInButton::setUp() {
    if (button) button->setText("");
    if (dimmer) dimmer->gameObject().setActive(true);
    // Removed before it is added, so a repeated setUp leaves one subscription and a single refresh
    // per event.
    GameServiceBridge::initializationCompleteEvent.remove(this, &SignInButton::refresh);
    GameServiceBridge::initializationCompleteEvent.add(this, &SignInButton::refresh);
}

// Unsubscribes so the event cannot call into a destroyed component.
void SignInButton::onDestroy() { GameServiceBridge::initializationCompleteEvent.remove(this, &SignInButton::refresh); }

void SignInButton::onEnable() { refresh(); }

void SignInButton::refresh() { setLook(GameServiceBridge::isReady()); }

void SignInButton::setLook(bool signedIn) {
    if (dimmer) dimmer->gameObject().setActive(!signedIn);
    // Unlike the dimmed look suggests, the button stays pressable while signed out: it is
    // how the player signs in.
    if (button) button->setText(signedIn ? "Sign out" : "Sign in");
}

void SignInButton::UI_authenticate() {
    engine::log::info("Google Play button pressed");
    if (!GameServiceBridge::isReady()) {
        // The look is left alone here; refresh updates it when the initialization event fires.
        GameServiceBridge::initialize();
        return;
    }
    GameServiceBridge::signOut();
    setLook(false);
    showNote("UI-Icon-Check", "Play Games", "Signing out");
}

}  // namespace slopes
