/*
 * Turns game events into mission progress and builds the text that describes it, with one rule
 * object per mission kind loaded from the JSON documents under "Rules". InitializeKnownRulesList()
 * fills a shared list, and lookupRuleTemplate() searches it by kind. The records being tracked sit
 * in each rule's dataToUpdate as raw pointers; event handlers walk them with forEachRecord() and
 * raise their counts, in some kinds only where the record's own filter matches. setupListeners()
 * and unloadListeners() have to mirror each other, because the events refer to the rule object
 * itself. triggerOnCompletion() describes a finished record, shows the toast and only then fires
 * missionCompletedEvent.
 */
#include "missions/rule_templates.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "buddies/follower.h"
#include "characters/ability.h"
#include "characters/ability_kinds.h"
#include "characters/unlocked_characters.h"
#include "course/level.h"
#include "course/yeti_piece.h"
#include "flow/all_states.h"
#include "flow/game_controller.h"
#include "flow/states.h"
#include "hazards/freeze_objects.h"
#include "hazards/near_miss_detector.h"
#include "hazards/saw_blades.h"
#include "hazards/yeti_follow.h"
#include "missions/enum_names.h"
#include "missions/mission.h"
#include "missions/mission_list.h"
#include "persistence/data_serializer.h"
#include "pickups/collected_coins.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/trace.h"
#include "scoring/boost.h"
#include "scoring/distance_travelled.h"
#include "skier/controller.h"
#include "ui/toast_ui.h"
#include "util/composite_format.h"
#include "util/timer.h"

