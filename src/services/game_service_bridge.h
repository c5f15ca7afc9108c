// The one way game code reaches the online game service. Forwards to the implementation
// the service settings pick (the Play plugin or the offline fake) and re-raises its events.
//
// Achievements: GameServiceBridge::submitAchievementState(id, steps) sets an incremental
// achievement's steps (unlocking it once complete); isAchievementUnlocked(id) says whether
// steps are still worth sending.
#pragma once

#include <cstdint>
#include <string>

#include "services/game_service_interface.h"

namespace slopes {

class GameServiceBridge {
public:
    static inline GameServiceInterface* surrogate = nullptr;
    static inline engine::Event<> initializationCompleteEvent;
    static inline engine::Event<ScoreList> scoresReceivedEvent;

    // Creates the implementation once, then signs in unless it is ready already. Start-up
    // and the sign-in button call it.
    static void initialize();

    static bool isReady();
    static std::string playerId();
    static std::string playerName();
    static std::string playerRankFormatted();
    static int64_t bestScore();

    static void showLeaderboards();
    static void submitScore(int64_t score);
    static void requestScores();
    static void submitAchievementState(const std::string& id, int steps);
    static void showAchievements();
    static bool isAchievementUnlocked(const std::string& id);
    static void signOut();

    static void onInitComplete();
    static void handleScores(ScoreList scores) { scoresReceivedEvent.invoke(scores); }

    static void resetForTests();
};

}  // namespace slopes
