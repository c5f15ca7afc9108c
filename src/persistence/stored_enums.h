// Enumerations held by save records. They live here because the records store them and
// this folder builds on nothing else; later folders use these types as their own
// (for example `class Boost { public: using BoostId = slopes::BoostId; ... }`).
// The numeric values are what the files hold; never renumber a member.
#pragma once

#include <cstdint>
#include <string>

namespace slopes {

enum class MissionType : std::int32_t {
    SurviveDistance = 0,
    CollectCoins = 1,
    CollectAnyPowerup = 2,
    CollectPowerup = 3,
    SurviveYeti = 4,
    FailYeti = 5,
    SurviveAlone = 6,
    SurviveWithBuddies = 7,
    CollectFollowers = 8,
    CollectFollowersTotal = 9,
    FailObstacle = 10,
    DangerAnyObstacle = 11,
    DangerObstacle = 12,
    UnlockCharacters = 13,
    SlalomFlags = 14,
    UseAnyBoost = 15,
    UseBoost = 16,
    UseAbility = 17,
    UseAnyAbility = 18,
    FreezeMoving = 19,
    MagnetCoins = 20,
    TreesToCoins = 21,
    CollectSpecificFollower = 22,
};

enum class MissionCompletionType : std::int32_t {
    Cumulative = 0,
    InOnePlay = 1,
};

enum class CharacterAbility : std::int32_t {
    None = 0,
    CoinMultiplier = 1,
    DistanceMultiplier = 2,
    CoinMagnetRadius = 3,
    ObjectConverter = 4,
    Freeze = 5,
};

enum class ObstacleGroup : std::int32_t {
    OTHER = -1,
    Tree = 0,
    Bush = 1,
    Rock = 2,
    Fence = 3,
    SlalomFlag = 4,
    Skiier = 5,
    Snowcat = 6,
};

// Boost.BoostId
enum class BoostId : std::int32_t {
    shield = 0,
    headstart = 1,
    scoreMultiplier = 2,
};

// Powerups.PowerupId
enum class PowerupId : std::int32_t {
    scoreMultiplier = 0,
    convertToCoins = 1,
};

// The member's name, or its number when the value has no member (as the C# runtime prints it).
// Made once and kept: naming a value in play (a trace field, a log line) does not allocate.
const std::string& toString(MissionType value);
const std::string& toString(MissionCompletionType value);
const std::string& toString(CharacterAbility value);
const std::string& toString(ObstacleGroup value);
const std::string& toString(BoostId value);
const std::string& toString(PowerupId value);

// The type name written into save files; nested types use '+' as the reference runtime does.
constexpr const char* storedTypeName(MissionType) { return "MissionType"; }
constexpr const char* storedTypeName(MissionCompletionType) { return "MissionCompletionType"; }
constexpr const char* storedTypeName(CharacterAbility) { return "CharacterAbility"; }
constexpr const char* storedTypeName(ObstacleGroup) { return "ObstacleGroup"; }
constexpr const char* storedTypeName(BoostId) { return "Boost+BoostId"; }
constexpr const char* storedTypeName(PowerupId) { return "Powerups+PowerupId"; }

}  // namespace slopes
