/*
 * Pays coins when an ad closes, for two separate offers. A press subscribes the offer's handler to
 * the shared adClosedEvent, then asks KavrinAdSystem to show. The close runs the handler, which
 * unsubscribes itself before paying, so one ad pays once.
 */
#include "services/ad_rewards.h"

#include "platform/engine/trace.h"
#include "scoring/player_save.h"
#include "scoring/scoring.h"
#include "services/kavrin_ad_system.h"
#include "services/service_dialogs.h"
#include "platform/engine/random.h"

namespace slopes {

// ---- double coins ----

void DoubleCoinsWithAd::setLook(bool active) {
    active_ = active;
    if (activeButton) activeButton->setActive(active);
    if (disabledButton) disabledButton->setActive(!active);
}

void DoubleCoinsWithAd::onEnable() {
    setLook(KavrinAdSystem::hasAdPreloaded() && !Scoring::gameResults().coinsDoubledWithAd);
}

// Leaving the screen gives up a pending doubling, while the menu's offer keeps its handler until
// it is destroyed.
void DoubleCoinsWithAd::onDisable() { AdProvider::adClosedEvent.remove(this, &DoubleCoinsWithAd::reward); }

void DoubleCoinsWithAd::UI_doubleCoinsWithAd() {
    if (!active_) return;
    // A press uses up the button even if no ad shows; onEnable alone can light it again.
    setLook(false);
    // Only an ad that shows may pay: a handler left waiting would be paid by a later,
    // unrelated ad.
    if (!KavrinAdSystem::hasAdPreloaded()) return;
    AdProvider::adClosedEvent.remove(this, &DoubleCoinsWithAd::reward);
    AdProvider::adClosedEvent.add(this, &DoubleCoinsWithAd::reward);
    if (!KavrinAdSystem::show()) AdProvider::adClosedEvent.remove(this, &DoubleCoinsWithAd::reward);
}

void DoubleCoinsWithAd::reward() {
    AdProvider::adClosedEvent.remove(this, &DoubleCoinsWithAd::reward);
    GameResultSet& r = Scoring::gameResults();
    // Kept in the run's results, not in the button, so a later onEnable on the same results leaves
    // the button disabled.
    r.coinsDoubledWithAd = true;
    engine::trace::event("coinsDoubledWithAd", {{"coins", static_cast<int64_t>(r.TotalCoins())}});
    r.markAsChanged();
}

// ---- the menu's offer ----

void OfferEarnCoins::showOffer(bool on) {
    if (offer) offer->setActive(on);
    if (logo) logo->setActive(!on);
}

void OfferEarnCoins::onEnable() {
    bool show = false;
    // The flag is cleared only when the offer shows. If activation 3 finds no ad ready, counting
    // goes on and the next chance is activation 6.
    if (gameStartedSinceLast) {
        ++activationCount;
        if (KavrinAdSystem::hasAdPreloaded() && activationCount % 3 == 0) {
            show = true;
            clicked = false;
            gameStartedSinceLast = false;
        }
    }
    showOffer(show);
    if (show) engine::trace::event("offerShown", {{"activation", activationCount}});
}

void OfferEarnCoins::onDestroy() { AdProvider::adClosedEvent.remove(this, &OfferEarnCoins::giveCoins); }

void OfferEarnCoins::UI_watchAd() {
    if (clicked) return;
    if (!KavrinAdSystem::hasAdPreloaded()) return;
    clicked = true;
    AdProvider::adClosedEvent.remove(this, &OfferEarnCoins::giveCoins);
    AdProvider::adClosedEvent.add(this, &OfferEarnCoins::giveCoins);
    if (!KavrinAdSystem::show()) {
        AdProvider::adClosedEvent.remove(this, &OfferEarnCoins::giveCoins);
        // Lets the player press again after a failed show; after a paid ad, clicked stays set
        // until the next showing.
        clicked = false;
    }
}

void OfferEarnCoins::giveCoins() {
    AdProvider::adClosedEvent.remove(this, &OfferEarnCoins::giveCoins);
    const int amount = engine::Random::shared().range(MIN_COINS, MAX_COINS);
    lastReward_ = amount;
    PlayerSave::changeCoinAmount(amount);
    engine::trace::event("offerReward", {{"coins", amount}});
    showNote("UI-Icon-Check", "REWARD", "Received " + std::to_string(amount) + " coins");
    showOffer(false);
}

}  // namespace slopes
