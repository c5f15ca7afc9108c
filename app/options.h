// The command line, parsed and checked before anything starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/clock.h"

namespace app {

struct Screenshot {
    double atGameSeconds = 0;
    std::string path;
    // Given as "ut=T": T is unscaled seconds since launch, the clock scripts use, which
    // runs on while the game is paused (so a pause screen can be shot).
    bool unscaled = false;
};

struct Options {
    bool headless = false;
    std::optional<uint64_t> seed;  // none: a fresh seed per launch
    double dtSeconds = 1.0 / 60.0;
    bool dtGiven = false;          // a window then steps by --dt too, not by the real clock
    // Stop conditions; at most one.
    std::optional<double> stopAfterGameSeconds;
    std::optional<int64_t> stopAfterFrames;
    std::optional<int64_t> stopAfterRuns;
    // Unscaled seconds after which the run stops whatever else happens (a paused game
    // still counts). Headless runs get a default, so they always end.
    std::optional<double> stopAfterUnscaledSeconds;
    bool maxSecondsGiven = false;
    std::string saveDir;    // the default folder unless given
    std::string prefsFile;  // beside the save folder unless given
    std::string servicesFile;  // the ad and game-service settings; beside the preferences unless given
    std::optional<engine::LocalDateTime> clock;
    bool bot = false;
    // --bot-steering: the mode the autopilot picks (and switches to in the options).
    bool botSlider = false;
    bool botSteeringGiven = false;
    bool demo = false;  // the renderer's showcase instead of the game
    std::string scriptPath;
    std::string tracePath;
    std::string recordPath;  // --record: the replay written
    bool summary = false;
    std::vector<Screenshot> screenshots;
    int width = 720;
    int height = 1280;
    // Developer: the frame rate over each real second, in the window's title and the trace.
    bool showFrameRate = false;
};

// Limits of the stop values and the step: beyond them a run would take longer than anyone
// waits, or a step rounds to nothing and the run never ends.
inline constexpr double MIN_DT_SECONDS = 1e-4;
inline constexpr double MAX_DT_SECONDS = 0.1;
inline constexpr double MAX_STOP_SECONDS = 1e6;
inline constexpr int64_t MAX_STOP_FRAMES = 100'000'000;
inline constexpr int64_t MAX_STOP_RUNS = 1'000'000;
// Twelve hours of unscaled time: a couple of hundred bot runs fit, and a stuck run (paused,
// a script waiting forever) still ends without a long wait at the default step.
inline constexpr double DEFAULT_HEADLESS_MAX_SECONDS = 12 * 3600;

// Exit codes besides 0 (a normal end), 1 (an internal error) and 2 (bad arguments or a
// bad script): a script line failed when it ran (a press nobody answered or that did
// nothing); a headless run was stopped by the unscaled-time guard before the asked
// --seconds, --frames or --runs.
inline constexpr int EXIT_SCRIPT_LINE_FAILED = 3;
inline constexpr int EXIT_STOPPED_SHORT = 4;

struct ParseResult {
    // Run: go ahead with `options`. Otherwise exit with `exitCode` after printing
    // `message` (help text on stdout for code 0, a one-line error on stderr for code 2).
    bool run = false;
    int exitCode = 0;
    std::string message;
    Options options;
};

ParseResult parseCommandLine(int argc, const char* const* argv);

// The save folder and preference file used when the flags do not name them.
std::string defaultSaveDir();
std::string defaultPrefsFile(const std::string& saveDir);

}  // namespace app