namespace slopes {

namespace {

// Every toast the player is shown also goes into the trace, for the whole-game tests.
void toast(std::string_view title, std::string_view subtitle, std::string_view multiplier = {}, bool daily = false) {
    engine::trace::event("toast", {{"title", title}, {"subtitle", subtitle}, {"multiplier", multiplier}});
    ToastUI::requestToast(title, subtitle, multiplier, daily);
}

// Owns the rule objects for as long as they are loaded. lookupRuleTemplate() hands out bare
// pointers into this list, so those go stale once resetForTests() clears it.
std::vector<std::unique_ptr<TemplateMissionBase>>& rules() {
    static std::vector<std::unique_ptr<TemplateMissionBase>> list;
    return list;
}
bool rulesLoaded = false;

// The text of a mission completed mid-run, kept with its room (made when the rules load).
std::string& completionText() {
    // Allocated once and not deleted, so the string is still usable while other static objects are
    // being destroyed at exit.
    static auto* text = new std::string;
    return *text;
}

// Rounds down to whole units, so a score of 103.9 reads as 103. Callers that subtract two readings
// therefore get whole steps whose sum matches the rounded total.
int distanceNow() { return static_cast<int>(std::floor(DistanceTravelled::multipliedScore)); }
bool running() { return GameController::ingameRunning(); }

// Rule texts may hold a backslash followed by the letter n as two characters; each such pair
// becomes one real line break. In a text where the pair follows "Ride", it sits at index 4,
// shrinks to one character there, and the search goes on from index 5.
void lineBreaks(std::string& text) {
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
}

// Reads the optional "descriptors" array into three parallel lists, where the same index holds the
// id, its singular and its plural. Without the array the list stays empty.
template <class Id, class Parse>
void readDescriptors(engine::SchemaCheck& check, const nlohmann::json& doc, DescriptionList<Id>& list, Parse parse) {
    const nlohmann::json* items = check.array(doc, "descriptors", {}, engine::SchemaCheck::Need::Optional);
    for (size_t i = 0; items && i < items->size(); ++i) {
        const std::string at = engine::SchemaCheck::item("descriptors", i);
        const auto id = parse(check.string((*items)[i], "id", "", at));
        // The id is parsed before anything is stored. Skipping the whole entry on an unknown id
        // keeps the three lists equal in length; pushing even one of them first would shift the
        // words of the entries after it.
        if (!id) {
            check.fail(engine::SchemaCheck::field(at, "id"), "names no known value");
            continue;
        }
        list.ids.push_back(*id);
        list.singulars.push_back(check.string((*items)[i], "singular", "", at));
        list.plurals.push_back(check.string((*items)[i], "plural", "", at));
    }
}

// Reports each value that lacks a word. The counts 1 and 2 stand for the singular and the plural
// form, so an entry with only one of them filled in is reported too.
template <class Id>
void needWords(engine::SchemaCheck& check, const DescriptionList<Id>& list, const std::vector<int>& values) {
    for (int v : values)
        if (list.getDescriptor(1, static_cast<Id>(v)).empty() || list.getDescriptor(2, static_cast<Id>(v)).empty())
            check.fail("descriptors", "has no word for " + toString(static_cast<Id>(v)));
}

}  // namespace

// --- Base --------------------------------------------------------------------------------

TemplateMissionBase::~TemplateMissionBase() = default;

std::string TemplateMissionBase::getDescriptorSingle() { return unitSingle; }
std::string TemplateMissionBase::getDescriptorPlural() { return unitPlural; }

// Fills the text for kinds that use one unit word. A finished record gets the short format with
// {0} the required count and {1} its unit. An open one gets four arguments: required count, its
// unit, what is left, and the unit for that. With 5 required and 4 counted they are 5, plural, 1,
// singular.
void TemplateMissionBase::describe(MissionDataContainer& r, const std::string& single, const std::string& plural,
                                   std::string& out) {
    // The singular covers 1 and anything below it, so a count of 0 would also take the singular
    // word.
    auto d = [&](int n) -> const std::string& { return n <= 1 ? single : plural; };
    const int left = r.requiredCount - r.count;
    // A count that overshoots the target gives a negative remainder and still lands here, so the
    // player does not see a negative number left.
    if (left < 1) {
        formatArgsInto(out, shortTextFormat, {r.requiredCount, d(r.requiredCount)});
        return lineBreaks(out);
    }
    const std::string& format =
        r.completionType == MissionCompletionType::InOnePlay ? longTextFormatPerPlay : longTextFormatAccumulative;
    formatArgsInto(out, format, {r.requiredCount, d(r.requiredCount), left, d(left)});
    lineBreaks(out);
}

// Goes through describeInto(), so a kind with its own wording needs to replace only that method to
// change both forms.
std::string TemplateMissionBase::getDescription(MissionDataContainer& r) {
    std::string out;
    describeInto(r, out);
    return out;
}

void TemplateMissionBase::describeInto(MissionDataContainer& r, std::string& out) {
    describe(r, getDescriptorSingle(), getDescriptorPlural(), out);
}

void TemplateMissionBase::initialize() { clearDataToUpdate(); }

// Adding the same record twice has no effect. A duplicate pointer would let one event count twice
// for the same mission.
void TemplateMissionBase::addForUpdating(MissionDataContainer& r) {
    if (std::find(dataToUpdate.begin(), dataToUpdate.end(), &r) == dataToUpdate.end()) dataToUpdate.push_back(&r);
}

// Once the last record is gone the rule also detaches from its events, so an idle rule costs
// nothing during a run. A later addForUpdating() does not attach it again; that takes
// setupListeners().
void TemplateMissionBase::removeFromUpdating(MissionDataContainer& r) {
    std::erase(dataToUpdate, &r);
    if (dataToUpdate.empty()) unloadListeners();
}

// Each remove before its add makes the call repeatable: setting up twice leaves one registration,
// not two that would run the handler twice per event. The rules derived from this one follow the
// same pattern.
void TemplateMissionBase::setupListeners() {
    Level::levelReset.remove(this, &TemplateMissionBase::onResetPerPlay);
    Level::levelReset.add(this, &TemplateMissionBase::onResetPerPlay);
    GameController::gameEndedEvent.remove(this, &TemplateMissionBase::onResetPerPlay);
    GameController::gameEndedEvent.add(this, &TemplateMissionBase::onResetPerPlay);
    listening_ = true;
}

// Also forgets the tracked records, so it is a full stop and not a pause: to resume, the records
// have to be added again as well as the listeners. Derived versions call this first and then
// detach their own handlers.
void TemplateMissionBase::unloadListeners() {
    dataToUpdate.clear();
    Level::levelReset.remove(this, &TemplateMissionBase::onResetPerPlay);
    GameController::gameEndedEvent.remove(this, &TemplateMissionBase::onResetPerPlay);
    listening_ = false;
}

// The plain version keeps the existing record and its progress and only stamps the kind on it.
// Kinds with a filter replace the record instead, through startFilteredRecord().
void TemplateMissionBase::refreshDataContainer(Mission& mission) {
    if (mission.data) mission.data->type = missionType;
}

// Sets unfinished one-run records back to zero and leaves finished ones alone, so a mission
// completed in a run stays complete. With 500 required, a count of 320 drops to 0 while a count of
// 500 is kept. Accumulative records are not touched.
void TemplateMissionBase::resetPerPlayData() {
    for (MissionDataContainer* r : dataToUpdate)
        if (r->completionType == MissionCompletionType::InOnePlay && r->count < r->requiredCount) r->count = 0;
}

// Makes room for three records up front, so tracking that many does not allocate. It is not a
// limit: the vector grows if more are added.
void TemplateMissionBase::clearDataToUpdate() {
    dataToUpdate.clear();
    dataToUpdate.reserve(3);
}

void TemplateMissionBase::warnMisconfigured(const MissionDataContainer& r) {
    engine::log::warning("mission " + r.path + " is configured wrongly for its rules: " + r.toString());
}

// Swaps the mission's record for a new one of type T, which has the extra field for the kind's
// filter. Earlier progress is dropped, in memory and in saved data. The new record is not added to
// dataToUpdate here, and its filter still has to be filled in by the caller.
template <class T>
void TemplateMissionBase::startFilteredRecord(Mission& mission) {
    if (mission.data) {
        // Must come before the record is replaced below: assigning the new one destroys the old,
        // and dataToUpdate would be left with a dangling pointer. Unlike removeFromUpdating(),
        // this keeps the listeners even if the list becomes empty.
        std::erase(dataToUpdate, mission.data.get());
        if (!mission.data->path.empty()) DataSerializer::remove(mission.data->path);
    }
    auto fresh = std::make_unique<T>();
    // The mission's key becomes the path under which the record is known; the entry saved under
    // the old path was removed above.
    fresh->path = mission.key;
    fresh->type = missionType;
    mission.data = std::move(fresh);
}

// Announces a finished mission. Achievement records return at once, so they cause no toast, no
// trace entry and no missionCompletedEvent from here.
void TemplateMissionBase::triggerOnCompletion(MissionDataContainer& r) {
    if (r.isAchievement) return;
    // Used up before the event below, which may complete another mission.
    std::string& text = completionText();
    // Writes into the one shared string instead of a new one, so the words are valid only until
    // the next completion.
    describeInto(r, text);
    if (engine::trace::enabled())
        engine::trace::event("missionComplete", {{"key", r.path}, {"type", toString(r.type)}, {"text", text}});
    toast(text, "MISSION COMPLETE");
    missionCompletedEvent.invoke();
}

// --- Loading ---------------------------------------------------------------------------

std::unique_ptr<TemplateMissionBase> TemplateMissionBase::make(MissionType type) {
    std::unique_ptr<TemplateMissionBase> t;
    // Several kinds share a class, and for TemplateCountEvent and TemplateObstacle the stored
    // missionType decides which event they listen to. A new kind needs a case here, or its rule
    // document will be rejected by the loader.
    switch (type) {
        case MissionType::SurviveDistance: t = std::make_unique<TemplateSurvive>(); break;
        case MissionType::CollectCoins: t = std::make_unique<TemplateCoins>(); break;
        case MissionType::CollectAnyPowerup:
        case MissionType::SlalomFlags: t = std::make_unique<TemplatePickAnyPowerup>(); break;
        case MissionType::CollectPowerup: t = std::make_unique<TemplatePickSpecificPowerup>(); break;
        case MissionType::SurviveYeti: t = std::make_unique<TemplateChaserAvoid>(); break;
        case MissionType::FailYeti:
        case MissionType::FreezeMoving:
        case MissionType::TreesToCoins: t = std::make_unique<TemplateCountEvent>(); break;
        case MissionType::SurviveAlone: t = std::make_unique<TemplateSurviveAlone>(); break;
        case MissionType::SurviveWithBuddies: t = std::make_unique<TemplateSurviveWithBuddies>(); break;
        case MissionType::CollectFollowers: t = std::make_unique<TemplatePickFollowers>(); break;
        case MissionType::CollectFollowersTotal: t = std::make_unique<TemplateFollowersTotal>(); break;
        case MissionType::FailObstacle:
        case MissionType::DangerObstacle: t = std::make_unique<TemplateObstacle>(); break;
        case MissionType::DangerAnyObstacle: t = std::make_unique<TemplateNearMissAny>(); break;
        case MissionType::UnlockCharacters: t = std::make_unique<TemplateUnlockCharacters>(); break;
        case MissionType::UseAnyBoost: t = std::make_unique<TemplateUseAnyBoost>(); break;
        case MissionType::UseBoost: t = std::make_unique<TemplateUseBoost>(); break;
        case MissionType::MagnetCoins: t = std::make_unique<TemplateMagnetCoins>(); break;
        case MissionType::CollectSpecificFollower: t = std::make_unique<TemplatePickSpecificBuddy>(); break;
        case MissionType::UseAbility:
        // These two kinds have no rule object, so a document naming either of them is reported and
        // skipped.
        case MissionType::UseAnyAbility: return nullptr;
    }
    // Has to be set before setupListeners() runs, since the shared classes choose their event by
    // it.
    if (t) t->missionType = type;
    return t;
}

// Loads the rules once; later calls return at once until resetForTests(). A document whose kind is
// unknown or has no rule is left out. Other problems, such as a bad placeholder, a missing word or
// reversed limits, are reported but the rule is still added.
void TemplateMissionBase::InitializeKnownRulesList() {
    if (rulesLoaded) return;
    rulesLoaded = true;
    // Done at load time so that writing a completion text of up to 256 characters need not
    // allocate in the middle of a run.
    completionText().reserve(256);
    auto& list = rules();
    for (const std::string& path : engine::Resources::list("Rules")) {
        const nlohmann::json* doc = engine::Resources::json(path);
        if (!doc) continue;
        engine::SchemaCheck check(path);
        const auto type = missionTypeFromName(check.string(*doc, "missionType", ""));
        std::unique_ptr<TemplateMissionBase> t = type ? make(*type) : nullptr;
        if (!t) {
            check.fail("missionType", "names no mission kind with rules");
            continue;
        }
        // The rule's current value is passed as the fallback, so a text that is absent from the
        // document keeps the wording built into the class.
        t->longTextFormatAccumulative = check.string(*doc, "longTextFormatAccumulative", t->longTextFormatAccumulative);
        t->longTextFormatPerPlay = check.string(*doc, "longTextFormatPerPlay", t->longTextFormatPerPlay);
        t->shortTextFormat = check.string(*doc, "shortTextFormat", t->shortTextFormat);
        t->unitSingle = check.string(*doc, "unitSingle", t->unitSingle);
        t->unitPlural = check.string(*doc, "unitPlural", t->unitPlural);
        // A placeholder the kind does not fill would show to the player as written.
        for (auto [key, text, shortText] : {std::tuple{"longTextFormatAccumulative", &t->longTextFormatAccumulative, false},
                                            std::tuple{"longTextFormatPerPlay", &t->longTextFormatPerPlay, false},
                                            std::tuple{"shortTextFormat", &t->shortTextFormat, true}}) {
            // The number of arguments depends on the kind and on whether the short text is meant.
            // With 4 arguments, {0} to {3} fit and {4} is reported.
            const size_t n = t->textArguments(shortText);
            if (!placeholdersFit(*text, n))
                check.fail(key, "has a placeholder this kind does not fill ({0} to {" + std::to_string(n - 1) + "})");
        }
        using Need = engine::SchemaCheck::Need;
        // Both ranges are optional, and without the key the rule keeps the limits it was built
        // with. If the key is there but min or max is not, that bound becomes 0, so giving only a
        // min above 0 is reported as min above max.
        for (auto [key, limits] : {std::pair{"cumulativeLimits", &t->cumulativeLimits},
                                   std::pair{"perPlayLimits", &t->perPlayLimits}}) {
            if (const nlohmann::json* l = check.member(*doc, key, {}, Need::Optional)) {
                limits->min = check.integer(*l, "min", 0, 0, 1'000'000, key);
                limits->max = check.integer(*l, "max", 0, 0, 1'000'000, key);
                if (limits->min > limits->max)
                    check.fail(key, "min " + std::to_string(limits->min) + " is above max " + std::to_string(limits->max));
            }
        }
        t->isCumulativeOnly = check.boolean(*doc, "isCumulativeOnly", false, {}, Need::Optional);
        t->isPerPlayOnly = check.boolean(*doc, "isPerPlayOnly", false, {}, Need::Optional);
        // The word lists exist only on the four kinds with a filter, hence the casts; for another
        // kind each of them gives null. The lists must be read before the needWords() checks
        // further down look words up in them.
        if (auto* o = dynamic_cast<TemplateObstacle*>(t.get())) readDescriptors(check, *doc, o->descriptorList, obstacleGroupFromName);
        if (auto* b = dynamic_cast<TemplateUseBoost*>(t.get())) readDescriptors(check, *doc, b->descriptorList, boostFromName);
        if (auto* p = dynamic_cast<TemplatePickSpecificPowerup*>(t.get()))
            readDescriptors(check, *doc, p->descriptorList, powerupFromName);
        if (auto* a = dynamic_cast<TemplatePickSpecificBuddy*>(t.get()))
            readDescriptors(check, *doc, a->descriptorList, abilityFromName);
        // The generators hand these kinds any of their fixed values: each needs its word.
        if (auto* o = dynamic_cast<TemplateObstacle*>(t.get()))
            needWords(check, o->descriptorList, RandomMission::filterValues(PreSetMission::Filter::Obstacle));
        if (auto* b = dynamic_cast<TemplateUseBoost*>(t.get()))
            needWords(check, b->descriptorList, RandomMission::filterValues(PreSetMission::Filter::Boost));
        if (auto* p = dynamic_cast<TemplatePickSpecificPowerup*>(t.get()))
            needWords(check, p->descriptorList, RandomMission::filterValues(PreSetMission::Filter::Powerup));
        if (auto* a = dynamic_cast<TemplatePickSpecificBuddy*>(t.get()))
            needWords(check, a->descriptorList, RandomMission::filterValues(PreSetMission::Filter::Ability));
        list.push_back(std::move(t));
    }
    // Runs after the whole list is built, and gives each rule an empty, pre-sized list of tracked
    // records.
    for (size_t i = list.size(); i-- > 0;) list[i]->initialize();
}

// Searches from the back, so if two documents name the same kind, the one loaded last answers.
// Returns null for a kind without a loaded rule.
TemplateMissionBase* TemplateMissionBase::lookupRuleTemplate(MissionType type) {
    auto& list = rules();
    for (size_t i = list.size(); i-- > 0;)
        if (list[i]->missionType == type) return list[i].get();
    return nullptr;
}

const std::vector<std::unique_ptr<TemplateMissionBase>>& TemplateMissionBase::loaded() { return rules(); }

// Listeners come off before the rules are destroyed, as the events would otherwise keep calling
// deleted objects. Clearing rulesLoaded lets the next InitializeKnownRulesList() read the
// documents again.
void TemplateMissionBase::resetForTests() {
    for (auto& t : rules()) t->unloadListeners();
    rules().clear();
    rulesLoaded = false;
    missionCompletedEvent.clear();
}

// --- Distance ------------------------------------------------------------------------------

Timer* TemplateSurvive::timer() { return Timer::shared(timerName, false); }

bool TemplateSurvive::running() const {
    Timer* t = Timer::shared(timerName, false);
    return t && t->isRunning();
}

void TemplateSurvive::setupListeners() {
    TemplateMissionBase::setupListeners();
    GameController::gameStartedEvent.remove(this, &TemplateSurvive::start);
    GameController::gameStartedEvent.add(this, &TemplateSurvive::start);
    GameController::gameEndedEvent.remove(this, &TemplateSurvive::stop);
    GameController::gameEndedEvent.add(this, &TemplateSurvive::stop);
}

void TemplateSurvive::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    GameController::gameStartedEvent.remove(this, &TemplateSurvive::start);
    GameController::gameEndedEvent.remove(this, &TemplateSurvive::stop);
    stop();
}

