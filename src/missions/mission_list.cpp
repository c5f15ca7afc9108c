/*
 * Runs the mission slots: loads presets and generators, restores the saved slots, renews them and
 * rewards a finished set. Initialize() loads the rule templates, then the list, then the slots,
 * because each step looks things up in the one before. While playing, the templates count into the
 * registered records and raise a completion event, which leads to checkSetCompletion().
 * refillCheck() later replaces the finished missions through refillMission() and takeUp(). The
 * saved preset index, the slots' shells and the reward multiplier's set count carry the progress
 * between runs.
 */
#include "missions/mission_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "flow/app_suspension.h"
#include "missions/enum_names.h"
#include "missions/rule_templates.h"
#include "persistence/data_serializer.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/services/analytics.h"
#include "scoring/player_save.h"
#include "scoring/reward_multiplier.h"
#include "scoring/wallet.h"
#include "ui/toast_ui.h"
#include "util/number_format.h"
#include "util/shared_random.h"

namespace slopes {

// A slot's shell stores a position in this list, so inserting, removing or reordering presets
// changes what a saved position points at. validateMission catches it only where the kind differs.
std::vector<PreSetMission> MissionList::missions;
std::vector<RandomMission> MissionList::randomMissions;

namespace {

// Every toast the player is shown also goes into the trace, for the whole-game tests.
void toast(std::string_view title, std::string_view subtitle, std::string_view multiplier = {}, bool daily = false) {
    engine::trace::event("toast", {{"title", title}, {"subtitle", subtitle}, {"multiplier", multiplier}});
    ToastUI::requestToast(title, subtitle, multiplier, daily);
}

// Only the address is used, as the owner of the handlers added in Initialize.
const char kSaveToken = 0;

// Whether a loaded record can be counted by the template of its kind: the filtered kinds
// need their filtered record type.
bool recordFits(const MissionDataContainer& r) {
    // The same kinds are listed in filterOf; a new filtered kind has to be added to both, or its
    // records are accepted without the field that holds their filter.
    switch (r.type) {
        case MissionType::FailObstacle:
        case MissionType::DangerObstacle: return dynamic_cast<const MissionDataContainerObstacle*>(&r) != nullptr;
        case MissionType::UseBoost: return dynamic_cast<const MissionDataContainerBoost*>(&r) != nullptr;
        case MissionType::CollectPowerup: return dynamic_cast<const MissionDataContainerPowerup*>(&r) != nullptr;
        case MissionType::CollectSpecificFollower: return dynamic_cast<const MissionDataContainerAbility*>(&r) != nullptr;
        default: return true;
    }
}

// A record of another type is left as it is, and so is any record when the filter is None.
void storeFilter(MissionDataContainer& r, PreSetMission::Filter filter, int value) {
    using F = PreSetMission::Filter;
    if (filter == F::Ability) {
        if (auto* a = dynamic_cast<MissionDataContainerAbility*>(&r)) a->ability = static_cast<CharacterAbility>(value);
    } else if (filter == F::Boost) {
        if (auto* b = dynamic_cast<MissionDataContainerBoost*>(&r)) b->boost = static_cast<BoostId>(value);
    } else if (filter == F::Obstacle) {
        if (auto* o = dynamic_cast<MissionDataContainerObstacle*>(&r)) o->obstacle = static_cast<ObstacleGroup>(value);
    } else if (filter == F::Powerup) {
        if (auto* p = dynamic_cast<MissionDataContainerPowerup*>(&r)) p->powerup = static_cast<PowerupId>(value);
    }
}

// The filter a kind needs; None for the plain kinds.
PreSetMission::Filter filterOf(MissionType type) {
    using F = PreSetMission::Filter;
    switch (type) {
        case MissionType::FailObstacle:
        case MissionType::DangerObstacle: return F::Obstacle;
        case MissionType::UseBoost: return F::Boost;
        case MissionType::CollectPowerup: return F::Powerup;
        case MissionType::CollectSpecificFollower: return F::Ability;
        default: return F::None;
    }
}

// Whether the template's text has a word for the thing a filtered mission counts: without
// one the text has a hole, and a value nothing on the slope is ("None", "OTHER") has none.
bool hasWordFor(TemplateMissionBase* rules, PreSetMission::Filter filter, int value) {
    using F = PreSetMission::Filter;
    // Template type and filter must agree; any other pairing ends in false, which makes loadList
    // reject the entry.
    if (auto* t = dynamic_cast<TemplateObstacle*>(rules); t && filter == F::Obstacle)
        return !t->descriptorList.getDescriptor(2, static_cast<ObstacleGroup>(value)).empty();
    if (auto* t = dynamic_cast<TemplateUseBoost*>(rules); t && filter == F::Boost)
        return !t->descriptorList.getDescriptor(2, static_cast<BoostId>(value)).empty();
    if (auto* t = dynamic_cast<TemplatePickSpecificPowerup*>(rules); t && filter == F::Powerup)
        return !t->descriptorList.getDescriptor(2, static_cast<PowerupId>(value)).empty();
    if (auto* t = dynamic_cast<TemplatePickSpecificBuddy*>(rules); t && filter == F::Ability)
        return !t->descriptorList.getDescriptor(1, static_cast<CharacterAbility>(value)).empty();
    return false;
}

// Takes a template's kind, swaps the slot's record if its type does not suit, and
// registers it: the common part of a preset's and a generator's set-up.
void takeUp(Mission& mission, TemplateMissionBase& rules, MissionCompletionType completion, int required,
            PreSetMission::Filter filter, int filterValue) {
    // The old template has to let go of the record first, since the steps below may replace and
    // destroy it.
    if (mission.ruleTemplateReference && mission.data) mission.ruleTemplateReference->removeFromUpdating(*mission.data);
    mission.ruleTemplateReference = &rules;
    // A plain kind after a filtered one: a plain record again, so the file says what it is.
    const MissionDataContainer* held = mission.data.get();
    // typeid compares the exact type, so a derived record is caught here although it would pass as
    // the base type. The stored file is removed too, so the new plain record starts clean under
    // the same key.
    if (filter == PreSetMission::Filter::None && held && typeid(*held) != typeid(MissionDataContainer)) {
        DataSerializer::remove(mission.key);
        mission.data = std::make_unique<MissionDataContainer>();
        mission.data->path = mission.key;
    }
    if (!mission.data) {
        mission.data = std::make_unique<MissionDataContainer>();
        mission.data->path = mission.key;
    }
    // This call may swap the slot's record, so the reference r is taken only after it.
    rules.refreshDataContainer(mission);
    MissionDataContainer& r = *mission.data;
    r.completionType = completion;
    r.requiredCount = required;
    // Progress restarts from zero here, before the record is registered, so the template never
    // counts on top of the previous mission's number.
    r.count = 0;
    r.isAchievement = false;
    storeFilter(r, filter, filterValue);
    rules.addForUpdating(r);
    rules.setupListeners();
    r.save();
}

}  // namespace

// --- Mission -------------------------------------------------------------------------------

std::unique_ptr<Mission> Mission::loadFromFile(const std::string& key) {
    // The slot comes back without a template and is not counted yet; validateMission has to follow
    // to attach and register it.
    auto m = std::make_unique<Mission>();
    m->key = key;
    m->shell = DataContainer::create<MissionShellDataContainer>(key + MissionList::MISSION_SHELL_FILE_POSTFIX);
    m->data = DataContainer::create<MissionDataContainer>(key);
    return m;
}

bool Mission::isNewFile() const {
    // A missing record counts as new as well. The kind and completion whose value is 0 are valid,
    // so it takes all four zeros together to mean blank.
    return !data || (static_cast<int>(data->type) == 0 && static_cast<int>(data->completionType) == 0 &&
                     data->requiredCount == 0 && data->count == 0);
}

void Mission::forceComplete() {
    if (!data) return;
    // The count is raised first because the completion step leads to the set check, which counts
    // this slot only if isCompleted() already holds.
    data->count = data->requiredCount;
    data->save();
    if (ruleTemplateReference) ruleTemplateReference->triggerOnCompletion(*data);
    forcedCompleteEvent.invoke();
}

std::string Mission::description() const {
    return ruleTemplateReference && data ? ruleTemplateReference->getDescription(*data) : std::string();
}

// --- Presets and generators ---------------------------------------------------------------

void PreSetMission::setupMission(Mission& mission) const {
    // Without a template the slot keeps the mission it had.
    if (!templateForRules) return;
    takeUp(mission, *templateForRules, completionType, requiredCount, filter, filterValue);
}

const std::vector<int>& RandomMission::filterValues(PreSetMission::Filter filter) {
    // The lists are static because callers get a reference to them. A value missing from them is
    // not drawn by a generator, though a preset may still name it.
    static const std::vector<int> none;
    static const std::vector<int> abilities{static_cast<int>(CharacterAbility::ObjectConverter),
                                            static_cast<int>(CharacterAbility::CoinMagnetRadius),
                                            static_cast<int>(CharacterAbility::Freeze)};
    static const std::vector<int> boosts{static_cast<int>(BoostId::headstart), static_cast<int>(BoostId::scoreMultiplier),
                                         static_cast<int>(BoostId::shield)};
    static const std::vector<int> obstacles{static_cast<int>(ObstacleGroup::Tree), static_cast<int>(ObstacleGroup::Rock),
                                            static_cast<int>(ObstacleGroup::Bush), static_cast<int>(ObstacleGroup::Fence),
                                            static_cast<int>(ObstacleGroup::SlalomFlag)};
    static const std::vector<int> powerups{static_cast<int>(PowerupId::convertToCoins),
                                           static_cast<int>(PowerupId::scoreMultiplier)};
    switch (filter) {
        case PreSetMission::Filter::Ability: return abilities;
        case PreSetMission::Filter::Boost: return boosts;
        case PreSetMission::Filter::Obstacle: return obstacles;
        case PreSetMission::Filter::Powerup: return powerups;
        case PreSetMission::Filter::None: break;
    }
    return none;
}

int RandomMission::getRandomRequiredCount() const {
    if (variationStep < 1) return requiredCountMin;
    // The upper bound of sharedRange is exclusive, as the index draw in randomizeNewMission also
    // relies on. With min 10, max 50 and step 10 there are 4 steps, giving 10, 20, 30 or 40. With
    // max 15 there are 0 steps and the result is 10.
    const int steps = (requiredCountMax - requiredCountMin) / variationStep;
    if (steps <= 0) return requiredCountMin;
    return requiredCountMin + sharedRange(0, steps) * variationStep;
}

void RandomMission::randomizeNewMission(Mission& mission) const {
    if (!templateForRules) return;
    const std::vector<int>& values = filterValues(filter);
    // A plain kind has no values, so nothing is drawn and the 0 is ignored by storeFilter. For a
    // filtered kind this draw comes before the one for the count.
    const int value = values.empty() ? 0 : values[static_cast<size_t>(sharedRange(0, static_cast<int>(values.size())))];
    takeUp(mission, *templateForRules, completionType, getRandomRequiredCount(), filter, value);
}

// --- The list --------------------------------------------------------------------------------

void MissionList::loadList() {
    // Both lists are emptied first, so a missing document leaves no presets and no generators
    // rather than old ones.
    missions.clear();
    randomMissions.clear();
    const nlohmann::json* doc = engine::Resources::json(RESOURCE_PATH);
    if (!doc) return;
    engine::SchemaCheck check(RESOURCE_PATH);
    using Need = engine::SchemaCheck::Need;
    // Shared by presets and generators: rules, completion and filter.
    auto common = [&](const nlohmann::json& item, const std::string& at, TemplateMissionBase*& rules,
                      MissionCompletionType& completion, PreSetMission::Filter& filter, int* filterValue) -> bool {
        // A false result means the entry must be dropped. An unknown name and a kind with no
        // loaded template end the same way, since neither could be counted.
        const auto type = missionTypeFromName(check.string(item, "rules", "", at));
        rules = type ? TemplateMissionBase::lookupRuleTemplate(*type) : nullptr;
        if (!rules) {
            check.fail(engine::SchemaCheck::field(at, "rules"), "names no loaded rule template");
            return false;
        }
        const auto c = completionTypeFromName(check.string(item, "completion", "Cumulative", at, Need::Optional));
        // A bad completion name is reported but does not drop the entry; it goes on as Cumulative.
        if (!c) check.fail(engine::SchemaCheck::field(at, "completion"), "is neither Cumulative nor InOnePlay");
        completion = c.value_or(MissionCompletionType::Cumulative);
        filter = filterOf(*type);
        // Generators pass no filterValue because theirs is drawn anew for each mission, so they
        // stop here without a name to check.
        if (!filterValue || filter == PreSetMission::Filter::None) return true;
        const std::string name = check.string(item, "filter", "", at);
        std::optional<int> v;
        if (filter == PreSetMission::Filter::Obstacle) {
            if (auto g = obstacleGroupFromName(name)) v = static_cast<int>(*g);
        } else if (filter == PreSetMission::Filter::Boost) {
            if (auto b = boostFromName(name)) v = static_cast<int>(*b);
        } else if (filter == PreSetMission::Filter::Powerup) {
            if (auto p = powerupFromName(name)) v = static_cast<int>(*p);
        } else if (auto a = abilityFromName(name)) {
            v = static_cast<int>(*a);
        }
        if (!v) {
            check.fail(engine::SchemaCheck::field(at, "filter"), "names no value of the kind's filter");
            return false;
        }
        if (!hasWordFor(rules, filter, *v)) {
            check.fail(engine::SchemaCheck::field(at, "filter"), "names a value its rule template has no word for");
            return false;
        }
        *filterValue = *v;
        return true;
    };
    if (const nlohmann::json* list = check.array(*doc, "missions")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string at = engine::SchemaCheck::item("missions", i);
            PreSetMission p;
            // A rejected entry takes up no position: if the entry at 3 is dropped, the one at 4 is
            // stored as index 3.
            if (!common((*list)[i], at, p.templateForRules, p.completionType, p.filter, &p.filterValue)) continue;
            p.requiredCount = check.integer((*list)[i], "required", 1, 1, 1'000'000, at);
            missions.push_back(p);
        }
    }
    if (const nlohmann::json* list = check.array(*doc, "randomMissions", {}, Need::Optional)) {
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string at = engine::SchemaCheck::item("randomMissions", i);
            RandomMission r;
            if (!common((*list)[i], at, r.templateForRules, r.completionType, r.filter, nullptr)) continue;
            r.requiredCountMin = check.integer((*list)[i], "min", 1, 1, 1'000'000, at, Need::Optional);
            r.requiredCountMax = check.integer((*list)[i], "max", 100, 1, 1'000'000, at, Need::Optional);
            r.variationStep = check.integer((*list)[i], "step", 1, 1, 1'000'000, at, Need::Optional);
            // The defaults take part in this test: a min of 200 with no max given is refused,
            // because max is then 100.
            if (r.requiredCountMin > r.requiredCountMax) {
                check.fail(at, "min " + std::to_string(r.requiredCountMin) + " is above max " + std::to_string(r.requiredCountMax));
                continue;
            }
            randomMissions.push_back(r);
        }
    }
}

