// One run's figures, frozen when the run ends: distance, coins, counters and the score.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/event.h"

namespace slopes {

class GameResultSet {
public:
    // Raised when the figures change (computed, coins doubled).
    engine::Event<> resultUpdatedEvent;
    int64_t multipliedDistance = 0;
    int32_t realDistance = 0;
    int32_t nearMisses = 0;
    int32_t coins = 0;
    // Coins of this result already paid into the wallet.
    int32_t coinsCommitted = 0;
    int32_t coinScoreBonus = 0;
    int32_t treesCut = 0;
    int32_t buddiesFound = 0;
    int64_t finalScoreTotal = 0;
    bool coinsDoubledWithAd = false;

    int32_t TotalCoins() const { return coinsDoubledWithAd ? 2 * coins : coins; }
    void markAsChanged() { resultUpdatedEvent.invoke(); }
    // For logs.
    std::string ToString() const;
    // Every field as one JSON object's members (the trace's "results" event).
    void traceResults() const;
};

}  // namespace slopes
