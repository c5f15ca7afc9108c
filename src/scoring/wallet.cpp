/*
 * Checks and spends the coins held in PlayerSave, and keeps one note at a time for a buyer who
 * falls short, passing its dismissal on through outOfCoinsDismissedEvent.
 */
#include "scoring/wallet.h"

#include <algorithm>

#include "scoring/player_save.h"
#include "ui/kavrin_dialog.h"

namespace slopes {

bool Wallet::hasCoins(int64_t amount) { return PlayerSave::coins() >= amount; }

bool Wallet::useCoins(int64_t amount) {
    if (amount < 0) return false;
    // The clamp takes what is there: asked for 50 with 30 owned, it takes 30 and can still return
    // true, so hasCoins has to be asked first.
    return PlayerSave::changeCoinAmount(-std::min(amount, PlayerSave::coins()));
}

void Wallet::outOfCoinsNotification(const std::string& message) {
    // A new note replaces the one still up, so only the current note's dismissal counts.
    delete note_;
    note_ = new KavrinDialogNote("UI-Icon-Check");
    note_->dismissedEvent.add(nullptr, &Wallet::onDismissed);
    note_->show("Not enough coins!", message);
}

KavrinDialogNote* Wallet::currentNote() { return note_ && note_->isShown() ? note_ : nullptr; }

void Wallet::onDismissed() {
    outOfCoinsDismissedEvent.invoke();
}

void Wallet::resetForTests() {
    delete note_;
    note_ = nullptr;
    outOfCoinsDismissedEvent.clear();
}

}  // namespace slopes
