/*
 * Sells boosts from a shop card and keeps the card's texts in step with the boost it stands for.
 * buy() goes through the stock limit, the balance and the payment in that order, and leaves at the
 * first that fails, so a unit is added only after the coins are taken. It does not touch the
 * labels itself: update() notices that the stock differs from the number last shown and calls
 * refresh().
 */
#include "scoring/boost_button.h"

#include <memory>

#include "audio/audio_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "scoring/boosts.h"
#include "scoring/wallet.h"
#include "ui/kavrin_dialog.h"

namespace slopes {

std::string BoostButton::outOfCoinsMessage(int price) {
    return "You need " + std::to_string(price) + " coins to purchase this!";
}

std::string BoostButton::stockText(int stock) { return COUNT_PREFIX + std::to_string(stock); }

Boost* BoostButton::boost() const { return Boosts::get(boostId); }

bool BoostButton::buy() {
    Boost* boost = this->boost();
    if (!boost) return false;
    // The only place here that applies maxStock: addToInventory() stops just at STOCK_CEILING, so
    // with a limit of 99 it would go on to 100.
    if (boost->isStockFull()) {
        // Nothing is charged for a boost the player cannot keep.
        static KavrinDialogNote* fullNote = new KavrinDialogNote("UI-Icon-Check");
        fullNote->show("Stock full", "You can keep up to " + std::to_string(boost->maxStock) + " of these.");
        AudioManager::playEffect(AudioID::ButtonLocked);
        return false;
    }
    const int price = boost->getPrice();
    if (!Wallet::hasCoins(price)) {
        Wallet::outOfCoinsNotification(outOfCoinsMessage(price));
        return false;
    }
    if (!Wallet::useCoins(price)) return false;  // not saved: not charged, nothing granted
    // No sound of its own: the button's press sound is the purchase's.
    boost->addToInventory(1);
    engine::trace::event("boostBought", {{"id", toString(boost->id)}, {"price", price},
                                         {"stock", boost->inStockCount()}});
    return true;
}

void BoostButton::refresh() {
    Boost* boost = this->boost();
    if (!boost) return;
    // Remembered even when the card has no subtitle label, otherwise update() would refresh on
    // every frame.
    shownStock_ = boost->inStockCount();
    if (storeCard.title) storeCard.title->setText(boost->getDescription());
    if (storeCard.details) storeCard.details->setText(boost->subtitle);
    if (storeCard.priceLabel) storeCard.priceLabel->setText(std::to_string(boost->getPrice()));
    if (storeCard.subtitle) storeCard.subtitle->setText(stockText(shownStock_));
}

void BoostButton::update() {
    // Compares the stock alone, so a changed price or text shows up only at the next refresh.
    // shownStock_ starts at -1, which no stock equals, so an unfilled card is filled on the first
    // update.
    if (Boost* b = boost(); b && b->inStockCount() != shownStock_) refresh();
}

}  // namespace slopes
