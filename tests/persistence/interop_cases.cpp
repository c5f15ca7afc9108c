/*
 * Builds a fixed list of sample records, each with a name and a flag saying whether its encoding
 * must match the reference byte for byte. Two small templates create a record under its name and
 * fill the members that missions share; the list builder then sets what is particular to each case
 * and hands the record over. The values lean towards the edges: integer limits, absent against
 * empty texts and lists, text outside ASCII, and records left at their defaults. A case's name is
 * also its record's path and the file name used by the tests, so names must stay unique and match
 * the reference program's.
 */
#include "interop_cases.h"

#include <limits>

#include "persistence/mission_containers.h"
#include "persistence/named_containers.h"
#include "persistence/value_containers.h"

namespace slopes::test {
namespace {

// Sets the path and nothing else. The cases ending in _new or _null rely on this: they add the
// record as it is, so they test the defaults of T.
template <class T>
std::unique_ptr<T> named(const std::string& name) {
    auto r = std::make_unique<T>();
    r->path = name;
    return r;
}

// Fills the members that the mission records have in common. The result keeps the concrete type T,
// so a caller can go on to set the one member its own type adds, such as ability or boost.
template <class T>
std::unique_ptr<T> mission(const std::string& name, MissionType type, MissionCompletionType completion, int required,
                           int count, bool achievement) {
    auto m = named<T>(name);
    m->type = type;
    m->completionType = completion;
    m->requiredCount = required;
    m->count = count;
    m->isAchievement = achievement;
    return m;
}

}  // namespace

// Each call builds new records that the caller owns, so a test may use its list freely without
// touching another's.
std::vector<InteropCase> interopCases() {
    std::vector<InteropCase> cases;
    const auto add = [&](std::unique_ptr<DataContainer> r, bool sameBytes) {
        // The name is copied while r still owns the record; after the move below r is null.
        const std::string name = r->path;
        cases.push_back({name, std::move(r), sameBytes});
    };

    { auto r = named<BoolContainer>("bool_true"); r->data = true; add(std::move(r), true); }
    { auto r = named<IntContainer>("int_max"); r->data = std::numeric_limits<std::int32_t>::max(); add(std::move(r), true); }
    { auto r = named<IntContainer>("int_negative"); r->data = -42; add(std::move(r), true); }
    { auto r = named<LongContainer>("long_min"); r->data = std::numeric_limits<std::int64_t>::min(); add(std::move(r), true); }
    { auto r = named<LongContainer>("long_big"); r->data = 1234567890123456789LL; add(std::move(r), true); }
    {
        auto r = named<StringContainer>("string_unicode");
        // Mixes characters of one, two, three and four UTF-8 bytes: 14 code points in 22 bytes.
        // The last one lies beyond U+FFFF and takes two units in the UTF-16 strings of .NET, so
        // counting characters, units or bytes gives three different lengths.
        r->data = "Ping\u00fcino \u2744 \u96ea \U0001F427";
        add(std::move(r), true);
    }
    { auto r = named<StringContainer>("string_null"); add(std::move(r), true); }
    { auto r = named<StringContainer>("string_repeated"); r->data = "string_repeated"; add(std::move(r), true); }
    { auto r = named<ListContainer>("list_spare1"); r->data = TextList{"Fox", "Bear", "Fox"}; add(std::move(r), false); }
    {
        auto r = named<ListContainer>("list_spare7");
        // Both elements hold characters outside ASCII, so an element's length in bytes is larger
        // than its number of characters: the first has 3 characters in 4 bytes.
        r->data = TextList{"\u00d6wl", "\u00dcnicorn \u00e9t\u00e9"};
        add(std::move(r), false);
    }
    {
        auto r = named<ListContainer>("list_spare300");
        // Holds an absent element at index 1 and an empty one at index 3; the two must stay
        // distinct and keep their places.
        r->data = TextList{"Penguin", std::nullopt, "Yak", "", "Ibex"};
        add(std::move(r), false);
    }
    { auto r = named<ListContainer>("list_empty"); r->data = TextList{}; add(std::move(r), true); }
    { auto r = named<ListContainer>("list_null"); add(std::move(r), true); }
    {
        auto r = named<DictionaryContainer>("dict_full");
        // Level 0, level -1 and the key None are ordinary entries here and must survive like the
        // others.
        r->data = AbilityLevels{{CharacterAbility::CoinMultiplier, 3}, {CharacterAbility::DistanceMultiplier, 5},
                                {CharacterAbility::CoinMagnetRadius, 0}, {CharacterAbility::ObjectConverter, 2},
                                {CharacterAbility::Freeze, 7},         {CharacterAbility::None, -1}};
        // The flag is false because of the map's change counter. The cases dict_empty and
        // dict_cleared below show it plainly: both hold an empty map, yet only the first must
        // match byte for byte.
        add(std::move(r), false);
    }
    { auto r = named<DictionaryContainer>("dict_empty"); r->data = AbilityLevels{}; add(std::move(r), true); }
    { auto r = named<DictionaryContainer>("dict_cleared"); r->data = AbilityLevels{}; add(std::move(r), false); }
    { auto r = named<DictionaryContainer>("dict_null"); add(std::move(r), true); }
    { auto r = named<LocalHighScoreContainer>("localhi_new"); add(std::move(r), false); }
    { auto r = named<LocalHighScoreContainer>("localhi_spare1"); r->scores = {9000, 4500, 120, 7}; add(std::move(r), false); }
    {
        auto r = named<LocalHighScoreContainer>("localhi_spare7");
        // Runs from the largest 64-bit value down to the smallest through 1, 0 and -1, so a lost
        // sign or a cut to 32 bits shows up.
        r->scores = {std::numeric_limits<std::int64_t>::max(), 1, 0, -1, std::numeric_limits<std::int64_t>::min()};
        add(std::move(r), false);
    }
    { auto r = named<LocalHighScoreContainer>("localhi_spare300"); r->scores = {77, 66}; add(std::move(r), false); }
    {
        auto r = named<AudioSettingsContainer>("sound");
        r->isMutedSFX = true;
        add(std::move(r), true);
    }
    {
        auto r = named<InputSelectionContainer>("input");
        r->inputSelectionIntorduced = true;
        r->useSlider = true;
        add(std::move(r), true);
    }
    {
        auto r = named<DailyChallengeContainer>("daily");
        // Too large for 32 bits, unlike the Int32 members beside it, so it checks that the member
        // keeps its full width.
        r->lastSaved = 638412345678901234LL;
        r->randomRoot = 987654;
        r->lastWord = "SKI\u00c9";
        r->cumulativeCount = 3;
        r->currentLetterCount = 2;
        add(std::move(r), true);
    }
    { auto r = named<DailyChallengeContainer>("daily_new"); add(std::move(r), true); }
    {
        auto r = named<DailyChallengeContainer>("daily_repeated");
        // The word equals the record's own path, so the same text occurs twice in one record, as
        // it does in string_repeated.
        r->lastWord = "daily_repeated";
        r->randomRoot = std::numeric_limits<std::int32_t>::min();
        add(std::move(r), true);
    }
    {
        auto r = named<MissionShellDataContainer>("shell");
        r->index = 4;
        r->missionType = MissionType::UseBoost;
        add(std::move(r), true);
    }
    { auto r = named<MissionShellDataContainer>("shell_new"); add(std::move(r), true); }
    // The two numbers are requiredCount and then count: 123 of 500 done.
    add(mission<MissionDataContainer>("mission", MissionType::CollectCoins, MissionCompletionType::InOnePlay, 500, 123, true),
        true);
    { auto r = named<MissionDataContainer>("mission_new"); add(std::move(r), true); }
    {
        auto r = mission<MissionDataContainerAbility>("mission_ability", MissionType::CollectSpecificFollower,
                                                      MissionCompletionType::Cumulative, 3, 1, false);
        // Set after the helper returns, since the helper knows only the members shared by the
        // mission records.
        r->ability = CharacterAbility::Freeze;
        add(std::move(r), true);
    }
    {
        // Count has reached requiredCount, 2 of 2.
        auto r = mission<MissionDataContainerBoost>("mission_boost", MissionType::UseBoost,
                                                    MissionCompletionType::Cumulative, 2, 2, false);
        r->boost = BoostId::headstart;
        add(std::move(r), true);
    }
    {
        auto r = mission<MissionDataContainerObstacle>("mission_obstacle", MissionType::FailObstacle,
                                                       MissionCompletionType::InOnePlay, 1, 0, false);
        r->obstacle = ObstacleGroup::OTHER;
        add(std::move(r), true);
    }
    {
        // The same record type as the case before, with another obstacle and a count one short of
        // its goal, 24 of 25.
        auto r = mission<MissionDataContainerObstacle>("mission_obstacle_snowcat", MissionType::DangerObstacle,
                                                       MissionCompletionType::Cumulative, 25, 24, true);
        r->obstacle = ObstacleGroup::Snowcat;
        add(std::move(r), true);
    }
    {
        auto r = mission<MissionDataContainerPowerup>("mission_powerup", MissionType::CollectPowerup,
                                                      MissionCompletionType::Cumulative, 10, 3, false);
        r->powerup = PowerupId::convertToCoins;
        add(std::move(r), true);
    }
    return cases;
}

}  // namespace slopes::test
