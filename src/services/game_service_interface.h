// What the game asks of an online game service: sign-in, one all-time leaderboard and
// incremental achievements. GameServiceBridge forwards to one implementation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"
#include "scoring/score_data_item.h"

namespace slopes {

// The scores an answer carries; none when loading failed.
using ScoreList = const std::vector<ScoreDataItem>*;

class GameServiceInterface : public engine::Component {
public:
    engine::Event<> initializationCompleteEvent;
    engine::Event<ScoreList> scoresReceivedEvent;

    virtual bool isReady() = 0;
    virtual int64_t bestScore() = 0;
    virtual std::string playerId() = 0;
    virtual std::string playerName() = 0;
    virtual std::string playerRankFormatted() = 0;
    virtual void authenticate() = 0;
    virtual void showLeaderboards() = 0;
    virtual void submitScore(int64_t score) = 0;
    virtual void dispose() = 0;
    virtual void requestScores() = 0;
    virtual void submitAchievementState(const std::string& achievementId, int currentSteps) = 0;
    virtual void showAchievements() = 0;
    virtual bool isAchievementUnlocked(const std::string& id) = 0;
};

}  // namespace slopes
