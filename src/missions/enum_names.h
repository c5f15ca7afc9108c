// Enumeration values by the names the authored mission files use ("CollectCoins", "Tree").
#pragma once

#include <optional>
#include <string_view>

#include "persistence/stored_enums.h"

namespace slopes {

std::optional<MissionType> missionTypeFromName(std::string_view name);
std::optional<MissionCompletionType> completionTypeFromName(std::string_view name);
std::optional<ObstacleGroup> obstacleGroupFromName(std::string_view name);
std::optional<BoostId> boostFromName(std::string_view name);
std::optional<PowerupId> powerupFromName(std::string_view name);
std::optional<CharacterAbility> abilityFromName(std::string_view name);

}  // namespace slopes
