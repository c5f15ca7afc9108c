// The offline game service: always signs in as "LocalPlayer" and answers a scores request
// half a second later with seven canned players (names in several scripts) and the
// player's last submitted score.
#pragma once

#include "platform/engine/routine.h"
#include "services/game_service_interface.h"

namespace slopes {

class GameServiceFake : public GameServiceInterface {
public:
    bool m_isReady = false;
    int64_t bestScore_ = 0;
    std::string playerId_, playerName_, playerRankFormatted_;
    int64_t lastKnownPlayerScore = 0;

    // The canned players, best first as the service sends them.
    static const char* const CANNED_NAMES[7];

    bool isReady() override { return m_isReady; }
    int64_t bestScore() override { return bestScore_; }
    std::string playerId() override { return playerId_; }
    std::string playerName() override { return playerName_; }
    std::string playerRankFormatted() override { return playerRankFormatted_; }
    void authenticate() override;
    // Offline, so only for this session: the button's next press signs in again.
    void signOut() { m_isReady = false; }
    void showLeaderboards() override;
    void submitScore(int64_t score) override { lastKnownPlayerScore = score; }
    void dispose() override;
    void requestScores() override;
    void submitAchievementState(const std::string&, int) override {}
    void showAchievements() override {}
    bool isAchievementUnlocked(const std::string&) override { return true; }

    bool requestPending() const { return pending_ != 0; }

private:
    engine::Routine answerLater();
    void answer();
    engine::RoutineId pending_ = 0;
    std::vector<ScoreDataItem> rows_;
};

}  // namespace slopes