// Takes the distance so far as the baseline, so what was covered before this moment is not
// credited. Calling it again while the timer runs sets a new baseline and a new timer.
void TemplateSurvive::start() {
    Timer* t = timer();
    if (!t) return;
    ongoingTravelDistance = distanceNow();
    t->setTimer(1.0f, [this] { tick(); }, true);
}

// Moves the baseline to the present as well as clearing the timer, so nothing covered up to now
// can be credited afterwards.
void TemplateSurvive::stop() {
    if (Timer* t = Timer::shared(timerName, false)) t->resetClear();
    ongoingTravelDistance = distanceNow();
}

// Credits the distance since the previous tick and then moves the baseline. From a baseline of
// 100, a score of 103.9 adds 3 and the next baseline is 103; the fraction is not lost, because a
// later score of 104.1 adds 1.
void TemplateSurvive::tick() {
    const int d = distanceNow();
    const int gained = d - ongoingTravelDistance;
    forEachRecord([gained](MissionDataContainer& r) { return r.incrementCount(gained); });
    ongoingTravelDistance = d;
}

// Builds on the base set-up and not on TemplateSurvive's, because the start of a game must go
// through check() here instead of starting the timer unconditionally. A player's death stops the
// timer too.
void TemplateSurviveAlone::setupListeners() {
    TemplateMissionBase::setupListeners();
    GameController::gameStartedEvent.remove(this, &TemplateSurviveAlone::check);
    GameController::gameStartedEvent.add(this, &TemplateSurviveAlone::check);
    Controller::playersAliveChanged.remove(this, &TemplateSurviveAlone::check);
    Controller::playersAliveChanged.add(this, &TemplateSurviveAlone::check);
    // stop() belongs to TemplateSurvive, so it is registered with a pointer of that type.
    // unloadListeners() uses the same pair of pointer and method, and the two have to stay alike
    // for the removal to match.
    TemplateSurvive* self = this;
    GameController::gameEndedEvent.remove(self, &TemplateSurvive::stop);
    GameController::gameEndedEvent.add(self, &TemplateSurvive::stop);
    Controller::playerDead.remove(self, &TemplateSurvive::stop);
    Controller::playerDead.add(self, &TemplateSurvive::stop);
}

