/*
 * Checks the wall clock's parsing, formatting, calendar sums and progress over time. The first two
 * tests call functions on plain values and need no setup. The last sets a start time, steps the
 * shared engine world and reads the clock back, so it resets that world before and after.
 */
#include "platform/engine/clock.h"

#include <gtest/gtest.h>

#include "platform/engine/world.h"

using engine::LocalDateTime;
using engine::WallClock;

TEST(WallClockParse, AcceptsOnlyRealDatesInTheOneFormat) {
    struct Case {
        const char* text;
        bool ok;
    };
    // "+024-01-01T10:00:00" has the right length, 19 characters, and a general integer reader
    // would take the sign, so the parser must insist on digits. Year 0001 is the lowest accepted.
    const Case cases[] = {
        {"2024-02-29T23:59:59", true},  {"2023-02-29T12:00:00", false},  // not a leap year
        {"2000-02-29T00:00:00", true},  {"1900-02-29T00:00:00", false},  // century rules
        {"2024-04-31T00:00:00", false}, {"2024-13-01T00:00:00", false}, {"2024-00-10T00:00:00", false},
        {"2024-01-01T24:00:00", false}, {"2024-01-01T23:60:00", false}, {"2024-01-01T23:00:60", false},
        {"2024-01-01 10:00:00", false}, {"2024-1-01T10:00:00", false},  {"2024-01-01T10:00:00Z", false},
        {"2024-01-01T10:00", false},    {"+024-01-01T10:00:00", false}, {"0000-01-01T00:00:00", false},
        {"0001-01-01T00:00:00", true},  {"9999-12-31T23:59:59", true},  {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WallClock::parse(c.text).has_value(), c.ok) << c.text;
    EXPECT_EQ(WallClock::parse("2024-03-05T07:08:09"), (LocalDateTime{2024, 3, 5, 7, 8, 9}));
    EXPECT_EQ(WallClock::format({2024, 3, 5, 7, 8, 9}), "2024-03-05T07:08:09");
}

TEST(WallClockCalendar, SecondsRoundTripAndKnownDays) {
    // 1970-01-01 in 100 ns ticks since year 1, as .NET counts them.
    EXPECT_EQ(WallClock::toSeconds({1970, 1, 1, 0, 0, 0}) * WallClock::kTicksPerSecond, 621355968000000000);
    EXPECT_EQ(WallClock::toSeconds({1, 1, 1, 0, 0, 0}), 0);
    for (LocalDateTime t : {LocalDateTime{1, 1, 1, 0, 0, 0}, LocalDateTime{2000, 2, 29, 13, 14, 15},
                            LocalDateTime{2023, 12, 31, 23, 59, 59}, LocalDateTime{9999, 12, 31, 23, 59, 59}})
        EXPECT_EQ(WallClock::fromSeconds(WallClock::toSeconds(t)), t) << WallClock::format(t);
    EXPECT_EQ(WallClock::fromSeconds(WallClock::toSeconds({2023, 12, 31, 23, 59, 59}) + 1),
              (LocalDateTime{2024, 1, 1, 0, 0, 0}));
    // Days count from Sunday as 0, so this Monday is 1 and the Sunday before it is 0.
    EXPECT_EQ(WallClock::dayOfWeek({2024, 1, 1, 12, 0, 0}), 1);  // a Monday
    EXPECT_EQ(WallClock::dayOfWeek({2023, 12, 31, 0, 0, 0}), 0);
}

TEST(WallClockTime, AdvancesWithUnscaledTimeOnly) {
    engine::World::reset();
    engine::World& world = engine::World::get();
    WallClock::setStart({2024, 12, 31, 23, 59, 58});
    world.setTimeScale(0);  // a paused game does not stop the wall clock
    world.step(0.75f, 0.75f);
    // Whole seconds are cut off, not rounded: 58.75 still reads as 58.
    EXPECT_EQ(WallClock::now(), (LocalDateTime{2024, 12, 31, 23, 59, 58}));
    world.step(0.75f, 0.75f);
    world.step(0.75f, 0.75f);
    // Three steps of 0.75 s make 2.25 s, and two whole seconds after 23:59:58 roll over day, month
    // and year at once.
    EXPECT_EQ(WallClock::now(), (LocalDateTime{2025, 1, 1, 0, 0, 0}));
    // Ticks keep the fraction that now() drops: 2.25 s at 10,000,000 ticks a second is 22,500,000.
    EXPECT_EQ(WallClock::nowTicks(),
              WallClock::toSeconds({2024, 12, 31, 23, 59, 58}) * WallClock::kTicksPerSecond + 22'500'000);
    engine::World::reset();
}
