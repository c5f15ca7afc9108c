// Rule templates: one per mission kind, authored in "Rules/". A template listens to the
// game's events while at least one record of its kind is registered, advances every
// registered record, drops per-play progress between runs and writes the mission's text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "course/object_id.h"
#include "persistence/mission_containers.h"
#include "pickups/powerup_object.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"

namespace slopes {

class Mission;
class Timer;

// Parallel lists of ids and their unit words; the last match wins.
template <class Id>
struct DescriptionList {
    std::vector<Id> ids;
    std::vector<std::string> singulars, plurals;
    // The singular for a count of 1, else the plural; "" when the id is not listed.
    std::string getDescriptor(int count, Id id) const {
        for (size_t i = ids.size(); i-- > 0;) {
            if (ids[i] != id) continue;
            const auto& words = count == 1 ? singulars : plurals;
            return i < words.size() ? words[i] : std::string();
        }
        return {};
    }
};
using AbilityDescriptionList = DescriptionList<CharacterAbility>;
using BoostDescriptionList = DescriptionList<BoostId>;
using ObstacleDescriptionList = DescriptionList<ObstacleGroup>;
using PowerupDescriptionList = DescriptionList<PowerupId>;

class TemplateMissionBase {
public:
    struct Limits {
        int min = 0, max = 0;
    };

    MissionType missionType = MissionType::SurviveDistance;
    std::string longTextFormatAccumulative = "Collect {0} {1}.\\n{2} {1} left.";
    std::string longTextFormatPerPlay = "Collect {0} {1} in one play.\\n{2} {1} left.";
    std::string shortTextFormat = "Collect {0} {1}.";
    std::string unitSingle = "thing";
    std::string unitPlural = "things";
    // Authoring hints; nothing reads them in play.
    Limits cumulativeLimits, perPlayLimits;
    bool isCumulativeOnly = false, isPerPlayOnly = false;
    std::vector<MissionDataContainer*> dataToUpdate;

    TemplateMissionBase() { dataToUpdate.reserve(3); }
    virtual ~TemplateMissionBase();

    // In slot order.
    virtual std::string getDescriptorSingle();
    virtual std::string getDescriptorPlural();
    std::string getDescription(MissionDataContainer& record);
    // The same text into `out`, its room reused (a mission completed mid-run).
    virtual void describeInto(MissionDataContainer& record, std::string& out);
    // How many values the kind's texts are filled with: the short one (a finished
    // mission) and the two long ones.
    virtual size_t textArguments(bool shortText) const { return shortText ? 2 : 4; }
    virtual void initialize();
    virtual void addForUpdating(MissionDataContainer& record);
    virtual void removeFromUpdating(MissionDataContainer& record);
    virtual void setupListeners();
    virtual void unloadListeners();
    virtual void refreshDataContainer(Mission& mission);
    virtual void resetPerPlayData();
    virtual void clearDataToUpdate();

    // Loads every template in "Rules/" once (later calls do nothing) and initializes them.
    static void InitializeKnownRulesList();
    // The last loaded template of that kind, or null (kinds 17 and 18 have none).
    static TemplateMissionBase* lookupRuleTemplate(MissionType type);
    static const std::vector<std::unique_ptr<TemplateMissionBase>>& loaded();
    // A template of the kind with its construction defaults (tests, the loader).
    static std::unique_ptr<TemplateMissionBase> make(MissionType type);
    // Unloads every template (tests).
    static void resetForTests();

    // The toast and set check of a completed mission; nothing for an achievement's record.
    void triggerOnCompletion(MissionDataContainer& record);
    // Raised after a non-achievement mission completed (the mission list's set check).
    static inline engine::Event<> missionCompletedEvent;

    bool listening() const { return listening_; }

protected:
    // Every registered record, last to first; completions are announced at once.
    template <class F>
    void forEachRecord(F&& advance) {
        for (size_t i = dataToUpdate.size(); i-- > 0;) {
            if (i >= dataToUpdate.size()) continue;  // a completion handler shrank the list
            MissionDataContainer* r = dataToUpdate[i];
            if (advance(*r)) triggerOnCompletion(*r);
        }
    }
    // A record of the filtered type, or null with a warning.
    template <class T>
    T* filtered(MissionDataContainer& r) {
        if (auto* t = dynamic_cast<T*>(&r)) return t;
        warnMisconfigured(r);
        return nullptr;
    }
    void warnMisconfigured(const MissionDataContainer& r);
    // Filtered kinds: a fresh record of type T under the mission's key.
    template <class T>
    void startFilteredRecord(Mission& mission);
    void describe(MissionDataContainer& record, const std::string& single, const std::string& plural, std::string& out);
    std::string unitFor(int n) const { return n < 2 ? unitSingle : unitPlural; }

