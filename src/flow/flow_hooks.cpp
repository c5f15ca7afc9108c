/*
 * Returns the process-wide hooks to their unset state, so callers use their fallbacks until the
 * hooks are filled again.
 */
#include "flow/flow_hooks.h"

namespace slopes {

void FlowHooks::resetForTests() {
    alivePlayers = nullptr;
    inputIntroduced = nullptr;
    chooseInput = nullptr;
    buildInputSelectionToggle = nullptr;
    buildSliderWidget = nullptr;
    sliderSide = nullptr;
    setSliderSide = nullptr;
    holdToSteer = nullptr;
    setHoldToSteer = nullptr;
    setContinueLevel = nullptr;
    walletHasCoins = nullptr;
    walletUseCoins = nullptr;
    commitScore = nullptr;
    missionRefillCheck = nullptr;
    buildMissionsScreen = nullptr;
    buildRewardMultiplierBadge = nullptr;
    buildPauseMissionList = nullptr;
    buildDailyChallengeScreen = nullptr;
    adHasPreloaded = nullptr;
    adShow = nullptr;
    // These are event objects, not callables, so their listeners are dropped instead, including a
    // continue still waiting for its ad to close.
    adOpenedEvent.clear();
    adClosedEvent.clear();
    markGameStartedSinceLast = nullptr;
    buildCharacterSelectScreen = nullptr;
    buildMainMenuCharacter = nullptr;
}

}  // namespace slopes