void MissionList::Initialize() {
    // A second call would load the slots again and replace records the templates still have
    // registered.
    if (initialized_) return;
    initialized_ = true;
    TemplateMissionBase::InitializeKnownRulesList();
    loadList();
    index_ = DataContainer::create<IntContainer>(MISSION_INDEX);
    // The index is used as a subscript in refillMission, which tests it only against the upper
    // end.
    if (index_->data < 0) index_->data = 0;
    TemplateMissionBase::missionCompletedEvent.removeOwner(&kSaveToken);
    TemplateMissionBase::missionCompletedEvent.add(&kSaveToken, [] { checkSetCompletion(); });
    // Slots are loaded only while sets remain. Once the fixed number is reached they stay empty,
    // and a stored number above it is brought back to it.
    if (RewardMultiplier::missionSetsCompleted() < RewardMultiplier::FIXED_MISSION_SET_COUNT) {
        const char* keys[3] = {MISSION_FILE_1, MISSION_FILE_2, MISSION_FILE_3};
        for (size_t i = 0; i < 3; ++i) slots_[i] = Mission::loadFromFile(keys[i]);
        // Validation waits for a loop of its own because it may refill a slot, and refillMission
        // looks at all the slots to decide about the set toast.
        for (size_t i = 0; i < 3; ++i) validateMission(*slots_[i], keys[i]);
    } else if (RewardMultiplier::missionSetsCompleted() > RewardMultiplier::FIXED_MISSION_SET_COUNT) {
        RewardMultiplier::setMissionSetsCompleted(RewardMultiplier::FIXED_MISSION_SET_COUNT);
    }
    AppSuspension::suspendingAppEvent.removeOwner(&kSaveToken);
    AppSuspension::suspendingAppEvent.add(&kSaveToken, [] { saveSlots(); });
    AppSuspension::quittingAppEvent.removeOwner(&kSaveToken);
    AppSuspension::quittingAppEvent.add(&kSaveToken, [] { saveSlots(); });
}

