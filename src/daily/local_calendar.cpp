/*
 * Holds a local clock that reads the wall clock once, fixes that reading as an instant in UTC
 * seconds, and afterwards adds only elapsed ticks to it. Each reading is converted back through
 * the C library. Day and tick arithmetic stays on zone-less values, while secondsBetween goes
 * through the zone.
 */
#include "daily/local_calendar.h"

#include <ctime>
#include <optional>

namespace slopes {

namespace {

struct Anchor {
    engine::LocalDateTime local;
    int64_t wallTicks = 0;
    int64_t instant = 0;  // seconds since 1970 UTC
};
std::optional<Anchor> anchor;

int64_t instantOf(const engine::LocalDateTime& t) {
    std::tm x{};
    x.tm_year = t.year - 1900;
    x.tm_mon = t.month - 1;
    x.tm_mday = t.day;
    x.tm_hour = t.hour;
    x.tm_min = t.minute;
    x.tm_sec = t.second;
    // With -1 mktime works out itself whether summer time applies; a fixed 0 would put summer
    // times an hour off.
    x.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&x));
}

engine::LocalDateTime localOf(int64_t instant) {
    const std::time_t tt = static_cast<std::time_t>(instant);
    std::tm x{};
    localtime_r(&tt, &x);
    return {x.tm_year + 1900, x.tm_mon + 1, x.tm_mday, x.tm_hour, x.tm_min, x.tm_sec};
}

}  // namespace

engine::LocalDateTime LocalCalendar::now() {
    if (!anchor) {
        // localtime_r need not read TZ itself, so the rules are loaded before the first
        // conversion.
        tzset();
        Anchor a;
        a.local = engine::WallClock::now();
        a.wallTicks = engine::WallClock::nowTicks();
        a.instant = instantOf(a.local);
        anchor = a;
    }
    // The wall clock itself knows no zone: take only its elapsed time from it.
    const int64_t elapsed = (engine::WallClock::nowTicks() - anchor->wallTicks) / engine::WallClock::kTicksPerSecond;
    // With the header's CET rules, an anchor at 01:59:50 on the March change day plus 20 s reads
    // 03:00:10.
    return localOf(anchor->instant + elapsed);
}

engine::LocalDateTime LocalCalendar::startOfDay(const LocalDateTime& t) { return {t.year, t.month, t.day, 0, 0, 0}; }

engine::LocalDateTime LocalCalendar::addDays(const LocalDateTime& t, int days) {
    // Widened before multiplying, since an int product would overflow past 24855 days.
    return engine::WallClock::fromSeconds(engine::WallClock::toSeconds(t) + int64_t{days} * 86400);
}

int64_t LocalCalendar::secondsBetween(const LocalDateTime& a, const LocalDateTime& b) {
    return instantOf(b) - instantOf(a);
}

int64_t LocalCalendar::ticksOf(const LocalDateTime& t) {
    return engine::WallClock::toSeconds(t) * engine::WallClock::kTicksPerSecond;
}

engine::LocalDateTime LocalCalendar::fromTicks(int64_t ticks) {
    return engine::WallClock::fromSeconds(ticks / engine::WallClock::kTicksPerSecond);
}

void LocalCalendar::resetForTests() { anchor.reset(); }

}  // namespace slopes
