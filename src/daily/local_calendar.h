// The player's local calendar: the wall clock's date and time, advanced in real seconds
// under the process's time-zone rules (the C library's, from TZ), so a clock that passes a
// daylight-saving change jumps as the player's phone would. Days are calendar dates:
// midnight to midnight is one day whether it lasts 23, 24 or 25 hours.
//
// Tests fix the rules with a POSIX TZ string (no zone files needed), for example
// TZ="CET-1CEST,M3.5.0,M10.5.0/3": one hour east of UTC, summer time from the last Sunday
// of March 02:00 to the last Sunday of October 03:00.
#pragma once

#include <cstdint>

#include "platform/engine/clock.h"

namespace slopes {

class LocalCalendar {
public:
    using LocalDateTime = engine::LocalDateTime;

    static LocalDateTime now();
    // 00:00 of that date.
    static LocalDateTime startOfDay(const LocalDateTime& t);
    // The same time of day `days` calendar days later.
    static LocalDateTime addDays(const LocalDateTime& t, int days);
    // Real seconds from a to b (negative when b is earlier), under the zone's rules. A time
    // inside a spring-forward gap counts as the moment after the gap.
    static int64_t secondsBetween(const LocalDateTime& a, const LocalDateTime& b);

    // 100-ns ticks since 0001-01-01 of a zone-less local time, and back.
    static int64_t ticksOf(const LocalDateTime& t);
    static LocalDateTime fromTicks(int64_t ticks);
    static constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31T23:59:59.9999999

    // Forgets the clock's anchor: the next now() starts from the wall clock again (tests,
    // after changing TZ or the wall clock's start).
    static void resetForTests();
};

}  // namespace slopes