void TemplateSurviveAlone::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    GameController::gameStartedEvent.remove(this, &TemplateSurviveAlone::check);
    Controller::playersAliveChanged.remove(this, &TemplateSurviveAlone::check);
    TemplateSurvive* self = this;
    GameController::gameEndedEvent.remove(self, &TemplateSurvive::stop);
    Controller::playerDead.remove(self, &TemplateSurvive::stop);
    stop();
}

// Runs the distance timer only while exactly one skier is alive; both a second skier and zero
// skiers stop it.
void TemplateSurviveAlone::check() {
    // The qualifier matters: a bare running() would find the member inherited from
    // TemplateSurvive, which asks about the timer, and the timer would then never get its first
    // start from here.
    if (!slopes::running()) return;
    if (Controller::alivePlayers() == 1) start();
    else stop();
}

Timer* TemplateSurviveWithBuddies::tickTimer() { return Timer::shared("ScoreWithBuddiesMissionTimer", false); }

void TemplateSurviveWithBuddies::setupListeners() {
    TemplateMissionBase::setupListeners();
    Level::levelReset.remove(this, &TemplateSurviveWithBuddies::resetStreak);
    Level::levelReset.add(this, &TemplateSurviveWithBuddies::resetStreak);
    Controller::playersAliveChanged.remove(this, &TemplateSurviveWithBuddies::check);
    Controller::playersAliveChanged.add(this, &TemplateSurviveWithBuddies::check);
    GameController::gameStartedEvent.remove(this, &TemplateSurviveWithBuddies::check);
    GameController::gameStartedEvent.add(this, &TemplateSurviveWithBuddies::check);
    GameController::gameEndedEvent.remove(this, &TemplateSurviveWithBuddies::stopTick);
    GameController::gameEndedEvent.add(this, &TemplateSurviveWithBuddies::stopTick);
}

