// The round driver: announces each phase of a run (start, countdown, skiing, end of the
// round, end of the game), freezes and unfreezes play for the pause screens, and offers
// one continue per run.
//
// The skier folder connects its death notification: Controller.playerDead must call
// GameController::onPlayerDead() (the round driver's endRound).
#pragma once

#include <cstdint>

#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace slopes {

// The time scale game logic wants, and the engine's original one.
struct TimeEffect {
    static float originalTimeScale();
    static inline float currentTimeTargetTimeScale = -1;  // < 0: equals originalTimeScale
    static void pauseTime();
    static void resume();
    static void setTimeScale(float scale);
    static void resetForTests();

private:
    static void capture();
    static inline bool captured_ = false;
    static inline float original_ = 1;
};

class GameController : public engine::Component {
public:
    static inline engine::Event<> gameStartedEvent;
    static inline engine::Event<> preRoundEvent;
    static inline engine::Event<> gameStartsInHalfSecondEvent;
    static inline engine::Event<> roundStartedEvent;
    static inline engine::Event<> roundEndedEvent;
    static inline engine::Event<> postRoundEvent;
    static inline engine::Event<> gameEndedEvent;
    static inline engine::Event<> gamePausedEvent;
    static inline engine::Event<> gameResumedEvent;

    static bool paused() { return paused_; }
    static bool ingameRunning() { return ingameRunning_; }
    // True from the player's death until the next game starts.
    static bool isPlayerSkierDead() { return playerSkierDead_; }

    static inline GameController* instance = nullptr;

    // Controller.playerDead: the player's own skier died.
    static void onPlayerDead();

    void startGame();
    void clearGame();

    void awake() override;
    void start() override;
    void onDestroy() override;
    ~GameController() override;

    static void resetForTests();

private:
    void onGameGroupEntered();
    void endRound();
    void onRoundEnded();
    void pauseGame();
    void resumeGame();
    void subscribe();
    void unsubscribe();
    engine::Routine countdown();
    engine::Routine postRoundWait();

    static inline bool paused_ = false;
    static inline bool ingameRunning_ = false;
    static inline bool playerSkierDead_ = false;
};

// One continue per run, paid with coins or by watching an ad.
class Continue {
public:
    static constexpr int64_t COIN_COST = 500;
    static Continue& Instance();

    bool allowContinue() const { return allowContinue_; }
    void viewAdToContinue();
    void payCoinsToContinue();
    // Drops a pending continue-by-ad (the end-of-run wait was left).
    void cancelPendingAd();
    // A new run starts (the game group was entered).
    void onNewRun() { allowContinue_ = true; }

private:
    void continuePlay();
    bool allowContinue_ = true;
};

}  // namespace slopes
