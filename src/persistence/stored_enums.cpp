/*
 * Turns stored enum values into text. Each toString overload casts its value to the underlying
 * number and passes it to nameOf together with that enum's table. A match returns a string built
 * once per table; anything else goes to unnamed, which keeps one decimal string per number. Both
 * paths return references to heap strings that are never deleted, so a caller may hold on to them.
 */
#include "persistence/stored_enums.h"

#include <array>
#include <map>
#include <mutex>
#include <string_view>
#include <type_traits>

namespace slopes {
namespace {

struct NamedValue {
    std::int32_t value;
    std::string_view name;
};

// The numbers of values no table names, each written once.
const std::string& unnamed(std::int32_t value) {
    // The lock covers both the search and the insert. The reference outlives it because map nodes
    // do not move when later numbers are added.
    static std::mutex lock;
    static auto* kept = new std::map<std::int32_t, std::string>;
    const std::lock_guard<std::mutex> hold(lock);
    // An entry already present wins: the first call with 99 stores "99", and later calls return
    // that same string.
    return kept->try_emplace(value, std::to_string(value)).first->second;
}

// Never destroyed: a value may be named while the world is torn down at exit.
template <const auto& Table>
const std::string& nameOf(std::int32_t value) {
    using Names = std::array<std::string, std::tuple_size_v<std::remove_cvref_t<decltype(Table)>>>;
    // Built on the first call for each table; the language makes that initialisation thread-safe.
    // Afterwards the strings are only read, so this path needs no lock.
    static const Names* names = [] {
        auto* n = new Names;
        for (size_t i = 0; i < Table.size(); ++i) (*n)[i] = std::string(Table[i].name);
        return n;
    }();
    // Rows are matched by value, not by position: in kObstacleGroups -1 is at index 0, so Tree,
    // value 0, is found at index 1.
    for (size_t i = 0; i < Table.size(); ++i)
        if (Table[i].value == value) return (*names)[i];
    return unnamed(value);
}

// Keep the rows in step with the enum, since a member without a row prints as its number. The size
// is written by hand: too many rows fail to compile, too few leave trailing rows of value 0 with
// an empty name.
constexpr std::array<NamedValue, 23> kMissionTypes{{
    {0, "SurviveDistance"}, {1, "CollectCoins"}, {2, "CollectAnyPowerup"}, {3, "CollectPowerup"},
    {4, "SurviveYeti"}, {5, "FailYeti"}, {6, "SurviveAlone"}, {7, "SurviveWithBuddies"},
    {8, "CollectFollowers"}, {9, "CollectFollowersTotal"}, {10, "FailObstacle"}, {11, "DangerAnyObstacle"},
    {12, "DangerObstacle"}, {13, "UnlockCharacters"}, {14, "SlalomFlags"}, {15, "UseAnyBoost"},
    {16, "UseBoost"}, {17, "UseAbility"}, {18, "UseAnyAbility"}, {19, "FreezeMoving"},
    {20, "MagnetCoins"}, {21, "TreesToCoins"}, {22, "CollectSpecificFollower"},
}};
constexpr std::array<NamedValue, 2> kCompletionTypes{{{0, "Cumulative"}, {1, "InOnePlay"}}};
constexpr std::array<NamedValue, 6> kAbilities{{
    {0, "None"}, {1, "CoinMultiplier"}, {2, "DistanceMultiplier"},
    {3, "CoinMagnetRadius"}, {4, "ObjectConverter"}, {5, "Freeze"},
}};
constexpr std::array<NamedValue, 8> kObstacleGroups{{
    {-1, "OTHER"}, {0, "Tree"}, {1, "Bush"}, {2, "Rock"},
    {3, "Fence"}, {4, "SlalomFlag"}, {5, "Skiier"}, {6, "Snowcat"},
}};
constexpr std::array<NamedValue, 3> kBoosts{{{0, "shield"}, {1, "headstart"}, {2, "scoreMultiplier"}}};
constexpr std::array<NamedValue, 2> kPowerups{{{0, "scoreMultiplier"}, {1, "convertToCoins"}}};

}  // namespace

const std::string& toString(MissionType v) { return nameOf<kMissionTypes>(static_cast<std::int32_t>(v)); }
const std::string& toString(MissionCompletionType v) { return nameOf<kCompletionTypes>(static_cast<std::int32_t>(v)); }
const std::string& toString(CharacterAbility v) { return nameOf<kAbilities>(static_cast<std::int32_t>(v)); }
const std::string& toString(ObstacleGroup v) { return nameOf<kObstacleGroups>(static_cast<std::int32_t>(v)); }
const std::string& toString(BoostId v) { return nameOf<kBoosts>(static_cast<std::int32_t>(v)); }
const std::string& toString(PowerupId v) { return nameOf<kPowerups>(static_cast<std::int32_t>(v)); }

}  // namespace slopes