int MissionList::fixedMissionIndex() { return index_ ? index_->data : 0; }

void MissionList::validateMission(Mission& mission, const std::string& key) {
    mission.key = key;
    if (!mission.shell) mission.shell = DataContainer::create<MissionShellDataContainer>(key + MISSION_SHELL_FILE_POSTFIX);
    if (!mission.data) mission.data = DataContainer::create<MissionDataContainer>(key);
    const int index = mission.shell->index;
    // With 30 presets loaded, 0 to 29 name a preset and must also match its kind, while exactly 30
    // marks a random mission. Any other index, or a random one when no generators are loaded, is
    // set up again.
    const bool preset = index >= 0 && index < missionCount() && missions[static_cast<size_t>(index)].templateForRules &&
                        mission.shell->missionType == missions[static_cast<size_t>(index)].templateForRules->missionType;
    const bool random = index == missionCount() && !randomMissions.empty();
    if (!preset && !random) {
        refillMission(mission, index);
        return;
    }
    // A preset slot with a blank record takes the next unused preset; it does not repeat the one
    // its shell names.
    if (preset && mission.isNewFile()) {
        refillMission(mission, -1);
        return;
    }
    // A saved mission is only counted by the template of its own kind, in the record type
    // that kind needs; anything else (a kind without rules, a damaged value) is set up
    // again from the shell's index. A random mission keeps its goal and progress.
    TemplateMissionBase* rules = TemplateMissionBase::lookupRuleTemplate(mission.data->type);
    // Blank preset records have already returned above, so isNewFile() matters here for random
    // missions. The refill puts the count back to zero.
    if (!rules || mission.isNewFile() || mission.data->type != mission.shell->missionType || !recordFits(*mission.data)) {
        engine::log::warning("mission " + key + " does not match its shell; set up again");
        refillMission(mission, index);
        return;
    }
    // The record is good: its goal and count stay as loaded, and it is only attached to its
    // template.
    mission.data->path = key;
    mission.data->isAchievement = false;
    mission.ruleTemplateReference = rules;
    rules->addForUpdating(*mission.data);
    rules->setupListeners();
}

