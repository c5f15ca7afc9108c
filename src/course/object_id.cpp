/*
 * Translates object ids to and from their authored names and sorts them into obstacle families.
 * One constant table serves the three ObjectId lookups, each a linear scan, so a new id needs only
 * one row here. Spline movers have a separate pair of functions.
 */
#include "course/object_id.h"

#include <array>

namespace slopes {

namespace {
struct IdEntry {
    ObjectId id;
    std::string_view name;
    ObstacleGroup group;
};

// The 17 rows are random plus the 16 named ids; slot 9 has no row. That this equals
// OBJECT_ID_SLOTS is a coincidence, so a row's position is not its id.
constexpr std::array<IdEntry, 17> kIds{{
    {ObjectId::random, "random", ObstacleGroup::OTHER},
    {ObjectId::tree1, "tree1", ObstacleGroup::Tree},
    {ObjectId::tree2, "tree2", ObstacleGroup::Tree},
    {ObjectId::bush, "bush", ObstacleGroup::Bush},
    {ObjectId::rock1, "rock1", ObstacleGroup::Rock},
    {ObjectId::rock2, "rock2", ObstacleGroup::Rock},
    {ObjectId::fence, "fence", ObstacleGroup::Fence},
    {ObjectId::coin, "coin", ObstacleGroup::OTHER},
    {ObjectId::Rock3Big, "Rock3Big", ObstacleGroup::Rock},
    {ObjectId::RockCircle, "RockCircle", ObstacleGroup::Rock},
    {ObjectId::FakeCoin, "FakeCoin", ObstacleGroup::OTHER},
    {ObjectId::FakeTree, "FakeTree", ObstacleGroup::OTHER},
    {ObjectId::FlagRed, "FlagRed", ObstacleGroup::SlalomFlag},
    {ObjectId::FlagBlue, "FlagBlue", ObstacleGroup::SlalomFlag},
    {ObjectId::SkiierEnemy, "SkiierEnemy", ObstacleGroup::Skiier},
    {ObjectId::Snowcat, "Snowcat", ObstacleGroup::Snowcat},
    {ObjectId::fenceDouble, "fenceDouble", ObstacleGroup::Fence},
}};
}  // namespace

// Ids without a row land in OTHER, together with coins and random.
ObstacleGroup ObstacleGroupHelper::getGroupFromSpecific(ObjectId id) {
    for (const IdEntry& e : kIds)
        if (e.id == id) return e.group;
    return ObstacleGroup::OTHER;
}

std::string_view objectIdName(ObjectId id) {
    for (const IdEntry& e : kIds)
        if (e.id == id) return e.name;
    // "9" is for messages only: objectIdFromName doesn't accept it back.
    return static_cast<int>(id) == UNNAMED_OBJECT_SLOT ? std::string_view("9") : std::string_view("?");
}

// The match is exact, including case: "rock3Big" finds nothing.
std::optional<ObjectId> objectIdFromName(std::string_view name) {
    for (const IdEntry& e : kIds)
        if (e.name == name) return e.id;
    return std::nullopt;
}

std::string_view movingObstacleName(MovingObstacleID id) { return id == MovingObstacleID::SkiDude ? "SkiDude" : "?"; }

std::optional<MovingObstacleID> movingObstacleFromName(std::string_view name) {
    if (name == "SkiDude") return MovingObstacleID::SkiDude;
    return std::nullopt;
}

}  // namespace slopes
