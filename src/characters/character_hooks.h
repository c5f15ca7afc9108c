// What the character screens need from the folders above them (the coins live with the
// scoring). Filled at start-up (app/boot.cpp); the wallet itself is reached through
// FlowHooks::walletHasCoins / walletUseCoins.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/event.h"

namespace slopes {

struct CharacterHooks {
    // scoring: the coins the player owns. Unset: 0.
    static inline std::function<int64_t()> ownedCoins;
    // scoring: Wallet.outOfCoinsNotification(text). Unset: only logged.
    static inline std::function<void(const std::string&)> outOfCoinsNotification;
    // Raised whenever the owned coins changed (scoring forwards PlayerSave.ownedCoinsChanged).
    static inline engine::Event<> coinsChanged;

    static void resetForTests() {
        ownedCoins = nullptr;
        outOfCoinsNotification = nullptr;
        coinsChanged.clear();
    }
};

}  // namespace slopes
