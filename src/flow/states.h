// The concrete states: the menu group with its screens and the results, the game group
// with play, pause, the resume countdown and the end-of-run wait. What each flow event
// means on each screen is decided here.
#pragma once

#include <cstdint>

#include "flow/game_state.h"
#include "platform/engine/event.h"

namespace slopes {

// Only pointers to these two classes appear in this header, so their names are enough here; code
// that calls into a Timer or a KavrinDialog has to include the full headers.
class Timer;
class KavrinDialog;

// Root of the menu group: it hands a null parent to GameState, while the screens below take theirs
// through the constructor.
class AnyMenuState : public GameState {
public:
    AnyMenuState() : GameState(GameStateID::AnyMenuState, nullptr) {}
    std::string_view name() const override { return "AnyMenuState"; }
    void enter() override;
    void exit() override;
};

// Root of the game group, parentless like AnyMenuState. It overrides neither enter() nor exit(),
// so whatever GameState supplies for those applies here.
class AnyGameState : public GameState {
public:
    AnyGameState() : GameState(GameStateID::AnyGameState, nullptr) {}
    std::string_view name() const override { return "AnyGameState"; }
};

class PreGameState : public GameState {
public:
    explicit PreGameState(GameState* parent) : GameState(GameStateID::PreGame, parent) {}
    // The only state in this header with a destructor of its own. Its body is kept out of the
    // header, so KavrinDialog can stay a bare name here.
    ~PreGameState() override;
    std::string_view name() const override { return "PreGameState"; }
    void enter() override;
    void exit() override;

    // The quit prompt's dialog (created on first Back).
    KavrinDialog* quitDialog() const { return quitDialog_; }

private:
    void onPlay();
    void onInputSelect();
    void onOptions();
    void onForward();
    void onCharacterSelect();
    void onMissions();
    void onShop();
    void onDailyChallenge();
    void onBack();
    void onQuitConfirmed();
    // Null until a dialog has been made, so a caller of quitDialog() has to check the result
    // before using it.
    KavrinDialog* quitDialog_ = nullptr;
};

class OptionsState : public GameState {
public:
    explicit OptionsState(GameState* parent) : GameState(GameStateID::Options, parent) {}
    std::string_view name() const override { return "OptionsState"; }
    void enter() override;
    void exit() override;

private:
    // Back is declared privately in each screen that answers it rather than once in a shared base,
    // so a change to one screen's Back leaves the others as they are.
    void onBack();
    void onPatternCompleted();
};

class ShopState : public GameState {
public:
    explicit ShopState(GameState* parent) : GameState(GameStateID::Shop, parent) {}
    std::string_view name() const override { return "ShopState"; }
    void enter() override;
    void exit() override;

private:
    void onBack();
};

class DailyChallengeState : public GameState {
public:
    explicit DailyChallengeState(GameState* parent) : GameState(GameStateID::DailyChallenge, parent) {}
    std::string_view name() const override { return "DailyChallengeState"; }
    void enter() override;
    void exit() override;

private:
    void onBack();
};

class MissionsState : public GameState {
public:
    explicit MissionsState(GameState* parent) : GameState(GameStateID::Missions, parent) {}
    std::string_view name() const override { return "MissionsState"; }
    void enter() override;
    void exit() override;

private:
    void onBack();
    void onShop();
};

// Declares no Back handler, only onForward().
class TutorialState : public GameState {
public:
    explicit TutorialState(GameState* parent) : GameState(GameStateID::Tutorial, parent) {}
    std::string_view name() const override { return "TutorialState"; }
    void enter() override;
    void exit() override;

private:
    void onForward();
};

class CharacterSelectState : public GameState {
public:
    explicit CharacterSelectState(GameState* parent) : GameState(GameStateID::CharacterSelect, parent) {}
    std::string_view name() const override { return "CharacterSelectState"; }
    void enter() override;
    void exit() override;

private:
    void onBack();
    void onShop();
};

// Like the tutorial it declares no Back handler; onPlay() is its single one.
class InputSelectState : public GameState {
public:
    explicit InputSelectState(GameState* parent) : GameState(GameStateID::InputSelect, parent) {}
    std::string_view name() const override { return "InputSelectState"; }
    void enter() override;
    void exit() override;

private:
    void onPlay();
};

class DevOptionsState : public GameState {
public:
    explicit DevOptionsState(GameState* parent) : GameState(GameStateID::DevOptions, parent) {}
    std::string_view name() const override { return "DevOptionsState"; }
    void enter() override;
    void exit() override;

    // These switches are static: they start false at each launch, can be read without a
    // DevOptionsState at hand, and leaving the screen does not by itself reset them.
    static inline bool isPlayerInvulnerable = false;
    static inline bool isAllCharactersSelectable = false;
    static inline bool freeCharacters = false;

private:
    void onBack();
};

class PostGameState : public GameState {
public:
    explicit PostGameState(GameState* parent) : GameState(GameStateID::PostGame, parent) {}
    std::string_view name() const override { return "PostGameState"; }
    void enter() override;
    void exit() override;

    // Static, so the value outlives the state object and carries over from one run's results to
    // the next. It starts at 0 on launch, which cannot be told apart from a submitted score of 0.
    static inline int64_t previouslySubmittedScore = 0;

private:
    void onBack();
    void onPlay();
    void onShop();
};

class PlayGameState : public GameState {
public:
    // The id is Play while name() gives "PlayGameState". The other leaf states differ in the same
    // way, so an id's spelling cannot stand in for name().
    explicit PlayGameState(GameState* parent) : GameState(GameStateID::Play, parent) {}
    std::string_view name() const override { return "PlayGameState"; }
    void enter() override;
    void exit() override;

private:
    void onBack();
    void onPlayerDeath();
};

class PauseGameState : public GameState {
public:
    explicit PauseGameState(GameState* parent) : GameState(GameStateID::Pause, parent) {}
    std::string_view name() const override { return "PauseGameState"; }
    void enter() override;
    void exit() override;

private:
    void onBack();
    void onPreGame();
};

class ResumingGameState : public GameState {
public:
    static constexpr float RESUME_DELAY = 2.3f;
    // The one constructor here whose body is not inline, so look in the source file for what it
    // does beyond passing the parent on.
    explicit ResumingGameState(GameState* parent);
    std::string_view name() const override { return "ResumingGameState"; }
    void enter() override;
    void exit() override;
    // The method is const but hands out a mutable Timer, so a caller can change the countdown
    // through a const state. The class declares no timer field of its own.
    Timer* resumeDelayTimer() const;
};

class EndGameWaitState : public GameState {
public:
    static constexpr float DELAY_EXIT_GAME = 3.0f;
    // Keep this below DELAY_EXIT_GAME: the present values leave 2.25 between the minimum and the
    // full wait.
    static constexpr float DELAY_EXIT_GAME_MINIMUM = 0.75f;
    explicit EndGameWaitState(GameState* parent) : GameState(GameStateID::EndGameWait, parent) {}
    std::string_view name() const override { return "EndGameWaitState"; }
    void enter() override;
    void exit() override;

    // Raised after a continue went back to play (the game group was not re-entered).
    static inline engine::Event<> exceptionalReturnToGameStateEvent;
    // The shared wait timer "DeathDelayTimer" (unscaled, kept across scene loads), created
    // on first use.
    static Timer* deathDelayTimer();

private:
    void onForward();
    void onPlay();
    void stopTimer();
    void goToResults();
};

}  // namespace slopes