void MissionList::fillRandom(Mission& mission) {
    // The slot is left unchanged when there is nothing to draw from, and the warning is logged
    // only once however often this happens.
    if (randomMissions.empty()) {
        if (!loggedEmpty_) engine::log::warning("MissionList: no presets left and no random missions to draw");
        loggedEmpty_ = true;
        return;
    }
    const int pick = sharedRange(0, static_cast<int>(randomMissions.size()));
    randomMissions[static_cast<size_t>(pick)].randomizeNewMission(mission);
}

// A negative forceResetFromIndex takes the next unused preset, one within the list sets that
// preset up again, and a larger one draws a random mission. With the stored index at 4, renewing
// three slots hands out presets 4, 5 and 6 and leaves it at 7.
void MissionList::refillMission(Mission& mission, int forceResetFromIndex) {
    if (!index_) index_ = DataContainer::create<IntContainer>(MISSION_INDEX);
    if (!mission.shell) mission.shell = DataContainer::create<MissionShellDataContainer>(mission.key + MISSION_SHELL_FILE_POSTFIX);
    if (!mission.data) mission.data = DataContainer::create<MissionDataContainer>(mission.key);
    if (forceResetFromIndex < 0) {
        mission.shell->index = index_->data;
        if (index_->data < missionCount()) {
            missions[static_cast<size_t>(index_->data)].setupMission(mission);
            // Only this branch moves the stored index on. It is saved at once, so the next run
            // does not hand out the same preset again.
            index_->data += 1;
            index_->save();
        } else {
            // The list's size is the mark of a random mission, which validateMission recognises.
            // The stored index itself stays where it is.
            mission.shell->index = missionCount();
            fillRandom(mission);
        }
    } else if (forceResetFromIndex < missionCount()) {
        mission.shell->index = forceResetFromIndex;
        missions[static_cast<size_t>(forceResetFromIndex)].setupMission(mission);
    } else {
        mission.shell->index = missionCount();
        fillRandom(mission);
    }
    // Copied after the set-up, when the record has its final kind; validateMission compares the
    // two at the next start and would reset the slot if they differed.
    mission.shell->missionType = mission.data->type;
    mission.shell->save();
    engine::trace::event("missionRefill", {{"key", mission.key}, {"index", mission.shell->index},
                                           {"type", toString(mission.data->type)}, {"required", mission.data->requiredCount}});
    bool allThere = true;
    for (auto& s : slots_) allThere = allThere && s && s->data;
    // Once a slot of a finished set has been renewed, at most two are complete, so the next full
    // set may be announced again. With a slot still missing the count would be too low to tell,
    // hence the allThere test.
    if (allThere && countCompletedMissions() <= 2) RewardMultiplier::setSetCompletionToastShown(false);
}

