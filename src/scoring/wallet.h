// The spending side of the coins, used by every shop button:
//   if (Wallet::hasCoins(price)) { if (Wallet::useCoins(price)) grant(); }
//   else Wallet::outOfCoinsNotification("You need " + ... + " coins to purchase this!");
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/event.h"
#include "ui/kavrin_dialog.h"

namespace slopes {


class Wallet {
public:
    static inline engine::Event<> outOfCoinsDismissedEvent;

    static bool hasCoins(int64_t amount);
    // Takes `amount`, never more than is owned. False when nothing could be saved (the
    // balance is then unchanged) or the amount is negative.
    static bool useCoins(int64_t amount);
    // A one-button note "Not enough coins!" with the message; the newest one is current.
    static void outOfCoinsNotification(const std::string& message);
    // The note on screen, or null once it was dismissed.
    static KavrinDialogNote* currentNote();

    static void resetForTests();

private:
    static void onDismissed();
    // Never destroyed at exit: its view may already be gone with the world.
    static inline KavrinDialogNote* note_ = nullptr;
};

}  // namespace slopes
