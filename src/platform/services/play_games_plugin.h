// Stand-in for the online game service's plugin: sign-in, one leaderboard and incremental
// achievements. Nothing is reachable from here, so the plugin answers as its script says
// (sign-in succeeds or fails, the scores it returns, whether the player is among them),
// each answer a callback raised from tick() a little later, as the real plugin's are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/services/scheduled_calls.h"

namespace services {

struct PlayScore {
    std::string playerId;
    std::string displayName;
    int64_t value = 0;
    std::string formattedRank;  // "1", "2", ...
};

struct PlayAchievement {
    std::string id;
    int completedSteps = 0;
    int totalSteps = 1;
    float progress() const { return totalSteps > 0 ? static_cast<float>(completedSteps) / totalSteps : 1.0f; }
};

struct PlayGamesScript {
    bool signInSucceeds = true;
    float answerSeconds = 0.3f;
    std::string playerId = "player-1";
    std::string playerName = "You";
    // Other players' rows of the leaderboard (the player's own row comes from its best score).
    std::vector<PlayScore> scores;
    bool playerInScoreWindow = true;  // whether the window around the player holds the player
    bool scoresFail = false;
    std::vector<PlayAchievement> achievements;
};

class PlayGamesPlugin {
public:
    PlayGamesScript script;

    engine::Event<const std::string&> authSucceeded;  // player id
    engine::Event<const std::string&> authFailed;     // error text
    engine::Event<const std::vector<PlayScore>&> scoresLoaded;
    engine::Event<> scoresFailed;
    engine::Event<const PlayScore*> playerScoreLoaded;  // none when the player has no score
    engine::Event<> playerScoreFailed;

    void signInSilently();
    void signInInteractively();
    void signOut();
    bool isSignedIn() const { return signedIn_; }
    std::string localPlayerName() const { return signedIn_ ? script.playerName : std::string(); }

    void submitScore(const std::string& leaderboardId, int64_t score, const std::string& tag);
    void loadScoresAroundPlayer(const std::string& leaderboardId);
    void loadPlayerScore(const std::string& leaderboardId);
    void setSteps(const std::string& achievementId, int steps);
    void unlock(const std::string& achievementId, bool showNotification);
    std::vector<PlayAchievement> loadAchievements() const { return signedIn_ ? achievements_ : std::vector<PlayAchievement>{}; }
    void showLeaderboardOverlay(const std::string& leaderboardId);
    void showAchievementsOverlay();
    void reloadData() { ++reloads_; }

    void tick(float seconds) { calls_.tick(seconds); }

    // What the plugin was asked (tests).
    int silentAttempts() const { return silent_; }
    int interactiveAttempts() const { return interactive_; }
    int64_t bestSubmitted() const { return best_; }
    int reloads() const { return reloads_; }
    const std::vector<PlayAchievement>& achievementState() const { return achievements_; }

private:
    void answerSignIn();
    std::vector<PlayScore> ranked(bool withPlayer) const;
    ScheduledCalls calls_;
    bool signedIn_ = false;
    bool achievementsLoaded_ = false;
    int silent_ = 0, interactive_ = 0, reloads_ = 0;
    int64_t best_ = -1;
    std::vector<PlayAchievement> achievements_;
};

}  // namespace services
