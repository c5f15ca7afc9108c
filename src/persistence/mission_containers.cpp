/*
 * Counts mission progress and lists the members each mission record stores. Each counting method
 * remembers the old count, changes it by its own capping rule and reports through one shared test
 * whether this step completed the mission. Nothing here writes a changed count to disk, so the
 * caller must save the record.
 */
#include "persistence/mission_containers.h"

#include <cstdint>
#include <limits>

namespace slopes {
namespace {

// Tests the crossing, not the state, so completion is not reported again while the count stays up:
// with 5 required, 4 to 5 is true but 5 to 6 is false. A mission requiring 0 that starts at 0
// never reports it.
bool reached(std::int32_t before, std::int32_t after, std::int32_t required) {
    return before < required && after >= required;
}

}  // namespace

// The slopes:: prefix is needed because this member hides the free toString functions.
std::string MissionShellDataContainer::toString() const {
    return "[MissionShellDataContainer: index " + std::to_string(index) + " missionType " +
           slopes::toString(missionType) + "]";
}

void MissionShellDataContainer::visitFields(FieldVisitor& v) {
    v.field("index", index);
    v.field("missionType", missionType);
    DataContainer::visitFields(v);
}

bool MissionDataContainer::incrementCount() {
    const std::int32_t before = count;
    // Saturates rather than wrapping: a count at the top must not turn negative.
    if (count < std::numeric_limits<std::int32_t>::max()) ++count;
    return reached(before, count, requiredCount);
}

bool MissionDataContainer::incrementCount(std::int32_t amount) {
    if (amount < 0) return false;
    const std::int32_t before = count;
    // Summed wide so that a large amount cannot overflow before the clamp. The clamp tests
    // the lower bound first, so a negative requiredCount gives requiredCount, not UB.
    std::int64_t next = static_cast<std::int64_t>(count) + amount;
    // With 10 required, 8 + 5 is cut to 10 and returns true. A count already at 12 is pulled down
    // to 10 and returns false.
    if (next < 0) next = 0;
    else if (next > requiredCount) next = requiredCount;
    count = static_cast<std::int32_t>(next);
    return reached(before, count, requiredCount);
}

bool MissionDataContainer::setCount(std::int32_t value) {
    const std::int32_t before = count;
    // Tests the old count, so a value above requiredCount is stored as given when the old count
    // was not over it.
    if (before > requiredCount) value = requiredCount;
    count = value;
    return reached(before, count, requiredCount);
}

void MissionDataContainer::copyProgressTo(MissionDataContainer& replacement) const {
    // The path must come along, since replaceDataContainer then saves the replacement under it.
    replacement.path = path;
    replacement.type = type;
    replacement.completionType = completionType;
    replacement.count = count;
    replacement.requiredCount = requiredCount;
}

std::string MissionDataContainer::toString() const {
    return "[MissionDataContainer] " + slopes::toString(type) + " " + slopes::toString(completionType) + " " +
           std::to_string(requiredCount) + " " + std::to_string(count);
}

void MissionDataContainer::visitFields(FieldVisitor& v) {
    v.field("type", type);
    v.field("completionType", completionType);
    v.field("requiredCount", requiredCount);
    v.field("count", count);
    v.field("isAchievement", isAchievement);
    DataContainer::visitFields(v);
}

std::string MissionDataContainerAbility::toString() const {
    return MissionDataContainer::toString() + " " + slopes::toString(ability);
}

// The filter goes before the inherited members, giving ability, type and so on down to path;
// reordering changes the stored layout.
void MissionDataContainerAbility::visitFields(FieldVisitor& v) {
    v.field("ability", ability);
    MissionDataContainer::visitFields(v);
}

std::string MissionDataContainerBoost::toString() const {
    return MissionDataContainer::toString() + " " + slopes::toString(boost);
}

void MissionDataContainerBoost::visitFields(FieldVisitor& v) {
    v.field("boost", boost);
    MissionDataContainer::visitFields(v);
}

std::string MissionDataContainerObstacle::toString() const {
    return MissionDataContainer::toString() + " " + slopes::toString(obstacle);
}

void MissionDataContainerObstacle::visitFields(FieldVisitor& v) {
    v.field("obstacle", obstacle);
    MissionDataContainer::visitFields(v);
}

std::string MissionDataContainerPowerup::toString() const {
    return MissionDataContainer::toString() + " " + slopes::toString(powerup);
}

void MissionDataContainerPowerup::visitFields(FieldVisitor& v) {
    v.field("powerup", powerup);
    MissionDataContainer::visitFields(v);
}

}  // namespace slopes