int MissionList::countCompletedMissions() {
    int n = 0;
    for (auto& s : slots_)
        if (s && s->isCompleted()) ++n;
    return n;
}

bool MissionList::allComplete() {
    // For whole numbers this is the same as having reached the fixed count.
    return RewardMultiplier::missionSetsCompleted() > RewardMultiplier::FIXED_MISSION_SET_COUNT - 1;
}

void MissionList::checkSetCompletion() {
    // The flag keeps one set from being rewarded twice, since the completion event can come again
    // before the slots are renewed. refillMission clears it.
    if (countCompletedMissions() < MISSION_SET_SIZE || RewardMultiplier::isSetCompletionToastShown()) return;
    const int sets = RewardMultiplier::missionSetsCompleted();
    // sets does not include the set just finished, so the last one is met when sets + 1 reaches
    // the fixed count. That one pays coins instead of announcing a new multiplier.
    if (sets + 1 >= RewardMultiplier::FIXED_MISSION_SET_COUNT) {
        PlayerSave::changeCoinAmount(RewardMultiplier::RANDOM_SET_REWARD);
        char reward[48];
        std::snprintf(reward, sizeof reward, "COIN REWARD: %d", RewardMultiplier::RANDOM_SET_REWARD);
        toast("ALL MISSIONS COMPLETE", reward);
    } else {
        // The set count has not gone up yet at this point, so the coming multiplier is the present
        // one plus 1.
        toast("MISSION SET COMPLETE", "NEW MULTIPLIER",
                              formatComposite("{0:#}X", static_cast<double>(RewardMultiplier::multiplier() + 1)));
    }
    RewardMultiplier::setSetCompletionToastShown(true);
    RewardMultiplier::setMissionSetsCompleted(sets + 1);
    engine::trace::event("missionSetComplete", {{"sets", sets + 1}, {"multiplier", RewardMultiplier::multiplier()}});
    char name[48];
    std::snprintf(name, sizeof name, "complete_missionset:%d", sets + 1);
    services::Analytics::customEvent(name);
}