    bool listening_ = false;

private:
    void onResetPerPlay() { resetPerPlayData(); }
};

// The kinds that measure floor(multipliedScore) each second while they run.
class TemplateSurvive : public TemplateMissionBase {
public:
    int ongoingTravelDistance = 0;
    void setupListeners() override;
    void unloadListeners() override;
    void start();
    void stop();
    void tick();
    const char* timerName = "SurviveMissionTimer";
    bool running() const;

protected:
    Timer* timer();
    Timer* timer_ = nullptr;
};

class TemplateSurviveAlone : public TemplateSurvive {
public:
    TemplateSurviveAlone() { timerName = "SurviveAloneMissionTimer"; }
    void setupListeners() override;
    void unloadListeners() override;
    void check();
};

class TemplateSurviveWithBuddies : public TemplateMissionBase {
public:
    int deltaOffset = 0;
    void setupListeners() override;
    void unloadListeners() override;
    void check();
    void resetStreak();
    void stopTick();
    void tick();
    static Timer* tickTimer();
};

class TemplateCoins : public TemplateMissionBase {
public:
    void setupListeners() override;
    void unloadListeners() override;
    void onCoins(int delta);
};

class TemplateMagnetCoins : public TemplateMissionBase {
public:
    void setupListeners() override;
    void unloadListeners() override;
    void onCoins(int delta);
};

// Also SlalomFlags: nothing announces passed flags, so powerups count.
class TemplatePickAnyPowerup : public TemplateMissionBase {
public:
    void setupListeners() override;
    void unloadListeners() override;
    void onPowerup(Powerups::PowerupId id);
};

class TemplatePickSpecificPowerup : public TemplateMissionBase {
public:
    PowerupDescriptionList descriptorList;
    void describeInto(MissionDataContainer& record, std::string& out) override;
    size_t textArguments(bool) const override { return 3; }
    void refreshDataContainer(Mission& mission) override;
    void setupListeners() override;
    void unloadListeners() override;
    void onPowerup(Powerups::PowerupId id);
};

class TemplateChaserAvoid : public TemplateMissionBase {
public:
    bool hasDied = false;
    void setupListeners() override;
    void unloadListeners() override;
    void onSpawned() { hasDied = false; }
    void onCompleted();
    void onHit() { hasDied = true; }
};

// Every "one more" kind: the yeti's hits, freeze bolts, trees cut, boosts used.
class TemplateCountEvent : public TemplateMissionBase {
public:
    void setupListeners() override;
    void unloadListeners() override;
    void onEvent();
    void onVec(engine::Vec3) { onEvent(); }
    void onBoost(BoostId) { onEvent(); }
};
using TemplateChaserCollide = TemplateCountEvent;
using TemplateFreezeMoving = TemplateCountEvent;
using TemplateTreesToCoins = TemplateCountEvent;
using TemplateSlalomFlags = TemplatePickAnyPowerup;

class TemplateUseAnyBoost : public TemplateCountEvent {
public:
    std::string getDescriptorSingle() override;
    std::string getDescriptorPlural() override;
    void describeInto(MissionDataContainer& record, std::string& out) override;
    size_t textArguments(bool shortText) const override { return shortText ? 3 : 5; }
};

class TemplateUseBoost : public TemplateMissionBase {
public:
    BoostDescriptionList descriptorList;
    std::string tempUnitSingle, tempUnitPlural;
    std::string getDescriptorSingle() override { return tempUnitSingle; }
    std::string getDescriptorPlural() override { return tempUnitPlural; }
    void describeInto(MissionDataContainer& record, std::string& out) override;
    void refreshDataContainer(Mission& mission) override;
    void setupListeners() override;
    void unloadListeners() override;
    void onBoost(BoostId id);
};

class TemplatePickFollowers : public TemplateMissionBase {
public:
    int previousSkiierCount = 1;
    void setupListeners() override;
    void unloadListeners() override;
    void onReset();
    void onAliveChanged();
};

class TemplateFollowersTotal : public TemplateMissionBase {
public:
    void setupListeners() override;
    void unloadListeners() override;
    void onAliveChanged();
};

// Both obstacle kinds: crashes (FailObstacle) or near misses (DangerObstacle).
class TemplateObstacle : public TemplateMissionBase {
public:
    ObstacleDescriptionList descriptorList;
    std::string tempUnitSingle, tempUnitPlural;
    std::string getDescriptorSingle() override { return tempUnitSingle; }
    std::string getDescriptorPlural() override { return tempUnitPlural; }
    void describeInto(MissionDataContainer& record, std::string& out) override;
    void refreshDataContainer(Mission& mission) override;
    void setupListeners() override;
    void unloadListeners() override;
    void onObstacle(ObjectId id);
};
using TemplateCollideObstacle = TemplateObstacle;
using TemplateNearMissObstacle = TemplateObstacle;

class TemplateNearMissAny : public TemplateMissionBase {
public:
    void setupListeners() override;
    void unloadListeners() override;
    void onNearMiss(ObjectId id);
};

class TemplateUnlockCharacters : public TemplateMissionBase {
public:
    void setupListeners() override;
    void unloadListeners() override;
    void onCheck();
};

class TemplatePickSpecificBuddy : public TemplateMissionBase {
public:
    AbilityDescriptionList descriptorList;
    std::string getDescriptorSingle() override;
    std::string getDescriptorPlural() override;
    void describeInto(MissionDataContainer& record, std::string& out) override;
    size_t textArguments(bool shortText) const override { return shortText ? 3 : 5; }
    void refreshDataContainer(Mission& mission) override;
    void setupListeners() override;
    void unloadListeners() override;
    void onAbility(CharacterAbility kind);
};

}  // namespace slopes
