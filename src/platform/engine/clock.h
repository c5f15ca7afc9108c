// The local wall clock as the game sees it: a start value (the real local time, or
// --clock) that then advances with the engine's unscaled time, so a headless run with a
// fixed clock sees the same dates every time.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local (zone-less) calendar date and time of day.
struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;
    int second = 0;
    friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

class WallClock {
public:
    // The current local date and time.
    static LocalDateTime now();
    // The same in 100-nanosecond ticks since 0001-01-01T00:00:00, sub-second part included.
    static int64_t nowTicks();

    // Fixes the clock at launch; `now()` returns this plus the unscaled time since.
    static void setStart(const LocalDateTime& start);
    // Starts from the real local time (the default when nothing was set).
    static void startFromSystem();

    // Strict "YYYY-MM-DDTHH:MM:SS" with a real calendar date (years 1..9999).
    static std::optional<LocalDateTime> parse(std::string_view text);
    static std::string format(const LocalDateTime& t);

    // Whole seconds since 0001-01-01T00:00:00 and back.
    static int64_t toSeconds(const LocalDateTime& t);
    static LocalDateTime fromSeconds(int64_t seconds);
    static int daysInMonth(int year, int month);
    // 0 = Sunday .. 6 = Saturday.
    static int dayOfWeek(const LocalDateTime& t);

    static constexpr int64_t kTicksPerSecond = 10'000'000;
};

}  // namespace engine
