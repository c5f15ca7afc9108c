/*
 * Turns flow events into moves between the game's states. A state's enter() subscribes its
 * handlers and exit() removes the same ones, so an event such as Back can mean something different
 * in each state. Handlers move on with goNow, or with tweenThenGo and tweenThen, which let the
 * screens tween out first. A run goes from play to pause, through resuming and back to play, or
 * from play through the end-of-game wait to results or, after a continue, to play again. The
 * backdrop flags and the named timers live outside the states, so exit() has to put them back.
 */
#include "flow/states.h"

#include "audio/audio_manager.h"
#include "flow/all_states.h"
#include "flow/app_suspension.h"
#include "flow/event_manager.h"
#include "flow/flow_hooks.h"
#include "flow/game_controller.h"
#include "flow/kavrin_game.h"
#include "flow/tap_pattern_tracker.h"
#include "platform/engine/log.h"
#include "platform/render/backdrop.h"
#include "util/timer.h"

namespace slopes {

// ---- groups ----

// Every menu covers the whole play area: the scene behind stands still and soft.
void AnyMenuState::enter() {
    // Set on entering the group and cleared in exit(); the two must stay paired, or the scene
    // would stay covered once play begins.
    render::Backdrop::get().setCovered(true);
    GameState::enter();
}

void AnyMenuState::exit() {
    render::Backdrop::get().setCovered(false);
    GameState::exit();
    // The hook is optional and runs last, when the backdrop is uncovered and the base exit is
    // done.
    if (FlowHooks::missionRefillCheck) FlowHooks::missionRefillCheck();
}

// ---- main menu ----

void PreGameState::enter() {
    // Each subscription here has its match in exit(). Add or remove them in pairs: a handler left
    // behind would still answer its event from another state and pull the game away from it.
    EventManager::StartListening(KavrinEvent::Play, this, &PreGameState::onPlay);
    EventManager::StartListening(KavrinEvent::InputSelect, this, &PreGameState::onInputSelect);
    EventManager::StartListening(KavrinEvent::Options, this, &PreGameState::onOptions);
    EventManager::StartListening(KavrinEvent::Forward, this, &PreGameState::onForward);
    EventManager::StartListening(KavrinEvent::CharacterSelect, this, &PreGameState::onCharacterSelect);
    EventManager::StartListening(KavrinEvent::Missions, this, &PreGameState::onMissions);
    EventManager::StartListening(KavrinEvent::Shop, this, &PreGameState::onShop);
    EventManager::StartListening(KavrinEvent::DailyChallenge, this, &PreGameState::onDailyChallenge);
    EventManager::StartListening(KavrinEvent::Back, this, &PreGameState::onBack);
    GameState::enter();
}

void PreGameState::exit() {
    EventManager::StopListening(KavrinEvent::Play, this, &PreGameState::onPlay);
    EventManager::StopListening(KavrinEvent::InputSelect, this, &PreGameState::onInputSelect);
    EventManager::StopListening(KavrinEvent::Options, this, &PreGameState::onOptions);
    EventManager::StopListening(KavrinEvent::Forward, this, &PreGameState::onForward);
    EventManager::StopListening(KavrinEvent::CharacterSelect, this, &PreGameState::onCharacterSelect);
    EventManager::StopListening(KavrinEvent::Missions, this, &PreGameState::onMissions);
    EventManager::StopListening(KavrinEvent::Shop, this, &PreGameState::onShop);
    EventManager::StopListening(KavrinEvent::DailyChallenge, this, &PreGameState::onDailyChallenge);
    EventManager::StopListening(KavrinEvent::Back, this, &PreGameState::onBack);
    GameState::exit();
}

void PreGameState::onPlay() { tweenThenGo(AllStates::playGameState); }
void PreGameState::onInputSelect() { tweenThenGo(AllStates::inputSelectstate); }
void PreGameState::onOptions() { tweenThenGo(AllStates::optionsState); }
// Forward opens the developer options here, while in the tutorial and the end-of-game wait it
// means "go on". The same event can serve all three because each state listens only between its
// enter() and exit().
void PreGameState::onForward() { tweenThenGo(AllStates::devOptionsState); }
void PreGameState::onCharacterSelect() { tweenThenGo(AllStates::characterSelectState); }
void PreGameState::onMissions() { tweenThenGo(AllStates::missionsState); }
void PreGameState::onShop() { tweenThenGo(AllStates::shopState); }
void PreGameState::onDailyChallenge() { tweenThenGo(AllStates::dailyChallengeState); }
// onBack, onQuitConfirmed and the destructor: quit_prompt.cpp

// ---- menu screens ----

void OptionsState::enter() {
    EventManager::StartListening(KavrinEvent::Back, this, &OptionsState::onBack);
    // Removing before adding leaves one entry even if enter() runs again without an exit(), so a
    // completed pattern is handled once.
    TapPatternTracker::patternCompletedEvent.remove(this, &OptionsState::onPatternCompleted);
    TapPatternTracker::patternCompletedEvent.add(this, &OptionsState::onPatternCompleted);
    GameState::enter();
}
void OptionsState::exit() {
    EventManager::StopListening(KavrinEvent::Back, this, &OptionsState::onBack);
    TapPatternTracker::patternCompletedEvent.remove(this, &OptionsState::onPatternCompleted);
    // Tracking ends with the screen, whether it is left by Back or by a completed pattern.
    TapPatternTracker::disableTracking();
    GameState::exit();
}
void OptionsState::onBack() { tweenThenGo(AllStates::preGameState); }
// Moves at once, without the tween that Back uses.
void OptionsState::onPatternCompleted() { goNow(AllStates::devOptionsState); }

void ShopState::enter() {
    EventManager::StartListening(KavrinEvent::Back, this, &ShopState::onBack);
    GameState::enter();
}
void ShopState::exit() {
    EventManager::StopListening(KavrinEvent::Back, this, &ShopState::onBack);
    GameState::exit();
}
// The shop can be opened from several states, so Back returns to the previous one: opened from
// missions, it goes back to missions. With no previous state, or when that is the shop itself, it
// falls back to the main menu, so Back cannot reopen the same screen.
void ShopState::onBack() {
    GameState* back = KavrinGame::previousState();
    tweenThenGo(back && back != this ? back : AllStates::preGameState);
}

void DailyChallengeState::enter() {
    EventManager::StartListening(KavrinEvent::Back, this, &DailyChallengeState::onBack);
    GameState::enter();
}
void DailyChallengeState::exit() {
    EventManager::StopListening(KavrinEvent::Back, this, &DailyChallengeState::onBack);
    GameState::exit();
}
void DailyChallengeState::onBack() { tweenThenGo(AllStates::preGameState); }

void MissionsState::enter() {
    EventManager::StartListening(KavrinEvent::Back, this, &MissionsState::onBack);
    // Only the Shop event is sent on from here besides Back; the shop finds its own way back
    // through the previous state.
    EventManager::StartListening(KavrinEvent::Shop, this, &MissionsState::onShop);
    GameState::enter();
}
void MissionsState::exit() {
    EventManager::StopListening(KavrinEvent::Back, this, &MissionsState::onBack);
    EventManager::StopListening(KavrinEvent::Shop, this, &MissionsState::onShop);
    GameState::exit();
}
void MissionsState::onBack() { tweenThenGo(AllStates::preGameState); }
void MissionsState::onShop() { tweenThenGo(AllStates::shopState); }

void TutorialState::enter() {
    EventManager::StartListening(KavrinEvent::Forward, this, &TutorialState::onForward);
    GameState::enter();
}
void TutorialState::exit() {
    EventManager::StopListening(KavrinEvent::Forward, this, &TutorialState::onForward);
    GameState::exit();
}
// Goes straight into play with no tween, unlike the menu screens.
void TutorialState::onForward() { goNow(AllStates::playGameState); }

void CharacterSelectState::enter() {
    EventManager::StartListening(KavrinEvent::Back, this, &CharacterSelectState::onBack);
    EventManager::StartListening(KavrinEvent::Shop, this, &CharacterSelectState::onShop);
    GameState::enter();
}
void CharacterSelectState::exit() {
    EventManager::StopListening(KavrinEvent::Back, this, &CharacterSelectState::onBack);
    EventManager::StopListening(KavrinEvent::Shop, this, &CharacterSelectState::onShop);
    GameState::exit();
}
void CharacterSelectState::onBack() { tweenThenGo(AllStates::preGameState); }
void CharacterSelectState::onShop() { tweenThenGo(AllStates::shopState); }

void InputSelectState::enter() {
    EventManager::StartListening(KavrinEvent::Play, this, &InputSelectState::onPlay);
    GameState::enter();
}
void InputSelectState::exit() {
    EventManager::StopListening(KavrinEvent::Play, this, &InputSelectState::onPlay);
    GameState::exit();
}
void InputSelectState::onPlay() { tweenThenGo(AllStates::playGameState); }

void DevOptionsState::enter() {
    EventManager::StartListening(KavrinEvent::Back, this, &DevOptionsState::onBack);
    GameState::enter();
}
void DevOptionsState::exit() {
    EventManager::StopListening(KavrinEvent::Back, this, &DevOptionsState::onBack);
    GameState::exit();
}
void DevOptionsState::onBack() { tweenThenGo(AllStates::preGameState); }

void PostGameState::enter() {
    // The score is committed on entering and again on leaving, before the base call both times.
    // One visit therefore calls the hook twice, and a trip to the shop and back adds more calls,
    // so the hook has to cope with being repeated for the same run.
    if (FlowHooks::commitScore) FlowHooks::commitScore();
    EventManager::StartListening(KavrinEvent::Back, this, &PostGameState::onBack);
    EventManager::StartListening(KavrinEvent::Play, this, &PostGameState::onPlay);
    EventManager::StartListening(KavrinEvent::Shop, this, &PostGameState::onShop);
    GameState::enter();
}
void PostGameState::exit() {
    if (FlowHooks::commitScore) FlowHooks::commitScore();
    EventManager::StopListening(KavrinEvent::Back, this, &PostGameState::onBack);
    EventManager::StopListening(KavrinEvent::Play, this, &PostGameState::onPlay);
    EventManager::StopListening(KavrinEvent::Shop, this, &PostGameState::onShop);
    GameState::exit();
}
void PostGameState::onBack() { tweenThenGo(AllStates::preGameState, true); }
void PostGameState::onPlay() { tweenThenGo(AllStates::playGameState, true); }
void PostGameState::onShop() { tweenThenGo(AllStates::shopState, true); }

// ---- game group ----

void PlayGameState::enter() {
    EventManager::StartListening(KavrinEvent::Back, this, &PlayGameState::onBack);
    EventManager::StartListening(KavrinEvent::PlayerDeath, this, &PlayGameState::onPlayerDeath);
    // Suspending the app takes the same path as Back, so a run is paused when the player leaves
    // the app. The remove before the add keeps a single entry.
    AppSuspension::suspendingAppEvent.remove(this, &PlayGameState::onBack);
    AppSuspension::suspendingAppEvent.add(this, &PlayGameState::onBack);
    GameState::enter();
}
void PlayGameState::exit() {
    EventManager::StopListening(KavrinEvent::Back, this, &PlayGameState::onBack);
    EventManager::StopListening(KavrinEvent::PlayerDeath, this, &PlayGameState::onPlayerDeath);
    AppSuspension::suspendingAppEvent.remove(this, &PlayGameState::onBack);
    GameState::exit();
}
void PlayGameState::onBack() {
    // With no hook set, one living player is assumed, so pausing still works and the skier check
    // below decides alone.
    const int alive = FlowHooks::alivePlayers ? FlowHooks::alivePlayers() : 1;
    // Buddies may still ski after the player's own skier died: the run is over all the same.
    if (alive == 0 || GameController::isPlayerSkierDead()) return;
    // The state can change while the tween runs: a death sends the game to the end-of-game wait at
    // once, and an unchecked move to pause would then pull it out of that wait.
    tweenThen([] {
        if (GameController::isPlayerSkierDead()) return;  // died during the tween
        goNow(AllStates::pauseGameState);
    });
}
// Uses goNow, so the wait begins at the moment of death and not after a tween.
void PlayGameState::onPlayerDeath() {
    AudioManager::playEffect(AudioID::SlamInScreen);
    goNow(AllStates::endGameWaitState);
}

// The renderer darkens the whole scene under the pause screen, edge to edge.
void PauseGameState::enter() {
    EventManager::StartListening(KavrinEvent::Back, this, &PauseGameState::onBack);
    EventManager::StartListening(KavrinEvent::PreGame, this, &PauseGameState::onPreGame);
    // Cleared again in exit(), which covers both ways out, resuming and the main menu; otherwise
    // the next state would be drawn dark.
    render::Backdrop::get().setDimmed(true);
    GameState::enter();
}
void PauseGameState::exit() {
    EventManager::StopListening(KavrinEvent::Back, this, &PauseGameState::onBack);
    EventManager::StopListening(KavrinEvent::PreGame, this, &PauseGameState::onPreGame);
    render::Backdrop::get().setDimmed(false);
    GameState::exit();
}
// Back leads to the resuming state and not directly to play, so the player gets the delay before
// the run goes on.
void PauseGameState::onBack() { tweenThenGo(AllStates::resumingGameState); }
void PauseGameState::onPreGame() { tweenThenGo(AllStates::preGameState); }

ResumingGameState::ResumingGameState(GameState* parent) : GameState(GameStateID::Resuming, parent) {}

// enter() and exit() each look the timer up by this name; the clearing in exit() works only
// because both reach the same timer.
Timer* ResumingGameState::resumeDelayTimer() const { return Timer::shared("ResumeDelayTimer", true); }

void ResumingGameState::enter() {
    GameState::enter();
    Timer* t = resumeDelayTimer();
    t->setTimer(
        RESUME_DELAY,
        [t] {
            // Cleared before the move, and exit() clears it once more, so resetClear() must accept
            // a timer that is already clear.
            t->resetClear();
            goNow(AllStates::playGameState);
        },
        false);
}
void ResumingGameState::exit() {
    // If the state is left before the delay is over, a timer still running would later force the
    // game into play from wherever it is.
    resumeDelayTimer()->resetClear();
    GameState::exit();
}

Timer* EndGameWaitState::deathDelayTimer() { return Timer::shared("DeathDelayTimer", true); }

// Holds the game between the death and the results. It ends when the timer runs out, when Forward
// comes after the minimum wait, or when Play reports a granted continue. An opening ad stops the
// timer, so the results do not appear behind it.
void EndGameWaitState::enter() {
    Timer* t = deathDelayTimer();
    EventManager::StartListening(KavrinEvent::Forward, this, &EndGameWaitState::onForward);
    EventManager::StartListening(KavrinEvent::Play, this, &EndGameWaitState::onPlay);
    FlowHooks::adOpenedEvent.remove(this, &EndGameWaitState::stopTimer);
    FlowHooks::adOpenedEvent.add(this, &EndGameWaitState::stopTimer);
    GameState::enter();
    // The callback keeps a pointer to this state, so the state must outlive the timer's run;
    // exit() clears the timer on the way out.
    t->setTimer(DELAY_EXIT_GAME, [this] { goToResults(); }, false);
}

void EndGameWaitState::exit() {
    EventManager::StopListening(KavrinEvent::Forward, this, &EndGameWaitState::onForward);
    EventManager::StopListening(KavrinEvent::Play, this, &EndGameWaitState::onPlay);
    FlowHooks::adOpenedEvent.remove(this, &EndGameWaitState::stopTimer);
    deathDelayTimer()->resetClear();
    // A continue by ad that is still waiting for its ad to close must not start a run later.
    Continue::Instance().cancelPendingAd();
    GameState::exit();
}

// Lets the player skip the rest of the wait, but not its first part, so a press made in the heat
// of the run does not jump over it. Once the timer has been stopped by an ad or a continue,
// Forward does nothing.
void EndGameWaitState::onForward() {
    Timer* t = deathDelayTimer();
    if (!t->isRunning()) return;
    // Time waited is the full delay less the time left. If the delay were 5 and the minimum 1, a
    // press with 4.5 left has waited 0.5 and is ignored, while one with 3.5 left has waited 1.5
    // and goes to the results.
    if (DELAY_EXIT_GAME - t->timeLeft() >= DELAY_EXIT_GAME_MINIMUM) goToResults();
}

// Runs from inside adOpenedEvent and removes itself from it, so the event must allow removal
// during its own call. Afterwards the wait no longer ends by time and onForward() returns early.
void EndGameWaitState::stopTimer() {
    FlowHooks::adOpenedEvent.remove(this, &EndGameWaitState::stopTimer);
    deathDelayTimer()->resetClear();
}

// Shared end of the timer and of Forward. Clearing first means the timer cannot ask for the
// results a second time.
void EndGameWaitState::goToResults() {
    deathDelayTimer()->resetClear();
    goNow(AllStates::postGameState);
}

void EndGameWaitState::onPlay() {
    // The continue was granted: the wait must not run out and send the run to results
    // while the screens tween out.
    deathDelayTimer()->resetClear();
    FlowHooks::adOpenedEvent.remove(this, &EndGameWaitState::stopTimer);
    tweenThen([] {
        // The continue is flagged before the move, so that code run on entering play can already
        // see it; the event is raised last, after the move has been requested.
        if (FlowHooks::setContinueLevel) FlowHooks::setContinueLevel(true);
        goNow(AllStates::playGameState, true);
        exceptionalReturnToGameStateEvent.invoke();
    });
}

}  // namespace slopes
