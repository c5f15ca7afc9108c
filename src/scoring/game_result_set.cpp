/*
 * Writes one run's figures out in two forms, a line of text and a trace event, without changing
 * them. Both read the fields as they stand at the call, so a finished run shows only once its
 * results are computed.
 */
#include "scoring/game_result_set.h"

#include "platform/engine/trace.h"

namespace slopes {

// TotalCoins is derived: 40 coins doubled by the ad read coins=40 TotalCoins=80. The coin bonus,
// the buddies and the doubling flag appear only in traceResults.
std::string GameResultSet::ToString() const {
    return "[GameResultSet: multipliedDistance=" + std::to_string(multipliedDistance) +
           " realDistance=" + std::to_string(realDistance) + " nearMisses=" + std::to_string(nearMisses) +
           " coins=" + std::to_string(coins) + " TotalCoins=" + std::to_string(TotalCoins()) +
           " coinsCommitted=" + std::to_string(coinsCommitted) + " treesCut=" + std::to_string(treesCut) +
           "] finalScoreTotal=" + std::to_string(finalScoreTotal);
}

void GameResultSet::traceResults() const {
    engine::trace::event("results", {{"multipliedDistance", multipliedDistance},
                                     {"realDistance", realDistance},
                                     {"nearMisses", nearMisses},
                                     {"coins", coins},
                                     {"TotalCoins", TotalCoins()},
                                     {"coinsCommitted", coinsCommitted},
                                     {"coinScoreBonus", coinScoreBonus},
                                     {"treesCut", treesCut},
                                     {"buddiesFound", buddiesFound},
                                     {"finalScoreTotal", finalScoreTotal},
                                     {"coinsDoubledWithAd", coinsDoubledWithAd}});
}

}  // namespace slopes