bool MissionList::refillCheck() {
    // After the last set the finished missions stay in their slots, because allComplete() stops
    // the renewal.
    if (allComplete() || countCompletedMissions() < MISSION_SET_SIZE) return false;
    // The count is taken again at every check: a second check in the same frame (the
    // menu's exit and the screen's renewal) finds the slots already renewed.
    for (auto& s : slots_)
        if (s) refillMission(*s, -1);
    return true;
}

void MissionList::saveSlots() {
    for (auto& s : slots_)
        if (s && s->data) s->data->save();
}

int MissionList::skipCostForStep(int step) {
    // Steps 1 and below cost the minimum, 30 and above the maximum. In between the price rises
    // evenly by a thirtieth of the difference per step: step 16 lies 15/30, or halfway, between
    // them.
    if (step <= 1) return SKIP_COST_MIN;
    if (step >= 30) return SKIP_COST_MAX;
    const float exact = static_cast<float>(SKIP_COST_MIN) +
                        static_cast<float>(step - 1) / 30.0f * static_cast<float>(SKIP_COST_MAX - SKIP_COST_MIN);
    int v = static_cast<int>(std::ceil(exact));
    // The rounding unit grows with the price: 1, 5, 25 or 250 for one to four digits. Only the
    // part below block is rounded, and it may carry over, as 98 becoming 100 shows.
    const int digits = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
    const int unit = digits == 1 ? 1 : digits == 2 ? 5 : digits == 3 ? 25 : 250;
    const int block = digits == 1 ? 1 : digits == 2 ? 10 : digits == 3 ? 100 : 1000;
    const int r = v % block;
    // For 137, r is 37 and (74 + 25) / 50 gives 1, so the price becomes 100 + 25 = 125.
    if (r != 0) v = v - r + unit * ((r * 2 + unit) / (unit * 2));  // r / unit rounded, halves up
    return v;
}

