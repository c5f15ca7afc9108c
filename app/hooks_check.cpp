/*
 * Reports which of the game's hooks are still unset, so that a gap in the wiring shows up as a
 * list of names rather than at the moment some feature needs the hook. A fixed table pairs each
 * hook's qualified name with a small test that reads the live hook, and a second table holds the
 * hooks that are allowed to stay unset. The final check walks the first table, drops what is
 * filled or excused by the second, and returns the remaining names. Both tables are built once and
 * stay constant, while the hooks are read afresh on every check, so the answer depends on when it
 * is asked.
 */
#include "app/hooks_check.h"

#include <algorithm>

#include "buddies/follower.h"
#include "buddies/target_to_follow.h"
#include "characters/ability_kinds.h"
#include "characters/character_hooks.h"
#include "characters/head_visuals.h"
#include "course/feature_piece_hooks.h"
#include "course/level.h"
#include "course/set_looks.h"
#include "course/level_data.h"
#include "flow/flow_hooks.h"
#include "flow/play_options.h"
#include "flow/startup.h"
#include "missions/mission_hooks.h"
#include "pickups/pickup_hooks.h"
#include "quality/game_quality.h"
#include "scoring/scoring_hooks.h"
#include "skier/controller.h"
#include "skier/run_report.h"
#include "skier/skier_hooks.h"
#include "ui/dialog_hooks.h"
#include "ui/kavrin_ui_tween.h"

