// What the flow needs from folders above it. Each hook is filled at start-up by the
// folder that owns the answer; an unset hook falls back to the behaviour noted here, so
// the flow runs (and is tested) before those folders exist.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace slopes {

struct FlowHooks {
    // skier: Controller.alivePlayers. Unset: one skier alive.
    static inline std::function<int()> alivePlayers;
    // skier: InputPositionTracker.inputIntroduced (the "fv_input" record). Unset: false,
    // so the main menu's play button asks for a steering mode first.
    static inline std::function<bool()> inputIntroduced;
    // skier: the input-select screen's choices (set useSlider and inputIntroduced).
    static inline std::function<void(bool useSlider)> chooseInput;
    // skier: the options screen's steering toggle ("SLIDER" / "DRAG") under `parent`, a
    // button. Unset: the options show no steering toggle.
    static inline std::function<engine::GameObject*(engine::GameObject& parent, engine::Vec2 position)>
        buildInputSelectionToggle;
    // skier: the one-handed steering choices on the options' second page: the slider's
    // side (0 the whole width, 1 left, 2 right) and hold-to-steer. Unset: not shown.
    static inline std::function<int()> sliderSide;
    static inline std::function<void(int)> setSliderSide;
    static inline std::function<bool()> holdToSteer;
    static inline std::function<void(bool)> setHoldToSteer;
    // skier: the in-game slider under the HUD `parent` (shown only in slider mode).
    static inline std::function<engine::GameObject*(engine::GameObject& parent)> buildSliderWidget;

    // course: Level.continueLevel = value.
    static inline std::function<void(bool)> setContinueLevel;

    // scoring: Wallet.hasCoins(n) / useCoins(n). Unset: no coins.
    static inline std::function<bool(int64_t)> walletHasCoins;
    static inline std::function<bool(int64_t)> walletUseCoins;
    // scoring: commit the run's score to the local high scores and the leaderboard
    // (PostGameState enter and exit).
    static inline std::function<void()> commitScore;

    // missions: on leaving the menu group, refill all three slots if the missions are not
    // all complete and at least 3 current ones are.
    static inline std::function<void()> missionRefillCheck;
    // missions: the missions screen's cards, set label and reward under `screen`. Unset:
    // the screen shows its title and buttons only.
    static inline std::function<void(engine::GameObject& screen)> buildMissionsScreen;
    // missions: the main menu's badge with the current reward multiplier. Unset: none.
    static inline std::function<void(engine::GameObject& menu)> buildRewardMultiplierBadge;
    // missions: the set number and the three mission cards on the pause screen, centred
    // at `position` (no skip buttons and no renewal during a run). Unset: none.
    static inline std::function<void(engine::GameObject& screen, engine::Vec2 position)> buildPauseMissionList;
    // daily: the daily challenge screen's word, day cards and countdown under `screen`.
    // Unset: the screen shows its title and buttons only.
    static inline std::function<void(engine::GameObject& screen)> buildDailyChallengeScreen;

    // services: KavrinAdSystem.hasAdPreloaded() and show(). Unset: no ad.
    static inline std::function<bool()> adHasPreloaded;
    static inline std::function<void()> adShow;
    // services: raise these when an ad opens and when it has gone away (or forward
    // KavrinAdSystem.adOpenedEvent / adClosedEvent into them).
    static inline engine::Event<> adOpenedEvent;
    static inline engine::Event<> adClosedEvent;
    // services: OfferEarnCoins.gameStartedSinceLast = true, whenever a game starts.
    static inline std::function<void()> markGameStartedSinceLast;

    // characters: the character select screen's contents under the shell `screen` (title,
    // SHOP, back). Unset: the shell alone.
    static inline std::function<void(engine::GameObject& screen)> buildCharacterSelectScreen;
    // characters: the selected character shown on the main menu `screen`, between the
    // title and PLAY. Unset: the gap stays empty.
    static inline std::function<void(engine::GameObject& screen)> buildMainMenuCharacter;

    // Drops every hook (tests).
    static void resetForTests();
};

}  // namespace slopes