// The price belongs to the set being played: with no set finished it is step 1, with one finished
// step 2.
int MissionList::skipCost() { return skipCostForStep(RewardMultiplier::missionSetsCompleted() + 1); }

bool MissionList::skipMission(Mission& mission) {
    // A finished mission costs nothing and gives false. True means only that the request was dealt
    // with, including the case where the coins did not suffice and a notice was given.
    if (mission.isCompleted()) return false;
    // The price is fixed before forceComplete, which may finish the set and raise the set count,
    // and with it the price of the next step.
    const int price = skipCost();
    if (Wallet::hasCoins(price)) {
        mission.forceComplete();
        Wallet::useCoins(price);
    } else {
        Wallet::outOfCoinsNotification("Skipping a mission costs " + std::to_string(price) + " coins!");
    }
    return true;
}

void MissionList::resetForTests() {
    for (auto& s : slots_) {
        // The template must drop the record before reset() destroys it.
        if (s && s->ruleTemplateReference && s->data) s->ruleTemplateReference->removeFromUpdating(*s->data);
        s.reset();
    }
    missions.clear();
    randomMissions.clear();
    index_.reset();
    initialized_ = false;
    loggedEmpty_ = false;
    AppSuspension::suspendingAppEvent.removeOwner(&kSaveToken);
    AppSuspension::quittingAppEvent.removeOwner(&kSaveToken);
    TemplateMissionBase::missionCompletedEvent.removeOwner(&kSaveToken);
}

}  // namespace slopes
