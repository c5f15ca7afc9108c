// The player's coins and best score on this device, saved at every change; the developer
// coin gift.
#pragma once

#include <cstdint>
#include <memory>

#include "persistence/value_containers.h"
#include "platform/engine/event.h"

namespace slopes {


class PlayerSave {
public:
    static constexpr int DEBUG_COIN_GIFT = 1000;
    // The "coins" record holds 32 bits: balances stop there.
    static constexpr int64_t MAX_COINS = INT32_MAX;

    static inline engine::Event<> ownedCoinsChanged;

    // Loads "coins", "tickets" and "hiscore"; subscribes the DebugCoins gift. Idempotent.
    static void Initialize();

    static int64_t coins();
    static int32_t premiumTickets();
    // coins += count (negative spends), kept within 0..MAX_COINS, saved, announced. When
    // the record cannot be written the balance stays what is on disk and false is returned.
    static bool changeCoinAmount(int64_t count);

    static int64_t hiscore();
    static void setHiscore(int64_t score);

    static void resetForTests();

private:
    static void load();
    static void onDebugCoins();
    static inline std::unique_ptr<IntContainer> coins_;
    static inline std::unique_ptr<IntContainer> premiumTickets_;
    static inline std::unique_ptr<LongContainer> localBestScore_;
};

}  // namespace slopes
