/*
 * Turns authored names into enumeration values by comparing them with what toString gives for each
 * value in a range.
 */
#include "missions/enum_names.h"

namespace slopes {

namespace {
// Both bounds are included, and a name that matches nothing gives nullopt. A value outside the
// bounds passed below cannot be found, so they must grow with the enumeration.
template <class E>
std::optional<E> byName(std::string_view name, int first, int last) {
    for (int v = first; v <= last; ++v)
        if (toString(static_cast<E>(v)) == name) return static_cast<E>(v);
    return std::nullopt;
}
}  // namespace

std::optional<MissionType> missionTypeFromName(std::string_view n) { return byName<MissionType>(n, 0, 22); }
std::optional<MissionCompletionType> completionTypeFromName(std::string_view n) {
    return byName<MissionCompletionType>(n, 0, 1);
}
std::optional<ObstacleGroup> obstacleGroupFromName(std::string_view n) { return byName<ObstacleGroup>(n, -1, 6); }
std::optional<BoostId> boostFromName(std::string_view n) { return byName<BoostId>(n, 0, 2); }
std::optional<PowerupId> powerupFromName(std::string_view n) { return byName<PowerupId>(n, 0, 1); }
std::optional<CharacterAbility> abilityFromName(std::string_view n) { return byName<CharacterAbility>(n, 0, 5); }

}  // namespace slopes
