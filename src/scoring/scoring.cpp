/*
 * Carries a run's result from the flow's state events to the wallet and the score lists. Entering
 * the end-of-run wait fills the result set, and leaving the wait marks it as pending. While it is
 * pending, suspending or quitting commits the score and pays the coins; leaving the results screen
 * pays them too. A new game or a return to play clears the pending mark.
 */
#include "scoring/scoring.h"

#include <cmath>

#include "flow/all_states.h"
#include "flow/app_suspension.h"
#include "flow/game_controller.h"
#include "flow/states.h"
#include "platform/engine/log.h"
#include "scoring/distance_travelled.h"
#include "scoring/local_high_scores.h"
#include "scoring/player_save.h"
#include "scoring/reward_multiplier.h"
#include "scoring/scoring_hooks.h"

namespace slopes {

namespace {
// Only its address matters: it is the owner key by which these subscriptions are removed.
const char kOwner = 0;

int32_t toInt32(double v) {
    if (!(v > 0)) return 0;  // NaN and negatives: nothing
    // The range is checked before the cast, because converting a double that does not fit is
    // undefined.
    return v >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}
}  // namespace

GameResultSet& Scoring::gameResults() {
    // Allocated once and not freed, so labels destroyed late can still unsubscribe from its event.
    static GameResultSet* results = new GameResultSet();
    return *results;
}

void Scoring::Initialize() {
    if (AllStates::endGameWaitState) {
        // Each handler is removed before it is added, so a second Initialize does not make it run
        // twice.
        AllStates::endGameWaitState->enterStateEvent.removeOwner(&kOwner);
        AllStates::endGameWaitState->enterStateEvent.add(&kOwner, &Scoring::updateResults);
    }
    if (AllStates::postGameState) {
        AllStates::postGameState->exitStateEvent.removeOwner(&kOwner);
        AllStates::postGameState->exitStateEvent.add(&kOwner, &Scoring::saveGameResults);
    }
    // The wait is left for the results, or for play again after a continue.
    if (AllStates::endGameWaitState) {
        AllStates::endGameWaitState->exitStateEvent.removeOwner(&kOwner);
        // After a continue this mark lasts only until playGameState is entered, whose handler
        // clears it; that relies on the exit event coming before the enter event.
        AllStates::endGameWaitState->exitStateEvent.add(&kOwner, [] { resultsPending_ = resultsComputed_; });
    }
    if (AllStates::playGameState) {
        AllStates::playGameState->enterStateEvent.removeOwner(&kOwner);
        AllStates::playGameState->enterStateEvent.add(&kOwner, [] { resultsPending_ = false; });
    }
    GameController::gameStartedEvent.removeOwner(&kOwner);
    GameController::gameStartedEvent.add(&kOwner, &Scoring::onGameStarted);
    AppSuspension::suspendingAppEvent.removeOwner(&kOwner);
    AppSuspension::suspendingAppEvent.add(&kOwner, &Scoring::onAppLeaving);
    AppSuspension::quittingAppEvent.removeOwner(&kOwner);
    AppSuspension::quittingAppEvent.add(&kOwner, &Scoring::onAppLeaving);
}

void Scoring::computeResults(GameResultSet& r) {
    // Marks nothing as paid yet. Calling this after a payment would let the same coins be paid
    // again.
    r.coinsCommitted = 0;
    r.coinsDoubledWithAd = false;
    r.realDistance = toInt32(std::floor(DistanceTravelled::realDistanceTotal));
    const double multiplied = std::trunc(static_cast<double>(DistanceTravelled::multipliedScore));
    r.multipliedDistance = multiplied > 0 ? static_cast<int64_t>(multiplied) : 0;
    r.coins = toInt32(std::floor(ScoringHooks::coins()));
    const int64_t reward = static_cast<int64_t>(RewardMultiplier::multiplier());
    // With 100 coins and a multiplier of 5 the bonus is 100 * 5 * 2 = 1000. The product is taken
    // in double and capped by toInt32, so it cannot overflow.
    r.coinScoreBonus = toInt32(static_cast<double>(r.coins) * static_cast<double>(reward) * COIN_BASE_SCORE_VALUE);
    r.nearMisses = ScoringHooks::nearMissCount();
    r.treesCut = ScoringHooks::treesCutCount();
    r.buddiesFound = ScoringHooks::buddiesFoundCount();
    r.finalScoreTotal = r.multipliedDistance + r.coinScoreBonus;
}

void Scoring::updateResults() {
    GameResultSet& r = gameResults();
    computeResults(r);
    resultsComputed_ = true;
    r.traceResults();
    // Raised last, so listeners read finished figures.
    r.resultUpdatedEvent.invoke();
}

void Scoring::saveGameResults() {
    GameResultSet& r = gameResults();
    const int32_t total = r.TotalCoins();
    if (total <= 0 || r.coinsCommitted >= total) return;
    // Pays only the difference: if 100 coins are already paid and the total has grown to 200,
    // another 100 are added.
    if (!PlayerSave::changeCoinAmount(total - r.coinsCommitted)) {
        // Not saved, so not paid: the next leave tries again.
        engine::log::warning("results: the run's coins could not be paid yet");
        return;
    }
    r.coinsCommitted = total;
}

void Scoring::commitScores() {
    const int64_t score = gameResults().finalScoreTotal;
    if (score == PostGameState::previouslySubmittedScore) return;
    LocalHighScores::commitNewScore(score);
    if (ScoringHooks::submitScore) ScoringHooks::submitScore(score);
    if (score > PlayerSave::hiscore()) {
        LocalHighScores::isNewHiscore = true;
        PlayerSave::setHiscore(score);
    }
    // Remembered so that a second call for the same result, for instance on suspending and then
    // quitting, does nothing.
    PostGameState::previouslySubmittedScore = score;
}

void Scoring::onGameStarted() {
    resultsComputed_ = false;
    resultsPending_ = false;
}

void Scoring::onAppLeaving() {
    // In the middle of a run, or still in the end-of-run wait, nothing is committed, since the run
    // may go on.
    if (!resultsPending_) return;
    commitScores();
    saveGameResults();
}

void Scoring::resetForTests() {
    gameResults() = GameResultSet();
    resultsComputed_ = resultsPending_ = false;
    PostGameState::previouslySubmittedScore = 0;
    // A state may not exist, so each pointer is checked before its events are touched.
    for (GameState* s : {static_cast<GameState*>(AllStates::endGameWaitState),
                         static_cast<GameState*>(AllStates::postGameState),
                         static_cast<GameState*>(AllStates::playGameState)})
        if (s) {
            s->enterStateEvent.removeOwner(&kOwner);
            s->exitStateEvent.removeOwner(&kOwner);
        }
    GameController::gameStartedEvent.removeOwner(&kOwner);
    AppSuspension::suspendingAppEvent.removeOwner(&kOwner);
    AppSuspension::quittingAppEvent.removeOwner(&kOwner);
}

}  // namespace slopes
