// The three mission slots of the current set: drawn in order from the authored presets
// of "MissionList", then from its random generators; a set whose three missions are
// complete raises the reward multiplier (or pays coins after the last fixed set) and is
// renewed with the next three presets.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "missions/mission.h"
#include "persistence/value_containers.h"

namespace slopes {

class TemplateMissionBase;

class PreSetMission {
public:
    enum class Filter { None, Ability, Boost, Obstacle, Powerup };
    TemplateMissionBase* templateForRules = nullptr;
    MissionCompletionType completionType = MissionCompletionType::Cumulative;
    int requiredCount = 1;
    Filter filter = Filter::None;
    // The filter's enumeration value (abilityFilter, boostFilter, obstacleFilter, powerupFilter).
    int filterValue = 0;

    void setupMission(Mission& mission) const;
};

class RandomMission {
public:
    TemplateMissionBase* templateForRules = nullptr;
    MissionCompletionType completionType = MissionCompletionType::Cumulative;
    int requiredCountMin = 1;
    int requiredCountMax = 100;
    int variationStep = 1;
    PreSetMission::Filter filter = PreSetMission::Filter::None;

    void randomizeNewMission(Mission& mission) const;
    // requiredCountMin + k * variationStep, k drawn from [0, (max - min) / step); an empty
    // range or a step below 1 gives requiredCountMin.
    int getRandomRequiredCount() const;
    // The fixed filter values of a filtered generator, in order.
    static const std::vector<int>& filterValues(PreSetMission::Filter filter);
};

class MissionList {
public:
    static constexpr int MISSION_SET_SIZE = 3;
    static constexpr const char* MISSION_SHELL_FILE_POSTFIX = "sh";
    static constexpr const char* RESOURCE_PATH = "MissionList";
    static constexpr const char* MISSION_FILE_1 = "m1";
    static constexpr const char* MISSION_FILE_2 = "m2";
    static constexpr const char* MISSION_FILE_3 = "m3";
    static constexpr const char* MISSION_INDEX = "mi";
    static constexpr int SKIP_COST_MIN = 250;
    static constexpr int SKIP_COST_MAX = 2500;

    // Start-up: rule templates, the list, "mi" and the three slots. Runs once.
    static void Initialize();
    static bool initialized() { return initialized_; }

    static std::vector<PreSetMission> missions;
    static std::vector<RandomMission> randomMissions;
    static int missionCount() { return static_cast<int>(missions.size()); }
    static int fixedMissionIndex();

    // Slot 0..2, or null when all sets are done (or before start-up).
    static Mission* slot(int i) { return i >= 0 && i < 3 ? slots_[static_cast<size_t>(i)].get() : nullptr; }

    static void validateMission(Mission& mission, const std::string& key);
    static void refillMission(Mission& mission, int forceResetFromIndex);
    static int countCompletedMissions();
    static bool allComplete();

    // The set check after a mission completed: rewards a full set once.
    static void checkSetCompletion();
    // Leaving the menu group: refill all three slots of a complete set.
    static bool refillCheck();
    static void saveSlots();

    // Skip price for the next set step (250 ... 2500, nicely rounded).
    static int skipCost();
    static int skipCostForStep(int step);
    // The card's skip: false when not allowed, true when the mission was skipped (or the
    // out-of-coins notice shown).
    static bool skipMission(Mission& mission);

    static void resetForTests();

private:
    static void fillRandom(Mission& mission);
    static void loadList();
    static inline std::array<std::unique_ptr<Mission>, 3> slots_;
    static inline std::unique_ptr<IntContainer> index_;
    static inline bool initialized_ = false;
    static inline bool loggedEmpty_ = false;
};

}  // namespace slopes
