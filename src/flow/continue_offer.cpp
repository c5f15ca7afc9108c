/*
 * Decides what the continue offer shows and passes its taps on. ContinueAvailability picks the
 * buttons when enabled and starts the fade, which ContinueFade advances each frame in unscaled
 * time. ContinueButton hands taps to the shared Continue, which checks again whether a continue is
 * allowed.
 */
#include "flow/continue_offer.h"

#include <algorithm>

#include "flow/event_manager.h"
#include "flow/flow_hooks.h"
#include "flow/game_controller.h"
#include "platform/engine/world.h"
#include "ui/widget_bridge.h"

namespace slopes {

void ContinueFade::initialize() {
    fadeDuration = 3.0f;
    // Takes the present alpha as the fade's goal, so this must run before onEnable or a fade sets
    // alpha to 0.
    maxAlpha = alpha;
}

void ContinueFade::onEnable() {
    if (!running_) {
        alpha = 0;
        WidgetBridge::setAlpha(gameObject(), 0);
    }
}

void ContinueFade::onDisable() { running_ = false; }

void ContinueFade::startFadeIn() {
    startTime_ = world().time().unscaledTime;
    progress_ = 0;
    nextAlpha_ = 0;
    running_ = true;
}

void ContinueFade::update() {
    if (!running_) return;
    float elapsed = static_cast<float>(world().time().unscaledTime - startTime_);
    // With a length of 3 seconds, 1.5 elapsed seconds give 0.5. A length of zero or less gives 1
    // without dividing.
    progress_ = fadeDuration > 0 ? std::min(1.0f, elapsed / fadeDuration) : 1.0f;
    // The alpha computed last frame is applied now, as the original fade did.
    alpha = nextAlpha_;
    WidgetBridge::setAlpha(gameObject(), alpha);
    nextAlpha_ = maxAlpha * (fadeInCurve ? fadeInCurve(progress_) : progress_);
    if (progress_ >= 1) running_ = false;
}

void ContinueAvailability::onEnable() { refresh(); }

void ContinueAvailability::refresh() {
    auto set = [](engine::GameObject* o, bool on) {
        if (o) o->setActive(on);
    };
    if (Continue::Instance().allowContinue()) {
        // An unset hook counts as unavailable, so the disabled twin of the button shows instead.
        bool ad = FlowHooks::adHasPreloaded && FlowHooks::adHasPreloaded();
        bool coins = FlowHooks::walletHasCoins && FlowHooks::walletHasCoins(Continue::COIN_COST);
        set(adButton, ad);
        set(adButtonDisabled, !ad);
        set(coinButton, coins);
        set(coinButtonDisabled, !coins);
        set(otherVisuals, ad || coins);
    } else {
        set(adButton, false);
        set(adButtonDisabled, false);
        set(coinButton, false);
        set(coinButtonDisabled, false);
        set(otherVisuals, false);
    }
    if (fade) fade->startFadeIn();
}

void ContinueButton::start() {
    if (coinCostLabel) coinCostLabel(std::to_string(Continue::COIN_COST));
}
void ContinueButton::UI_continueByAd() { Continue::Instance().viewAdToContinue(); }
void ContinueButton::UI_continueByCoins() { Continue::Instance().payCoinsToContinue(); }

void SkipEndGameWait::UI_onTap() { EventManager::TriggerEvent(KavrinEvent::Forward); }

}  // namespace slopes
