/*
 * Ties a public list of callbacks to the wallet's dismissal event, subscribed from awake until
 * destruction.
 */
#include "scoring/execute_on_out_of_coins_dismissed.h"

#include "scoring/wallet.h"

namespace slopes {

void ExecuteOnOutOfCoinsDismissed::awake() {
    Wallet::outOfCoinsDismissedEvent.remove(this, &ExecuteOnOutOfCoinsDismissed::run);
    Wallet::outOfCoinsDismissedEvent.add(this, &ExecuteOnOutOfCoinsDismissed::run);
}

void ExecuteOnOutOfCoinsDismissed::onDestroy() {
    Wallet::outOfCoinsDismissedEvent.remove(this, &ExecuteOnOutOfCoinsDismissed::run);
}

ExecuteOnOutOfCoinsDismissed::~ExecuteOnOutOfCoinsDismissed() { onDestroy(); }

void ExecuteOnOutOfCoinsDismissed::run() {
    // Loops over a copy, so a callback may change the list; what it adds first runs at a later
    // dismissal.
    const std::vector<std::function<void()>> now = callbacks;
    for (const auto& c : now)
        if (c) c();
}

}  // namespace slopes
