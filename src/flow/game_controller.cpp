/*
 * Drives a run from the state machine's events. Entering the game group renews the continue and
 * starts a countdown; a death ends the round, and a delayed step moves play to the end-of-run
 * wait. Leaving the group restores time and cancels what is still waiting. The run's flags are
 * static, so they are shared by the whole process. The state tree must be built before start(),
 * which subscribes to it. A paid continue raises Play, leaving the active state to act on it.
 */
#include "flow/game_controller.h"

#include "audio/audio_manager.h"
#include "flow/all_states.h"
#include "flow/event_manager.h"
#include "flow/flow_hooks.h"
#include "flow/kavrin_game.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "util/yielders.h"

namespace slopes {

namespace {
// Traced before the listeners run, so the log shows a phase ahead of any that its listeners raise
// in turn.
void raise(engine::Event<>& e, const char* name) {
    engine::trace::event(name);
    e.invoke();
}
}  // namespace

// ---- TimeEffect ----

void TimeEffect::capture() {
    // Only the first call records the scale. A later one could find time already stopped and keep
    // 0 as the original.
    if (captured_) return;
    captured_ = true;
    original_ = engine::world().time().timeScale;
}

float TimeEffect::originalTimeScale() {
    capture();
    return original_;
}

void TimeEffect::pauseTime() {
    capture();
    engine::world().setTimeScale(0);
}

void TimeEffect::resume() {
    capture();
    // A negative target means none was set. After setTimeScale(0.5), a pause and a resume return
    // to 0.5, not to the original.
    float target = currentTimeTargetTimeScale < 0 ? original_ : currentTimeTargetTimeScale;
    engine::world().setTimeScale(target);
}

void TimeEffect::setTimeScale(float scale) {
    capture();
    currentTimeTargetTimeScale = scale;
    engine::world().setTimeScale(scale);
}

void TimeEffect::resetForTests() {
    captured_ = false;
    original_ = 1;
    currentTimeTargetTimeScale = -1;
}

// ---- GameController ----

void GameController::awake() {
    instance = this;
    // Removed first so that a second awake does not make one death start two post-round waits.
    roundEndedEvent.remove(this, &GameController::onRoundEnded);
    roundEndedEvent.add(this, &GameController::onRoundEnded);
}

void GameController::start() { subscribe(); }

void GameController::subscribe() {
    // Makes subscribing repeatable: each handler is left registered once.
    unsubscribe();
    AllStates::gameStateGroup->enterStateEvent.add(this, &GameController::onGameGroupEntered);
    // Bound straight to startGame, past onGameGroupEntered, so a continued run does not get its
    // continue back.
    EndGameWaitState::exceptionalReturnToGameStateEvent.add(this, &GameController::startGame);
    AllStates::gameStateGroup->exitStateEvent.add(this, &GameController::clearGame);
    AllStates::pauseGameState->enterStateEvent.add(this, &GameController::pauseGame);
    AllStates::resumingGameState->exitStateEvent.add(this, &GameController::resumeGame);
}

void GameController::unsubscribe() {
    // The state pointers are null before the tree is built, and this also runs from the
    // destructor.
    if (AllStates::gameStateGroup) {
        AllStates::gameStateGroup->enterStateEvent.removeOwner(this);
        AllStates::gameStateGroup->exitStateEvent.removeOwner(this);
    }
    if (AllStates::pauseGameState) AllStates::pauseGameState->enterStateEvent.removeOwner(this);
    if (AllStates::resumingGameState) AllStates::resumingGameState->exitStateEvent.removeOwner(this);
    EndGameWaitState::exceptionalReturnToGameStateEvent.removeOwner(this);
}

void GameController::onDestroy() {
    unsubscribe();
    roundEndedEvent.removeOwner(this);
    // A newer controller may have taken the place already; it must not be cleared by an older one
    // going away.
    if (instance == this) instance = nullptr;
}

GameController::~GameController() { onDestroy(); }

void GameController::onPlayerDead() {
    if (instance) instance->endRound();
}

void GameController::onGameGroupEntered() {
    // A new run, so a new continue; a continue returning to play does not come here.
    Continue::Instance().onNewRun();
    startGame();
}

void GameController::startGame() {
    // The flags change before the events go out, so listeners already see a running game with a
    // live skier.
    ingameRunning_ = true;
    playerSkierDead_ = false;
    if (FlowHooks::markGameStartedSinceLast) FlowHooks::markGameStartedSinceLast();
    raise(gameStartedEvent, "gameStartedEvent");
    raise(preRoundEvent, "preRoundEvent");
    startRoutine(countdown());
}

engine::Routine GameController::countdown() {
    // Each wait is measured from the start, so frame rounding does not add up over steps.
    const double started = engine::world().time().time;
    auto until = [started](double offset) {
        return engine::WaitSeconds{static_cast<float>(started + offset - engine::world().time().time)};
    };
    // A pause entered in this frame's update stops game time only from the next frame, so
    // a wait can still end in the frame that paused: hold the step until play resumes.
    co_await until(1.0);
    while (paused_) co_await engine::WaitFrame{};
    // If the first wait ended at 1.02 s, this one lasts 0.48 s, so the step still falls at 1.5 s.
    co_await until(1.5);
    while (paused_) co_await engine::WaitFrame{};
    raise(gameStartsInHalfSecondEvent, "gameStartsInHalfSecondEvent");
    co_await until(2.0);
    while (paused_) co_await engine::WaitFrame{};
    raise(roundStartedEvent, "roundStartedEvent");
}

void GameController::endRound() {
    // Lets one death through per start: reports outside a game, or after the first, are dropped
    // until startGame clears the flag.
    if (!ingameRunning_ || playerSkierDead_) return;
    playerSkierDead_ = true;
    raise(roundEndedEvent, "roundEndedEvent");
}

void GameController::onRoundEnded() { startRoutine(postRoundWait()); }

engine::Routine GameController::postRoundWait() {
    co_await KavrinYielders::waitSecond;
    // Not reached if the game group is left during the wait, because clearGame stops the routine.
    raise(postRoundEvent, "postRoundEvent");
    // Already there when a PlayerDeath flow event took the run to the wait.
    if (KavrinGame::currentState() == AllStates::playGameState)
        KavrinGame::goToState(AllStates::endGameWaitState, false, true);
}

void GameController::pauseGame() {
    // Set before the event is raised; countdown() polls this flag to hold its next step.
    paused_ = true;
    TimeEffect::pauseTime();
    AudioManager::pauseAllGameAudio(true);
    raise(gamePausedEvent, "gamePausedEvent");
}

void GameController::resumeGame() {
    paused_ = false;
    TimeEffect::resume();
    AudioManager::pauseAllGameAudio(false);
    raise(gameResumedEvent, "gameResumedEvent");
}

void GameController::clearGame() {
    // The group can be left while paused, so time and audio are released here too.
    // gameResumedEvent is therefore raised even when nothing was paused.
    resumeGame();
    // resume() may have gone back to a custom scale such as 0.5; outside a run the original one
    // applies.
    engine::world().setTimeScale(TimeEffect::originalTimeScale());
    ingameRunning_ = false;
    // Stops a pending countdown or post-round wait, which would otherwise announce phases of a run
    // that is over.
    stopAllRoutines();
    raise(gameEndedEvent, "gameEndedEvent");
}

void GameController::resetForTests() {
    paused_ = false;
    ingameRunning_ = false;
    playerSkierDead_ = false;
    instance = nullptr;
    // This also drops the controller's own roundEndedEvent listener, so awake() has to run again
    // before a death leads anywhere.
    for (engine::Event<>* e : {&gameStartedEvent, &preRoundEvent, &gameStartsInHalfSecondEvent, &roundStartedEvent,
                               &roundEndedEvent, &postRoundEvent, &gameEndedEvent, &gamePausedEvent,
                               &gameResumedEvent})
        e->clear();
    TimeEffect::resetForTests();
}

// ---- Continue ----

Continue& Continue::Instance() {
    // Created on first use and never deleted, so the pointer held by adClosedEvent stays valid.
    static Continue* c = new Continue();
    return *c;
}

void Continue::payCoinsToContinue() {
    if (!allowContinue_) return;
    if (!FlowHooks::walletHasCoins || !FlowHooks::walletUseCoins) return;
    if (!FlowHooks::walletHasCoins(COIN_COST)) return;
    // The spending itself can still be refused, and then no continue is given.
    if (!FlowHooks::walletUseCoins(COIN_COST)) return;
    continuePlay();
}

void Continue::viewAdToContinue() {
    if (!allowContinue_) return;
    // Subscribed only for an ad that will show: a handler left waiting would be paid by a
    // later, unrelated ad.
    if (!FlowHooks::adHasPreloaded || !FlowHooks::adHasPreloaded()) return;
    // Two taps before the ad closes leave one handler, not two.
    FlowHooks::adClosedEvent.remove(this, &Continue::continuePlay);
    FlowHooks::adClosedEvent.add(this, &Continue::continuePlay);
    if (FlowHooks::adShow) FlowHooks::adShow();
}

// The allowance is untouched, so the offer can still be taken up in the same run.
void Continue::cancelPendingAd() { FlowHooks::adClosedEvent.remove(this, &Continue::continuePlay); }

void Continue::continuePlay() {
    // Payment by coins ends here as well; a handler still waiting for an ad would continue the run
    // a second time.
    FlowHooks::adClosedEvent.remove(this, &Continue::continuePlay);
    // Used up before Play is raised, so its listeners already see the offer gone; onNewRun()
    // restores it.
    allowContinue_ = false;
    EventManager::TriggerEvent(KavrinEvent::Play);
}

}  // namespace slopes