void TemplateSurviveWithBuddies::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    Level::levelReset.remove(this, &TemplateSurviveWithBuddies::resetStreak);
    Controller::playersAliveChanged.remove(this, &TemplateSurviveWithBuddies::check);
    GameController::gameStartedEvent.remove(this, &TemplateSurviveWithBuddies::check);
    GameController::gameEndedEvent.remove(this, &TemplateSurviveWithBuddies::stopTick);
    stopTick();
}

void TemplateSurviveWithBuddies::stopTick() {
    if (Timer* t = tickTimer()) t->resetClear();
}

// Acts only on a change of state. Going from 3 skiers to 2 leaves a running timer and its baseline
// alone, so no distance is lost; dropping to 1 clears the timer, and rising above 1 starts it from
// the current distance.
void TemplateSurviveWithBuddies::check() {
    Timer* t = tickTimer();
    if (!t) return;
    const int alive = Controller::alivePlayers();
    if (t->isRunning() && alive <= 1) {
        t->resetClear();
    } else if (!t->isRunning() && alive > 1) {
        deltaOffset = distanceNow();
        t->setTimer(2.0f, [this] { tick(); }, true);
    }
}

// The timer has to be stopped first, as check() leaves a running one untouched and would not start
// afresh. It starts again straight away if more than one skier is alive.
void TemplateSurviveWithBuddies::resetStreak() {
    stopTick();
    deltaOffset = distanceNow();
    check();
}

// Advances the offset by the whole units credited and not to the current score, so the fraction
// carries over. With an offset of 100, a score of 100.7 adds 0 and the offset stays; a score of
// 103.2 then adds 3 and moves it to 103.
void TemplateSurviveWithBuddies::tick() {
    const int n = static_cast<int>(std::floor(DistanceTravelled::multipliedScore - static_cast<float>(deltaOffset)));
    forEachRecord([n](MissionDataContainer& r) { return r.incrementCount(n); });
    deltaOffset += n;
}

// --- Coins -------------------------------------------------------------------------------

void TemplateCoins::setupListeners() {
    TemplateMissionBase::setupListeners();
    CollectedCoins::coinCountChanged.remove(this, &TemplateCoins::onCoins);
    CollectedCoins::coinCountChanged.add(this, &TemplateCoins::onCoins);
}
void TemplateCoins::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    CollectedCoins::coinCountChanged.remove(this, &TemplateCoins::onCoins);
}
void TemplateCoins::onCoins(int delta) {
    // Only gains count: a change that lowers the total must not take progress away from the
    // mission.
    if (delta <= 0) return;
    forEachRecord([delta](MissionDataContainer& r) { return r.incrementCount(delta); });
}

void TemplateMagnetCoins::setupListeners() {
    TemplateMissionBase::setupListeners();
    CollectedCoins::coinCountChanged.remove(this, &TemplateMagnetCoins::onCoins);
    CollectedCoins::coinCountChanged.add(this, &TemplateMagnetCoins::onCoins);
}
void TemplateMagnetCoins::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    CollectedCoins::coinCountChanged.remove(this, &TemplateMagnetCoins::onCoins);
}
// Counts one per gain whatever its size, unlike TemplateCoins: a change of 5 adds 1 here and 5
// there. The magnet has to be on and a run under way.
void TemplateMagnetCoins::onCoins(int delta) {
    if (delta <= 0 || !CoinMagnetAbility::isCoinMagnetOn() || !running()) return;
    forEachRecord([](MissionDataContainer& r) { return r.incrementCount(); });
}

// --- Powerups ------------------------------------------------------------------------------

void TemplatePickAnyPowerup::setupListeners() {
    TemplateMissionBase::setupListeners();
    PowerupObject::powerUpTriggered.remove(this, &TemplatePickAnyPowerup::onPowerup);
    PowerupObject::powerUpTriggered.add(this, &TemplatePickAnyPowerup::onPowerup);
}
void TemplatePickAnyPowerup::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    PowerupObject::powerUpTriggered.remove(this, &TemplatePickAnyPowerup::onPowerup);
}
void TemplatePickAnyPowerup::onPowerup(Powerups::PowerupId) {
    forEachRecord([](MissionDataContainer& r) { return r.incrementCount(); });
}

