/*
 * Acts out a game service from its script, keeping the sign-in state, best score and achievement
 * progress in memory. Sign-in and score queries queue their answer on calls_ and raise one event
 * from a later tick(); score queries check signedIn_ then, not when asked. Submitted scores and
 * achievement changes take effect at once, and are dropped while signed out.
 */
#include "platform/services/play_games_plugin.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace services {

void PlayGamesPlugin::answerSignIn() {
    calls_.after(script.answerSeconds, [this] {
        if (script.signInSucceeds) {
            signedIn_ = true;
            // Copied on the first successful sign-in only, so progress made since survives signing
            // out and in again.
            if (!achievementsLoaded_) {
                achievements_ = script.achievements;
                achievementsLoaded_ = true;
            }
            authSucceeded.invoke(script.playerId);
        } else {
            signedIn_ = false;
            authFailed.invoke(std::string("sign-in refused"));
        }
    });
}

void PlayGamesPlugin::signInSilently() {
    ++silent_;
    answerSignIn();
}

void PlayGamesPlugin::signInInteractively() {
    ++interactive_;
    answerSignIn();
}

void PlayGamesPlugin::signOut() { signedIn_ = false; }

void PlayGamesPlugin::submitScore(const std::string& leaderboardId, int64_t score, const std::string& tag) {
    (void)leaderboardId;
    (void)tag;
    if (!signedIn_) return;
    best_ = std::max(best_, score);
}

std::vector<PlayScore> PlayGamesPlugin::ranked(bool withPlayer) const {
    std::vector<PlayScore> rows = script.scores;
    if (withPlayer && best_ >= 0) rows.push_back({script.playerId, script.playerName, best_, ""});
    // The player's row was added last and the sort is stable, so ties put it below scripted rows:
    // scores 50 and 30 with a best of 50 give the player rank 2.
    std::stable_sort(rows.begin(), rows.end(), [](const PlayScore& a, const PlayScore& b) { return a.value > b.value; });
    for (size_t i = 0; i < rows.size(); ++i) rows[i].formattedRank = std::to_string(i + 1);
    return rows;
}

void PlayGamesPlugin::loadScoresAroundPlayer(const std::string& leaderboardId) {
    (void)leaderboardId;
    calls_.after(script.answerSeconds, [this] {
        if (!signedIn_ || script.scoresFail) {
            scoresFailed.invoke();
            return;
        }
        // Ranked with the player even if that row is removed next, so the others keep their
        // places, for instance 1 and 3.
        std::vector<PlayScore> rows = ranked(true);
        if (!script.playerInScoreWindow)
            std::erase_if(rows, [this](const PlayScore& s) { return s.playerId == script.playerId; });
        scoresLoaded.invoke(rows);
    });
}

void PlayGamesPlugin::loadPlayerScore(const std::string& leaderboardId) {
    (void)leaderboardId;
    calls_.after(script.answerSeconds, [this] {
        if (!signedIn_) {
            playerScoreFailed.invoke();
            return;
        }
        for (const PlayScore& s : ranked(true))
            if (s.playerId == script.playerId) {
                // Listeners get a pointer to this local copy, good only during the call.
                PlayScore own = s;
                playerScoreLoaded.invoke(&own);
                return;
            }
        playerScoreLoaded.invoke(nullptr);
    });
}

void PlayGamesPlugin::setSteps(const std::string& achievementId, int steps) {
    if (!signedIn_) return;
    // Steps only go up and stop at the total: at 3 of 10, a call with 2 leaves 3 and one with 15
    // gives 10. std::clamp needs completedSteps to be no greater than totalSteps.
    for (PlayAchievement& a : achievements_)
        if (a.id == achievementId) a.completedSteps = std::clamp(steps, a.completedSteps, a.totalSteps);
}

void PlayGamesPlugin::unlock(const std::string& achievementId, bool showNotification) {
    if (!signedIn_) return;
    for (PlayAchievement& a : achievements_)
        if (a.id == achievementId) a.completedSteps = a.totalSteps;
    if (showNotification) engine::log::info("play games: achievement unlocked");
}

void PlayGamesPlugin::showLeaderboardOverlay(const std::string& leaderboardId) {
    (void)leaderboardId;
    engine::log::info("play games: leaderboard overlay");
}

void PlayGamesPlugin::showAchievementsOverlay() { engine::log::info("play games: achievements overlay"); }

}  // namespace services
