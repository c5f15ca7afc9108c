// Mission records: the progress of one mission or achievement ("m1".."m3", "ach..."), its
// filtered kinds, and the shell that says which template a slot's mission came from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "persistence/data_container.h"

namespace slopes {

// "m1sh", "m2sh", "m3sh".
class MissionShellDataContainer : public DataContainer {
public:
    std::int32_t index = -1;
    MissionType missionType = MissionType::SurviveDistance;

    // "[MissionShellDataContainer: index {0} missionType {1}]"
    std::string toString() const;

    const char* storedTypeName() const override { return "MissionShellDataContainer"; }
    void visitFields(FieldVisitor& v) override;
};

class MissionDataContainer : public DataContainer {
public:
    static constexpr int formatVersion = 1;

    MissionType type = MissionType::SurviveDistance;
    MissionCompletionType completionType = MissionCompletionType::Cumulative;
    std::int32_t requiredCount = 0;
    std::int32_t count = 0;
    bool isAchievement = false;

    // count += 1 (not capped). True exactly when this step made count reach requiredCount.
    bool incrementCount();
    // A negative amount changes nothing and gives false; else count = clamp(count + amount,
    // 0, requiredCount). True exactly when count was below requiredCount and now reaches it.
    bool incrementCount(std::int32_t amount);
    // A count already above requiredCount is set to requiredCount instead of value.
    // True exactly when the old count was below requiredCount and the new one reaches it.
    bool setCount(std::int32_t value);

    // Carries path, type, completionType, count and requiredCount over to `replacement`
    // (used to switch a slot to a filtered kind), saves it and returns it.
    template <class T>
    std::unique_ptr<T> replaceDataContainer(std::unique_ptr<T> replacement) const {
        static_assert(std::is_base_of_v<MissionDataContainer, T>);
        copyProgressTo(*replacement);
        replacement->save();
        return replacement;
    }

    // "[MissionDataContainer] {0} {1} {2} {3}": type, completion type, required count, count;
    // the filtered kinds add their filter as {4}.
    virtual std::string toString() const;

    const char* storedTypeName() const override { return "MissionDataContainer"; }
    void visitFields(FieldVisitor& v) override;

private:
    void copyProgressTo(MissionDataContainer& replacement) const;
};

class MissionDataContainerAbility : public MissionDataContainer {
public:
    CharacterAbility ability = CharacterAbility::None;
    std::string toString() const override;
    const char* storedTypeName() const override { return "MissionDataContainerAbility"; }
    void visitFields(FieldVisitor& v) override;
};

class MissionDataContainerBoost : public MissionDataContainer {
public:
    BoostId boost = BoostId::shield;
    std::string toString() const override;
    const char* storedTypeName() const override { return "MissionDataContainerBoost"; }
    void visitFields(FieldVisitor& v) override;
};

class MissionDataContainerObstacle : public MissionDataContainer {
public:
    // Zero, as a new record of the reference runtime holds it (not OTHER, which is -1).
    ObstacleGroup obstacle = ObstacleGroup::Tree;
    std::string toString() const override;
    const char* storedTypeName() const override { return "MissionDataContainerObstacle"; }
    void visitFields(FieldVisitor& v) override;
};

class MissionDataContainerPowerup : public MissionDataContainer {
public:
    PowerupId powerup = PowerupId::scoreMultiplier;
    std::string toString() const override;
    const char* storedTypeName() const override { return "MissionDataContainerPowerup"; }
    void visitFields(FieldVisitor& v) override;
};

}  // namespace slopes