namespace app {

using namespace slopes;

// Each entry is a name plus a lambda that converts the hook to bool, which tests whether it is set
// without calling it. The lambdas run only when filled() is called, so building this table early
// does not freeze the hooks' state. The name is a plain string that the compiler cannot match
// against the lambda beside it: when adding or renaming an entry, change both, or the report will
// name the wrong hook. Keep the class prefix, since some members share a name, such as
// LevelData::headstarting and PickupHooks::headstarting.
const std::vector<Hook>& declaredHooks() {
    // Every hook a game folder declares; tests/app/hooks_test.cpp fails when a header
    // declares one that is missing here.
    static const std::vector<Hook> hooks = {
        {"Follower::onPlayerHit", [] { return static_cast<bool>(Follower::onPlayerHit); }},
        {"TargetToFollow::takeBuddy", [] { return static_cast<bool>(TargetToFollow::takeBuddy); }},
        {"AbilityHooks::buildEffect", [] { return static_cast<bool>(AbilityHooks::buildEffect); }},
        {"AbilityHooks::addDistanceMultiplier", [] { return static_cast<bool>(AbilityHooks::addDistanceMultiplier); }},
        {"AbilityHooks::removeDistanceMultiplier", [] { return static_cast<bool>(AbilityHooks::removeDistanceMultiplier); }},
        {"AbilityHooks::setBladesLevel", [] { return static_cast<bool>(AbilityHooks::setBladesLevel); }},
        {"AbilityHooks::clearBlades", [] { return static_cast<bool>(AbilityHooks::clearBlades); }},
        {"AbilityHooks::setFreezeCooldown", [] { return static_cast<bool>(AbilityHooks::setFreezeCooldown); }},
        {"AbilityHooks::readyFreezeCaster", [] { return static_cast<bool>(AbilityHooks::readyFreezeCaster); }},
        {"HeadVisuals::nextBuddyKind", [] { return static_cast<bool>(HeadVisuals::nextBuddyKind); }},
        {"FeaturePieceHooks::setSnowCatSpeed", [] { return static_cast<bool>(FeaturePieceHooks::setSnowCatSpeed); }},
        {"FeaturePieceHooks::setEnemyPath", [] { return static_cast<bool>(FeaturePieceHooks::setEnemyPath); }},
        {"FeaturePieceHooks::setYetiAttackCount", [] { return static_cast<bool>(FeaturePieceHooks::setYetiAttackCount); }},
        {"FeaturePieceHooks::yetiFollowTarget", [] { return static_cast<bool>(FeaturePieceHooks::yetiFollowTarget); }},
        {"FeaturePieceHooks::headstartDistance", [] { return static_cast<bool>(FeaturePieceHooks::headstartDistance); }},
        {"LevelHooks::characterPosition", [] { return static_cast<bool>(LevelHooks::characterPosition); }},
        {"CourseLookHooks::apply", [] { return static_cast<bool>(CourseLookHooks::apply); }},
        {"LevelHooks::powerupsInitialize", [] { return static_cast<bool>(LevelHooks::powerupsInitialize); }},
        {"LevelHooks::powerupsResetDistance", [] { return static_cast<bool>(LevelHooks::powerupsResetDistance); }},
        {"LevelHooks::checkPowerup", [] { return static_cast<bool>(LevelHooks::checkPowerup); }},
        {"LevelHooks::triggerCollectablePowerup", [] { return static_cast<bool>(LevelHooks::triggerCollectablePowerup); }},
        {"LevelHooks::recenterCarousel", [] { return static_cast<bool>(LevelHooks::recenterCarousel); }},
        {"LevelHooks::releaseUnusedResources", [] { return static_cast<bool>(LevelHooks::releaseUnusedResources); }},
        {"LevelHooks::chainTailDistance", [] { return static_cast<bool>(LevelHooks::chainTailDistance); }},
        {"LevelData::headstarting", [] { return static_cast<bool>(LevelData::headstarting); }},
        {"FlowHooks::alivePlayers", [] { return static_cast<bool>(FlowHooks::alivePlayers); }},
        {"FlowHooks::inputIntroduced", [] { return static_cast<bool>(FlowHooks::inputIntroduced); }},
        {"FlowHooks::chooseInput", [] { return static_cast<bool>(FlowHooks::chooseInput); }},
        {"FlowHooks::buildInputSelectionToggle", [] { return static_cast<bool>(FlowHooks::buildInputSelectionToggle); }},
        {"FlowHooks::buildSliderWidget", [] { return static_cast<bool>(FlowHooks::buildSliderWidget); }},
        {"FlowHooks::sliderSide", [] { return static_cast<bool>(FlowHooks::sliderSide); }},
        {"FlowHooks::setSliderSide", [] { return static_cast<bool>(FlowHooks::setSliderSide); }},
        {"FlowHooks::holdToSteer", [] { return static_cast<bool>(FlowHooks::holdToSteer); }},
        {"FlowHooks::setHoldToSteer", [] { return static_cast<bool>(FlowHooks::setHoldToSteer); }},
        {"PlayOptions::systemPrefersReducedMotion", [] { return static_cast<bool>(PlayOptions::systemPrefersReducedMotion); }},
        {"FlowHooks::setContinueLevel", [] { return static_cast<bool>(FlowHooks::setContinueLevel); }},
        {"FlowHooks::walletHasCoins", [] { return static_cast<bool>(FlowHooks::walletHasCoins); }},
        {"FlowHooks::walletUseCoins", [] { return static_cast<bool>(FlowHooks::walletUseCoins); }},
        {"FlowHooks::commitScore", [] { return static_cast<bool>(FlowHooks::commitScore); }},
        {"FlowHooks::missionRefillCheck", [] { return static_cast<bool>(FlowHooks::missionRefillCheck); }},
        {"FlowHooks::adHasPreloaded", [] { return static_cast<bool>(FlowHooks::adHasPreloaded); }},
        {"FlowHooks::adShow", [] { return static_cast<bool>(FlowHooks::adShow); }},
        {"FlowHooks::markGameStartedSinceLast", [] { return static_cast<bool>(FlowHooks::markGameStartedSinceLast); }},
        {"FlowHooks::buildMissionsScreen", [] { return static_cast<bool>(FlowHooks::buildMissionsScreen); }},
        {"FlowHooks::buildRewardMultiplierBadge", [] { return static_cast<bool>(FlowHooks::buildRewardMultiplierBadge); }},
        {"FlowHooks::buildPauseMissionList", [] { return static_cast<bool>(FlowHooks::buildPauseMissionList); }},
        {"FlowHooks::buildDailyChallengeScreen", [] { return static_cast<bool>(FlowHooks::buildDailyChallengeScreen); }},
        {"FlowHooks::buildCharacterSelectScreen", [] { return static_cast<bool>(FlowHooks::buildCharacterSelectScreen); }},
        {"FlowHooks::buildMainMenuCharacter", [] { return static_cast<bool>(FlowHooks::buildMainMenuCharacter); }},
        {"CharacterHooks::ownedCoins", [] { return static_cast<bool>(CharacterHooks::ownedCoins); }},
        {"CharacterHooks::outOfCoinsNotification", [] { return static_cast<bool>(CharacterHooks::outOfCoinsNotification); }},
        {"MissionHooks::serviceReady", [] { return static_cast<bool>(MissionHooks::serviceReady); }},
        {"MissionHooks::isAchievementUnlocked", [] { return static_cast<bool>(MissionHooks::isAchievementUnlocked); }},
        {"MissionHooks::submitAchievement", [] { return static_cast<bool>(MissionHooks::submitAchievement); }},
        {"PickupHooks::dailyChallengeOpen", [] { return static_cast<bool>(PickupHooks::dailyChallengeOpen); }},
        {"PickupHooks::headstarting", [] { return static_cast<bool>(PickupHooks::headstarting); }},
        {"PickupHooks::powerupsAvailable", [] { return static_cast<bool>(PickupHooks::powerupsAvailable); }},
        {"PickupHooks::placeBuddyPickup", [] { return static_cast<bool>(PickupHooks::placeBuddyPickup); }},
        {"GameQuality::applyEngineQuality", [] { return static_cast<bool>(GameQuality::applyEngineQuality); }},
        {"GameQuality::applyShadows", [] { return static_cast<bool>(GameQuality::applyShadows); }},
        {"ScoringHooks::coinsCollected", [] { return static_cast<bool>(ScoringHooks::coinsCollected); }},
        {"ScoringHooks::coinMultiplier", [] { return static_cast<bool>(ScoringHooks::coinMultiplier); }},
        {"ScoringHooks::nearMisses", [] { return static_cast<bool>(ScoringHooks::nearMisses); }},
        {"ScoringHooks::treesCut", [] { return static_cast<bool>(ScoringHooks::treesCut); }},
        {"ScoringHooks::buddiesFound", [] { return static_cast<bool>(ScoringHooks::buddiesFound); }},
        {"ScoringHooks::submitScore", [] { return static_cast<bool>(ScoringHooks::submitScore); }},
        {"ScoringHooks::playerName", [] { return static_cast<bool>(ScoringHooks::playerName); }},
        {"Controller::savedByShield", [] { return static_cast<bool>(Controller::savedByShield); }},
        {"RunReport::nearMisses", [] { return static_cast<bool>(RunReport::nearMisses); }},
        {"RunReport::fillResults", [] { return static_cast<bool>(RunReport::fillResults); }},
        {"SkierHooks::setCollectDistance", [] { return static_cast<bool>(SkierHooks::setCollectDistance); }},
        {"SkierHooks::clearCollectedCoins", [] { return static_cast<bool>(SkierHooks::clearCollectedCoins); }},
        {"SkierHooks::distanceClear", [] { return static_cast<bool>(SkierHooks::distanceClear); }},
        {"SkierHooks::distanceResetStartposition", [] { return static_cast<bool>(SkierHooks::distanceResetStartposition); }},
        {"SkierHooks::distanceUpdate", [] { return static_cast<bool>(SkierHooks::distanceUpdate); }},
        {"DialogHooks::addBackCallback", [] { return static_cast<bool>(DialogHooks::addBackCallback); }},
        {"DialogHooks::cancelBackCallback", [] { return static_cast<bool>(DialogHooks::cancelBackCallback); }},
        {"DialogHooks::currentStateId", [] { return static_cast<bool>(DialogHooks::currentStateId); }},
        {"KavrinUITween::currentLeafStateId", [] { return static_cast<bool>(KavrinUITween::currentLeafStateId); }},
        {"KavrinUITween::currentTopTierStateId", [] { return static_cast<bool>(KavrinUITween::currentTopTierStateId); }},
        {"GameInitialization::hooks().adSystem", [] { return static_cast<bool>(GameInitialization::hooks().adSystem); }},
        {"GameInitialization::hooks().showPointer", [] { return static_cast<bool>(GameInitialization::hooks().showPointer); }},
        {"GameInitialization::hooks().screenSize", [] { return static_cast<bool>(GameInitialization::hooks().screenSize); }},
        {"GameInitialization::hooks().playerSave", [] { return static_cast<bool>(GameInitialization::hooks().playerSave); }},
        {"GameInitialization::hooks().scoring", [] { return static_cast<bool>(GameInitialization::hooks().scoring); }},
        {"GameInitialization::hooks().leaderboard", [] { return static_cast<bool>(GameInitialization::hooks().leaderboard); }},
        {"GameInitialization::hooks().colourThemes", [] { return static_cast<bool>(GameInitialization::hooks().colourThemes); }},
        {"GameInitialization::hooks().missions", [] { return static_cast<bool>(GameInitialization::hooks().missions); }},
        {"GameInitialization::hooks().curves", [] { return static_cast<bool>(GameInitialization::hooks().curves); }},
        {"GameInitialization::hooks().effects", [] { return static_cast<bool>(GameInitialization::hooks().effects); }},
        {"GameInitialization::hooks().screenshot", [] { return static_cast<bool>(GameInitialization::hooks().screenshot); }},
        {"GameInitialization::hooks().coinParticles", [] { return static_cast<bool>(GameInitialization::hooks().coinParticles); }},
        {"GameInitialization::hooks().meshGroups", [] { return static_cast<bool>(GameInitialization::hooks().meshGroups); }},
        {"GameInitialization::hooks().ratingPrompt", [] { return static_cast<bool>(GameInitialization::hooks().ratingPrompt); }},
        {"GameInitialization::hooks().achievements", [] { return static_cast<bool>(GameInitialization::hooks().achievements); }},
        {"GameInitialization::hooks().ambientLight", [] { return static_cast<bool>(GameInitialization::hooks().ambientLight); }},
    };
    // The table is a function-local static, built on the first call and shared by later ones, so
    // returning a reference costs no copy and stays valid after the function returns. Building it
    // on first use also means it does not depend on the initialization order of other source
    // files.
    return hooks;
}

// An entry here excuses a hook from the report but does not fill it or change how it behaves. It
// takes effect through its name, which has to equal the name used in declaredHooks(), class prefix
// included. An entry whose name matches nothing there excuses nothing and raises no error. The
// reason stored with an entry plays no part in the matching.
const std::vector<WaitingHook>& waitingHooks() {
    // The one list of hooks that wait on work not built yet, each with its reason. Empty:
    // every hook is filled at boot.
    static const std::vector<WaitingHook> waiting = {};
    // Callers share this one constant list, so an exception has to be added to the initializer
    // above and cannot be registered at run time.
    return waiting;
}

// Call this after the code that assigns the hooks has run; any hook assigned later is still
// reported as empty. Names come back in table order. For example, if only FlowHooks::adShow and
// ScoringHooks::playerName are unset and nothing is waiting, the result holds those two names,
// with adShow first because its entry comes earlier. If the waiting list had a matching entry for
// adShow, only playerName would be returned. The check changes nothing, so it can be repeated, and
// each call reflects the hooks as they are then.
std::vector<std::string> emptyHooks() {
    // Starts with no names, so a run in which each hook is either filled or waiting returns an
    // empty vector, which is the good result.
    std::vector<std::string> empty;
    // Walks the whole table instead of stopping at the first gap, so one call gives the full list
    // of what is left to wire up. A hook entered twice in the table would be reported twice.
    for (const Hook& h : declaredHooks()) {
        // The hook is read at this point, through the lambda stored in its entry. Filled hooks
        // leave the loop before the waiting list is looked at, so a waiting entry has no effect
        // once its hook has been filled.
        if (h.filled()) continue;
        // Bound by reference because the list is a static that outlives this loop; a plain auto
        // would copy the vector for each unfilled hook.
        const auto& w = waitingHooks();
        // Matches on the name alone and stops at the first hit. any_of returns false for an empty
        // range, so while the waiting list has no entries this line never skips anything and each
        // unfilled hook goes on to be reported. The linear search runs only for unfilled hooks, so
        // a fully wired game does not pay for it.
        if (std::any_of(w.begin(), w.end(), [&](const WaitingHook& x) { return h.name == x.name; })) continue;
        // Reached only by a hook that is both unset and not excused. The result keeps its own
        // std::string, so callers can hold or change the names without touching the table.
        empty.push_back(h.name);
    }
    // Returned by value, so the caller owns the list. It is a snapshot: filling a hook afterwards
    // does not remove its name, and a new call is needed to see the change.
    return empty;
}

}  // namespace app