void TemplatePickSpecificPowerup::setupListeners() {
    TemplateMissionBase::setupListeners();
    PowerupObject::powerUpTriggered.remove(this, &TemplatePickSpecificPowerup::onPowerup);
    PowerupObject::powerUpTriggered.add(this, &TemplatePickSpecificPowerup::onPowerup);
}
void TemplatePickSpecificPowerup::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    PowerupObject::powerUpTriggered.remove(this, &TemplatePickSpecificPowerup::onPowerup);
}
void TemplatePickSpecificPowerup::onPowerup(Powerups::PowerupId id) {
    // Two separate enums name the powerups, and this converts by number. Their values have to stay
    // in step, or pickups would be credited to the wrong mission.
    const auto stored = static_cast<PowerupId>(static_cast<int>(id));
    // The handler sees one powerup but each record may want another. A record without this filter
    // type, or with a different powerup, gives false and its count stays as it is.
    forEachRecord([&](MissionDataContainer& r) {
        auto* p = filtered<MissionDataContainerPowerup>(r);
        return p && p->powerup == stored && r.incrementCount();
    });
}
void TemplatePickSpecificPowerup::refreshDataContainer(Mission& mission) {
    startFilteredRecord<MissionDataContainerPowerup>(mission);
}
void TemplatePickSpecificPowerup::describeInto(MissionDataContainer& r, std::string& out) {
    // Always the open text, also when finished: it names what is left.
    auto* p = dynamic_cast<MissionDataContainerPowerup*>(&r);
    // What is left picks the unit word, not the required count, and the format gets three
    // arguments in an order of its own. With 3 required and 1 counted they are 3, the word for 2,
    // and 2. A rule text for this kind therefore cannot use {3}.
    const int left = r.requiredCount - r.count;
    const std::string unit = p ? descriptorList.getDescriptor(left, p->powerup) : std::string();
    const std::string& format =
        r.completionType == MissionCompletionType::InOnePlay ? longTextFormatPerPlay : longTextFormatAccumulative;
    formatArgsInto(out, format, {r.requiredCount, unit, left});
    lineBreaks(out);
}

// --- Yeti ----------------------------------------------------------------------------------

void TemplateChaserAvoid::setupListeners() {
    TemplateMissionBase::setupListeners();
    YetiPiece::yetiSpawnedEvent.remove(this, &TemplateChaserAvoid::onSpawned);
    YetiPiece::yetiSpawnedEvent.add(this, &TemplateChaserAvoid::onSpawned);
    YetiFollow::yetiCompleted.remove(this, &TemplateChaserAvoid::onCompleted);
    YetiFollow::yetiCompleted.add(this, &TemplateChaserAvoid::onCompleted);
    YetiFollow::characterHitEvent.remove(this, &TemplateChaserAvoid::onHit);
    YetiFollow::characterHitEvent.add(this, &TemplateChaserAvoid::onHit);
}
void TemplateChaserAvoid::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    YetiPiece::yetiSpawnedEvent.remove(this, &TemplateChaserAvoid::onSpawned);
    YetiFollow::yetiCompleted.remove(this, &TemplateChaserAvoid::onCompleted);
    YetiFollow::characterHitEvent.remove(this, &TemplateChaserAvoid::onHit);
}
// Credits a completed yeti only during a run and only while hasDied is not set. The flag is shared
// with the other yeti handlers, so a change to when it is set or cleared changes what counts here.
void TemplateChaserAvoid::onCompleted() {
    if (!running() || hasDied) return;
    forEachRecord([](MissionDataContainer& r) { return r.incrementCount(); });
}

// --- One more per event ------------------------------------------------------------------

void TemplateCountEvent::setupListeners() {
    TemplateMissionBase::setupListeners();
    // Attaches only the event that belongs to this object's kind; listening to all of them would
    // let one kind's events advance another's missions.
    switch (missionType) {
        case MissionType::FailYeti:
            YetiFollow::characterHitEvent.remove(this, &TemplateCountEvent::onEvent);
            YetiFollow::characterHitEvent.add(this, &TemplateCountEvent::onEvent);
            break;
        case MissionType::FreezeMoving:
            FreezeObjects::freezeBoltCastEvent.remove(this, &TemplateCountEvent::onEvent);
            FreezeObjects::freezeBoltCastEvent.add(this, &TemplateCountEvent::onEvent);
            break;
        case MissionType::TreesToCoins:
            SawBladeAnimator::treeTransmutedEvent.remove(this, &TemplateCountEvent::onVec);
            SawBladeAnimator::treeTransmutedEvent.add(this, &TemplateCountEvent::onVec);
            break;
        case MissionType::UseAnyBoost:
            Boost::boostActivated.remove(this, &TemplateCountEvent::onBoost);
            Boost::boostActivated.add(this, &TemplateCountEvent::onBoost);
            break;
        default: break;
    }
}
// Detaches from all four events without looking at the kind, which needs no second switch to keep
// in step: removing a handler that was not added is expected to do nothing.
void TemplateCountEvent::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    YetiFollow::characterHitEvent.remove(this, &TemplateCountEvent::onEvent);
    FreezeObjects::freezeBoltCastEvent.remove(this, &TemplateCountEvent::onEvent);
    SawBladeAnimator::treeTransmutedEvent.remove(this, &TemplateCountEvent::onVec);
    Boost::boostActivated.remove(this, &TemplateCountEvent::onBoost);
}
void TemplateCountEvent::onEvent() {
    forEachRecord([](MissionDataContainer& r) { return r.incrementCount(); });
}

