/*
 * Keeps long-term goals as ordinary cumulative mission records, counted by the shared rule
 * templates. initialize() waits for the online service if it is not ready, then setUp() builds and
 * registers the records once. From then on, entering the pre-game state submits the counts and
 * retires finished goals, while suspending or quitting only saves them.
 */
#include "missions/kavrin_achievements.h"

#include "flow/all_states.h"
#include "flow/app_suspension.h"
#include "flow/states.h"
#include "missions/mission_hooks.h"
#include "missions/rule_templates.h"
#include "platform/engine/resources.h"

namespace slopes {

namespace {
// Only its address matters: it names the owner of the handlers below, so they can be removed
// together.
const char kToken = 0;

struct Row {
    const char* key;
    MissionType type;
    int required;
};
const Row kRows[] = {{"achcoins", MissionType::CollectCoins, 10000},
                     {"achmiss", MissionType::DangerAnyObstacle, 100},
                     {"achboost", MissionType::UseAnyBoost, 50},
                     {"achchar1", MissionType::UnlockCharacters, 5},
                     {"achchar2", MissionType::UnlockCharacters, 10}};

// The service's ids are configuration, kept beside the mission list.
std::string configuredId(const char* key) {
    // Without the document, or without its table of ids, the key itself serves as the id.
    const nlohmann::json* doc = engine::Resources::json("MissionList");
    if (!doc) return key;
    engine::SchemaCheck check("MissionList");
    const nlohmann::json* ids = check.member(*doc, "achievementIds", {}, engine::SchemaCheck::Need::Optional);
    return ids ? check.string(*ids, key, key, "achievementIds", engine::SchemaCheck::Need::Optional) : std::string(key);
}
}  // namespace

void KavrinAchievements::initialize() {
    // An unset hook counts as ready. Otherwise the ready event calls initialize again, which asks
    // the hook once more before going on.
    if (MissionHooks::serviceReady && !MissionHooks::serviceReady()) {
        MissionHooks::serviceReadyEvent.removeOwner(&kToken);
        MissionHooks::serviceReadyEvent.add(&kToken, [] { initialize(); });
        return;
    }
    MissionHooks::serviceReadyEvent.removeOwner(&kToken);
    setUp();
}

void KavrinAchievements::setUp() {
    // However often start-up runs, each record is registered once.
    if (setUp_) return;
    setUp_ = true;
    // The templates must be known before lookupRuleTemplate is asked for them below.
    TemplateMissionBase::InitializeKnownRulesList();
    for (const Row& row : kRows) {
        const std::string id = configuredId(row.key);
        // A goal the service already reports as unlocked gets no record here and is not counted.
        if (MissionHooks::isAchievementUnlocked && MissionHooks::isAchievementUnlocked(id)) continue;
        TemplateMissionBase* rules = TemplateMissionBase::lookupRuleTemplate(row.type);
        if (!rules) continue;
        KavrinAchievement a;
        a.key = row.key;
        a.id = id;
        a.type = row.type;
        a.required = row.required;
        a.mission = std::make_unique<Mission>();
        a.mission->key = row.key;
        // The count is left as the record holds it, while goal and kind are written again from the
        // row, so a changed requirement applies to progress already made.
        a.mission->data = DataContainer::create<MissionDataContainer>(row.key);
        MissionDataContainer& r = *a.mission->data;
        r.isAchievement = true;
        r.completionType = MissionCompletionType::Cumulative;
        r.requiredCount = row.required;
        r.type = row.type;
        a.mission->ruleTemplateReference = rules;
        // The record is on the heap, so its address stays the same when the achievement is moved
        // into the list or the list grows.
        rules->addForUpdating(r);
        rules->setupListeners();
        achievements_.push_back(std::move(a));
    }
    if (achievements_.empty()) return;
    if (AllStates::preGameState) {
        AllStates::preGameState->enterStateEvent.removeOwner(&kToken);
        AllStates::preGameState->enterStateEvent.add(&kToken, [] { check(); });
    }
    AppSuspension::suspendingAppEvent.removeOwner(&kToken);
    AppSuspension::suspendingAppEvent.add(&kToken, [] { save(); });
    AppSuspension::quittingAppEvent.removeOwner(&kToken);
    AppSuspension::quittingAppEvent.add(&kToken, [] { save(); });
}

void KavrinAchievements::save() {
    for (KavrinAchievement& a : achievements_)
        if (a.mission && a.mission->data) a.mission->data->save();
}

void KavrinAchievements::check() {
    save();
    for (size_t i = achievements_.size(); i-- > 0;) {
        KavrinAchievement& a = achievements_[i];
        if (a.done || !a.mission || !a.mission->data) continue;
        // The count goes out before the completion test, so the finishing value is submitted too.
        // A coin goal at 10000 is sent once more, marked done and then skipped by later checks.
        if (MissionHooks::submitAchievement) MissionHooks::submitAchievement(a.id, a.mission->data->count);
        if (a.mission->isCompleted()) {
            a.done = true;
            if (a.mission->ruleTemplateReference) a.mission->ruleTemplateReference->removeFromUpdating(*a.mission->data);
        }
    }
}

void KavrinAchievements::resetForTests() {
    // Records must leave their templates before clear() destroys them. Those marked done were
    // already taken out by check().
    for (KavrinAchievement& a : achievements_)
        if (!a.done && a.mission && a.mission->ruleTemplateReference && a.mission->data)
            a.mission->ruleTemplateReference->removeFromUpdating(*a.mission->data);
    achievements_.clear();
    setUp_ = false;
    if (AllStates::preGameState) AllStates::preGameState->enterStateEvent.removeOwner(&kToken);
    AppSuspension::suspendingAppEvent.removeOwner(&kToken);
    AppSuspension::quittingAppEvent.removeOwner(&kToken);
    MissionHooks::serviceReadyEvent.removeOwner(&kToken);
}

}  // namespace slopes
