// The kinds of course object. An ObjectId's value is also the index of its pool.
#pragma once

#include "persistence/stored_enums.h"

#include <optional>
#include <string_view>

namespace slopes {

enum class ObjectId : int {
    random = -1,
    tree1 = 0,
    tree2 = 1,
    bush = 2,
    rock1 = 3,
    rock2 = 4,
    fence = 5,
    coin = 6,
    Rock3Big = 7,
    RockCircle = 8,
    // 9 has no name; its pool slot exists and stays empty.
    FakeCoin = 10,
    FakeTree = 11,
    FlagRed = 12,
    FlagBlue = 13,
    SkiierEnemy = 14,
    Snowcat = 15,
    fenceDouble = 16,
};

// Number of ObjectId slots (0..16).
constexpr int OBJECT_ID_SLOTS = 17;
constexpr int UNNAMED_OBJECT_SLOT = 9;

// The obstacle families are stored in mission records, so they live with the records.
using slopes::ObstacleGroup;

// Kinds of object that move along an authored spline.
enum class MovingObstacleID : int { SkiDude = 0 };

// Pools of spline movers are mapped under their id plus this.
constexpr int MAPPING_ID_ADDITION_MOVING_OBSTACLES = 1024;

struct ObstacleGroupHelper {
    static ObstacleGroup getGroupFromSpecific(ObjectId id);
    static ObstacleGroup getGroupFromSpecific(int value) { return getGroupFromSpecific(static_cast<ObjectId>(value)); }
};

// Names as authored in the resources ("tree1", "Rock3Big", "random").
std::string_view objectIdName(ObjectId id);
std::optional<ObjectId> objectIdFromName(std::string_view name);
std::string_view movingObstacleName(MovingObstacleID id);
std::optional<MovingObstacleID> movingObstacleFromName(std::string_view name);

}  // namespace slopes