// This kind has no single unit word to offer; describeInto() below builds the whole text with
// unitFor() instead.
std::string TemplateUseAnyBoost::getDescriptorSingle() { return {}; }
std::string TemplateUseAnyBoost::getDescriptorPlural() { return {}; }
void TemplateUseAnyBoost::describeInto(MissionDataContainer& r, std::string& out) {
    const int left = r.requiredCount - r.count;
    // Follows the required count, not what is left, and is fixed English in the code, so a rule
    // document cannot change it.
    const char* times = r.requiredCount < 2 ? "time" : "times";
    if (left < 1) {
        formatArgsInto(out, shortTextFormat, {unitFor(r.requiredCount), r.requiredCount, times});
        return lineBreaks(out);
    }
    const std::string& format =
        r.completionType == MissionCompletionType::InOnePlay ? longTextFormatPerPlay : longTextFormatAccumulative;
    // Five arguments, against three for the finished text. With 3 required and 2 counted they are
    // the unit for 3, then 3, "times", 1, and the unit for 1. The unit comes first here, unlike in
    // the base texts.
    formatArgsInto(out, format, {unitFor(r.requiredCount), r.requiredCount, times, left, unitFor(left)});
    lineBreaks(out);
}

void TemplateUseBoost::setupListeners() {
    TemplateMissionBase::setupListeners();
    Boost::boostActivated.remove(this, &TemplateUseBoost::onBoost);
    Boost::boostActivated.add(this, &TemplateUseBoost::onBoost);
}
void TemplateUseBoost::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    Boost::boostActivated.remove(this, &TemplateUseBoost::onBoost);
}
void TemplateUseBoost::onBoost(BoostId id) {
    forEachRecord([&](MissionDataContainer& r) {
        auto* b = filtered<MissionDataContainerBoost>(r);
        return b && b->boost == id && r.incrementCount();
    });
}
void TemplateUseBoost::refreshDataContainer(Mission& mission) { startFilteredRecord<MissionDataContainerBoost>(mission); }
// Looks up the words for this record's boost before handing over to the base, which builds the
// text at once. The two words live in the rule and not in the record, so describing another record
// overwrites them. A record of the wrong type gets empty words.
void TemplateUseBoost::describeInto(MissionDataContainer& r, std::string& out) {
    auto* b = dynamic_cast<MissionDataContainerBoost*>(&r);
    tempUnitSingle = b ? descriptorList.getDescriptor(1, b->boost) : std::string();
    tempUnitPlural = b ? descriptorList.getDescriptor(2, b->boost) : std::string();
    TemplateMissionBase::describeInto(r, out);
}

// --- Buddies -------------------------------------------------------------------------------

void TemplatePickFollowers::setupListeners() {
    TemplateMissionBase::setupListeners();
    Level::levelReset.remove(this, &TemplatePickFollowers::onReset);
    Level::levelReset.add(this, &TemplatePickFollowers::onReset);
    Controller::playersAliveChanged.remove(this, &TemplatePickFollowers::onAliveChanged);
    Controller::playersAliveChanged.add(this, &TemplatePickFollowers::onAliveChanged);
}
void TemplatePickFollowers::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    Level::levelReset.remove(this, &TemplatePickFollowers::onReset);
    Controller::playersAliveChanged.remove(this, &TemplatePickFollowers::onAliveChanged);
}
// A level reset changes the number of skiers without anyone being picked up, so the present number
// becomes the new baseline.
void TemplatePickFollowers::onReset() { previousSkiierCount = Controller::alivePlayers(); }
void TemplatePickFollowers::onAliveChanged() {
    if (!running()) return;
    const int alive = Controller::alivePlayers();
    // Only a rise counts, and the first skier appearing, from 0 to 1, is not a buddy gained. Going
    // from 2 to 4 adds 2.
    if (alive > 1 && alive > previousSkiierCount) {
        const int gained = alive - previousSkiierCount;
        forEachRecord([gained](MissionDataContainer& r) { return r.incrementCount(gained); });
    }
    // Follows losses as well as gains, so a buddy picked up after one was lost counts again: 4,
    // then 2, then 3 adds 1 for the last step.
    previousSkiierCount = alive;
}

void TemplateFollowersTotal::setupListeners() {
    TemplateMissionBase::setupListeners();
    Controller::playersAliveChanged.remove(this, &TemplateFollowersTotal::onAliveChanged);
    Controller::playersAliveChanged.add(this, &TemplateFollowersTotal::onAliveChanged);
}
void TemplateFollowersTotal::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    Controller::playersAliveChanged.remove(this, &TemplateFollowersTotal::onAliveChanged);
}
void TemplateFollowersTotal::onAliveChanged() {
    if (!running()) return;
    // One of those alive is the player's own skier. With 5 buddies required, 5 alive makes 4 and
    // changes nothing, while 6 alive makes 5 and sets the count. The record shows no partial
    // progress, because the buddies must all be there at the same time.
    const int buddies = Controller::alivePlayers() - 1;
    forEachRecord([buddies](MissionDataContainer& r) { return buddies >= r.requiredCount && r.setCount(buddies); });
}

