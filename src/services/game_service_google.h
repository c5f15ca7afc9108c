// The online game service through its plugin: silent sign-in unless the player refused or
// left it ("gpgsaa", kept across starts), the leaderboard window around the player with
// the player's own score fetched when the window misses it, and incremental achievements.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "persistence/value_containers.h"
#include "platform/services/play_games_plugin.h"
#include "services/game_service_interface.h"

namespace slopes {

class GameServiceGoogle : public GameServiceInterface {
public:
    static constexpr const char* AUTO_AUTH_BLOCKED_CONTAINER_PATH = "gpgsaa";

    services::PlayGamesPlugin plugin;

    int64_t bestScore_ = 0;
    std::string playerId_, playerName_, playerRankFormatted_;
    std::vector<services::PlayAchievement> achievementMeta;
    std::unique_ptr<BoolContainer> autoAuthenticateBlockData;
    std::optional<std::vector<ScoreDataItem>> tempScores;

    void awake() override;
    bool isReady() override { return plugin.isSignedIn(); }
    int64_t bestScore() override { return bestScore_; }
    std::string playerId() override { return playerId_; }
    std::string playerName() override { return playerName_; }
    std::string playerRankFormatted() override { return playerRankFormatted_; }
    void authenticate() override;
    void showLeaderboards() override;
    void submitScore(int64_t score) override;
    void dispose() override;
    void requestScores() override;
    void submitAchievementState(const std::string& achievementId, int currentSteps) override;
    void showAchievements() override { plugin.showAchievementsOverlay(); }
    bool isAchievementUnlocked(const std::string& id) override;
    void signOut();

    void authSuccess(const std::string& playerId);
    void authFailed(const std::string& error);
    void handleScores(const std::vector<services::PlayScore>& scores);
    void handleScoresFailed();
    void handlePersonalScore(const services::PlayScore* score);
    void handlePersonalScoreFailed();

    void update() override { plugin.tick(world().time().unscaledDeltaTime); }
    void onDestroy() override;

private:
    void saveBlock(bool blocked);
    const std::string& leaderboardId() const;
    std::vector<ScoreDataItem> received_;
};

}  // namespace slopes
