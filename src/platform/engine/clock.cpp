/*
 * Turns a start date and the engine's unscaled time into the current local date, with the calendar
 * arithmetic done by hand on whole seconds since 0001-01-01. setStart stores a pair taken
 * together, the start in seconds and the unscaled time at that moment; now and nowTicks add the
 * time elapsed since. If no start was set, the first of those two calls takes the system's local
 * time.
 */
#include "platform/engine/clock.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/engine/world.h"

namespace engine {

namespace {

bool started = false;
int64_t startSeconds = 0;  // since 0001-01-01
// Unscaled engine time at which the start value was taken.
double startUnscaled = 0;

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days from 0001-01-01 (proleptic Gregorian).
int64_t daysFromCivil(int y, int m, int d) {
    // Shift the year so it starts in March; then leap days fall at the end.
    int64_t yy = m <= 2 ? y - 1 : y;
    // Rounds down for years before 0, where plain division would round toward 0: -1 gives era -1,
    // not 0.
    int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
    int64_t yoe = yy - era * 400;
    int64_t mp = (m + 9) % 12;
    // Adds the days before month mp, counted from March as 0: April gives 155 / 5 = 31, May 308 /
    // 5 = 61. For 0001-01-01, mp is 10 and doy 306, so the function returns 0.
    int64_t doy = (153 * mp + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    int64_t fromEpoch0000Mar1 = era * 146097 + doe;
    // 0001-01-01 is 306 days after 0000-03-01.
    return fromEpoch0000Mar1 - 306;
}

void civilFromDays(int64_t days, int& y, int& m, int& d) {
    int64_t z = days + 306;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing, or the last day of an era, 146096, would give year
    // 400 instead of 399.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they get 1 back.
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

bool parseDigits(std::string_view s, size_t at, size_t count, int& out) {
    if (at + count > s.size()) return false;
    int v = 0;
    for (size_t i = at; i < at + count; ++i) {
        char c = s[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

double unscaledNow() { return World::get().time().unscaledTime; }

// A fresh world (tests, restarts) starts its unscaled time at 0 again; never run backwards.
double elapsedSinceStart() {
    double e = unscaledNow() - startUnscaled;
    return e > 0 ? e : 0;
}

}  // namespace

int WallClock::daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

int64_t WallClock::toSeconds(const LocalDateTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalDateTime WallClock::fromSeconds(int64_t seconds) {
    // Rounds down so rest stays in 0..86399: -1 gives day -1 and rest 86399, which is 23:59:59.
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rest = seconds - days * 86400;
    LocalDateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

int WallClock::dayOfWeek(const LocalDateTime& t) {
    // 0001-01-01 was a Monday.
    int64_t days = daysFromCivil(t.year, t.month, t.day);
    // The + 1 makes day 0 a Monday, and the second % 7 keeps dates before it from giving a
    // negative weekday.
    return static_cast<int>(((days + 1) % 7 + 7) % 7);
}

void WallClock::setStart(const LocalDateTime& start) {
    started = true;
    startSeconds = toSeconds(start);
    startUnscaled = unscaledNow();
}

void WallClock::startFromSystem() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_sec can be 60 in a leap second, which this clock has no place for.
    setStart(LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                           local.tm_sec > 59 ? 59 : local.tm_sec});
}

LocalDateTime WallClock::now() {
    if (!started) startFromSystem();
    double elapsed = elapsedSinceStart();
    return fromSeconds(startSeconds + static_cast<int64_t>(std::floor(elapsed)));
}

int64_t WallClock::nowTicks() {
    if (!started) startFromSystem();
    double elapsed = elapsedSinceStart();
    // Floors after scaling, so 1.5 s adds 15,000,000 ticks where now would add only 1 s.
    return startSeconds * kTicksPerSecond + static_cast<int64_t>(std::floor(elapsed * kTicksPerSecond));
}

std::optional<LocalDateTime> WallClock::parse(std::string_view s) {
    // YYYY-MM-DDTHH:MM:SS
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    LocalDateTime t;
    if (!parseDigits(s, 0, 4, t.year) || !parseDigits(s, 5, 2, t.month) || !parseDigits(s, 8, 2, t.day) ||
        !parseDigits(s, 11, 2, t.hour) || !parseDigits(s, 14, 2, t.minute) || !parseDigits(s, 17, 2, t.second))
        return std::nullopt;
    // parseDigits accepts no sign, so the time needs only upper limits. The month is tested before
    // daysInMonth uses it; 2023-02-29 fails, 2024-02-29 passes.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) ||
        t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

std::string WallClock::format(const LocalDateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

}  // namespace engine
