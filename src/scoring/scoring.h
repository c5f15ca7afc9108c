// Freezes a run's figures into the one result set when the run ends (the end-of-run wait
// is entered), commits the score when the results screen is entered and left, and pays
// the run's coins into the wallet when the results screen is left.
//
// Coins are also paid when the app is suspended or quits after the run has ended (on the
// results screen, or on its way there), so closing the game on the results does not lose
// them; paying is idempotent through coinsCommitted.
#pragma once

#include <cstdint>

#include "scoring/game_result_set.h"

namespace slopes {

class Scoring {
public:
    static constexpr int COIN_BASE_SCORE_VALUE = 2;

    static GameResultSet& gameResults();

    // Subscribes to the states and the app's suspension; idempotent.
    static void Initialize();

    // The figures of the run so far, from the distance and the run's counters.
    static void computeResults(GameResultSet& r);
    static void updateResults();
    static void saveGameResults();
    // PostGameState.commitScores: local high scores, leaderboard, best score; once per score.
    static void commitScores();

    // True once the run's results are computed for good: the end-of-run wait was left
    // for the results, not for a continue. Cleared when play starts again.
    static bool resultsPending() { return resultsPending_; }
    // The results of the run in progress (or just ended) were computed.
    static bool resultsComputed() { return resultsComputed_; }

    static void resetForTests();

private:
    static void onGameStarted();
    static void onAppLeaving();
    static inline bool resultsComputed_ = false;
    static inline bool resultsPending_ = false;
};

}  // namespace slopes