void TemplatePickSpecificBuddy::setupListeners() {
    TemplateMissionBase::setupListeners();
    Ability::abilityActivatedEvent.remove(this, &TemplatePickSpecificBuddy::onAbility);
    Ability::abilityActivatedEvent.add(this, &TemplatePickSpecificBuddy::onAbility);
}
void TemplatePickSpecificBuddy::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    Ability::abilityActivatedEvent.remove(this, &TemplatePickSpecificBuddy::onAbility);
}
// Progress comes from a matching ability being activated; a record that asks for another ability
// is passed over.
void TemplatePickSpecificBuddy::onAbility(CharacterAbility kind) {
    forEachRecord([&](MissionDataContainer& r) {
        auto* a = filtered<MissionDataContainerAbility>(r);
        return a && a->ability == kind && r.incrementCount();
    });
}
void TemplatePickSpecificBuddy::refreshDataContainer(Mission& mission) {
    startFilteredRecord<MissionDataContainerAbility>(mission);
}
// The text is built whole here; a unit word alone means nothing for this kind.
std::string TemplatePickSpecificBuddy::getDescriptorSingle() {
    engine::log::warning("TemplatePickSpecificBuddy has no unit word of its own");
    return {};
}
std::string TemplatePickSpecificBuddy::getDescriptorPlural() { return getDescriptorSingle(); }
void TemplatePickSpecificBuddy::describeInto(MissionDataContainer& r, std::string& out) {
    auto* a = dynamic_cast<MissionDataContainerAbility*>(&r);
    // The ability's word is always taken in the singular, as the plural is carried by the separate
    // unit from unitFor(). With 4 required and 3 counted the open text gets 4, the word, the unit
    // for 4, then 1 and the unit for 1.
    const std::string kind = a ? descriptorList.getDescriptor(1, a->ability) : std::string();
    const int left = r.requiredCount - r.count;
    if (left < 1) {
        formatArgsInto(out, shortTextFormat, {r.requiredCount, kind, unitFor(r.requiredCount)});
        return lineBreaks(out);
    }
    const std::string& format =
        r.completionType == MissionCompletionType::InOnePlay ? longTextFormatPerPlay : longTextFormatAccumulative;
    formatArgsInto(out, format, {r.requiredCount, kind, unitFor(r.requiredCount), left, unitFor(left)});
    lineBreaks(out);
}

// --- Obstacles -----------------------------------------------------------------------------

void TemplateObstacle::setupListeners() {
    TemplateMissionBase::setupListeners();
    // One class serves two kinds: hitting an obstacle and passing close to one. Both events carry
    // an ObjectId, so only the source differs and onObstacle() handles either.
    auto& event = missionType == MissionType::FailObstacle ? Follower::hitObstacleEvent
                                                            : NearMissDetector::nearMissObstacleEvent;
    event.remove(this, &TemplateObstacle::onObstacle);
    event.add(this, &TemplateObstacle::onObstacle);
}
void TemplateObstacle::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    // Clears both sources, so the result does not depend on which one setupListeners() chose.
    Follower::hitObstacleEvent.remove(this, &TemplateObstacle::onObstacle);
    NearMissDetector::nearMissObstacleEvent.remove(this, &TemplateObstacle::onObstacle);
}
void TemplateObstacle::onObstacle(ObjectId id) {
    // Missions name a group of obstacles, not a single object, so the id is mapped to its group
    // once before the records are compared with it.
    const ObstacleGroup group = ObstacleGroupHelper::getGroupFromSpecific(id);
    forEachRecord([&](MissionDataContainer& r) {
        auto* o = filtered<MissionDataContainerObstacle>(r);
        return o && o->obstacle == group && r.incrementCount();
    });
}
void TemplateObstacle::refreshDataContainer(Mission& mission) {
    startFilteredRecord<MissionDataContainerObstacle>(mission);
}
// Stores the words for this record's obstacle group first, then lets the base build the sentence,
// in the same way as TemplateUseBoost.
void TemplateObstacle::describeInto(MissionDataContainer& r, std::string& out) {
    auto* o = dynamic_cast<MissionDataContainerObstacle*>(&r);
    tempUnitSingle = o ? descriptorList.getDescriptor(1, o->obstacle) : std::string();
    tempUnitPlural = o ? descriptorList.getDescriptor(2, o->obstacle) : std::string();
    TemplateMissionBase::describeInto(r, out);
}

void TemplateNearMissAny::setupListeners() {
    TemplateMissionBase::setupListeners();
    NearMissDetector::nearMissObstacleEvent.remove(this, &TemplateNearMissAny::onNearMiss);
    NearMissDetector::nearMissObstacleEvent.add(this, &TemplateNearMissAny::onNearMiss);
}
void TemplateNearMissAny::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    NearMissDetector::nearMissObstacleEvent.remove(this, &TemplateNearMissAny::onNearMiss);
}
void TemplateNearMissAny::onNearMiss(ObjectId id) {
    // Objects that fall into no named group are left out, so "any obstacle" means any in a group
    // other than OTHER.
    if (ObstacleGroupHelper::getGroupFromSpecific(id) == ObstacleGroup::OTHER) return;
    forEachRecord([](MissionDataContainer& r) { return r.incrementCount(); });
}

// --- Characters ----------------------------------------------------------------------------

void TemplateUnlockCharacters::setupListeners() {
    TemplateMissionBase::setupListeners();
    UnlockedCharacters::newCharacterUnlockedEvent.remove(this, &TemplateUnlockCharacters::onCheck);
    UnlockedCharacters::newCharacterUnlockedEvent.add(this, &TemplateUnlockCharacters::onCheck);
    // The state group may not exist yet when listeners are attached. Then only a new unlock
    // triggers the check, until setupListeners() is called again.
    if (AllStates::menuStateGroup) {
        AllStates::menuStateGroup->enterStateEvent.remove(this, &TemplateUnlockCharacters::onCheck);
        AllStates::menuStateGroup->enterStateEvent.add(this, &TemplateUnlockCharacters::onCheck);
    }
}
void TemplateUnlockCharacters::unloadListeners() {
    TemplateMissionBase::unloadListeners();
    UnlockedCharacters::newCharacterUnlockedEvent.remove(this, &TemplateUnlockCharacters::onCheck);
    if (AllStates::menuStateGroup) AllStates::menuStateGroup->enterStateEvent.remove(this, &TemplateUnlockCharacters::onCheck);
}
// Reads the total number unlocked instead of adding one per event, so characters unlocked before
// the mission began count too, and repeated calls cannot add up. The stored count is one below the
// total: with 4 unlocked it becomes 3. A record whose count is already at or above the total is
// left alone.
void TemplateUnlockCharacters::onCheck() {
    const int unlocked = UnlockedCharacters::unlockedCount();
    forEachRecord([unlocked](MissionDataContainer& r) { return r.count < unlocked && r.setCount(unlocked - 1); });
}

}  // namespace slopes
