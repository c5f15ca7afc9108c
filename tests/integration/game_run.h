// Whole-game runs: launch the headless game with a script on a scratch device (a save
// folder and a preference file that persist between launches) and read back the trace.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace integ {

using Json = nlohmann::json;

// The headless driver's default fixed step; timers fire on frame boundaries.
constexpr double kFrame = 1.0 / 60.0;
// The main menu takes presses once the splash is gone (3.0 s after launch).
constexpr double kMenuReady = 4.0;

// Timed input, one action a line, in unscaled seconds since launch.
class Script {
public:
    Script& at(double seconds, std::string_view action);
    // From the main menu into a run: play, and pick drag steering if the game asks.
    Script& playFromMenu(double seconds);
    // The lines of another script after these (its times must not be earlier).
    Script& append(const Script& more) {
        text_ += more.text_;
        return *this;
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The JSON Lines trace of one launch.
class Trace {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    Trace() = default;
    explicit Trace(std::string_view jsonLines);

    size_t size() const { return events_.size(); }
    const Json& operator[](size_t i) const { return events_[i]; }

    // The first event at or after `from` whose "event" is `kind` and, when `name` is not
    // empty, whose "state" (enter, exit) or "name" (flow, script) is `name`; npos if none.
    size_t find(std::string_view kind, std::string_view name = {}, size_t from = 0) const;
    // The first such event at or after unscaled time `fromUt`.
    size_t findAfter(double fromUt, std::string_view kind, std::string_view name = {}) const;
    std::vector<size_t> findAll(std::string_view kind, std::string_view name = {}) const;
    size_t count(std::string_view kind, std::string_view name = {}, size_t from = 0, size_t to = npos) const;

    double ut(size_t i) const;  // unscaled seconds since launch
    double t(size_t i) const;   // game time

    // The leaf states entered at or after `from`, in order (groups left out).
    std::vector<std::string> leafStatesEntered(size_t from = 0) const;

    // The lines between two events without the per-frame noise (pieces, coins), to
    // print when an expectation fails.
    std::string excerpt(size_t from = 0, size_t to = npos) const;

private:
    std::vector<Json> events_;
    std::vector<std::string> lines_;
};

struct Launch {
    int exitCode = -1;  // -1: killed by a signal
    std::string err;
    std::string traceText;
    Trace trace;

    // The first lines of stderr and a sanitizer's summary line, for failure messages.
    std::string errHead() const;
};

// One player's device: everything a launch keeps lives in a scratch folder removed
// when the device goes away.
class Device {
public:
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    std::filesystem::path saveDir() const { return root_ / "saves"; }
    std::filesystem::path prefsFile() const { return root_ / "prefs.json"; }
    const std::filesystem::path& root() const { return root_; }

    // Runs `slopes --headless` for `seconds` of game time with the script; `extraArgs` go
    // on the command line after the rest (a `seconds` of 0 leaves --seconds out).
    Launch launch(const Script& script, double seconds, uint64_t seed = 3,
                  const std::vector<std::string>& extraArgs = {}) const;

    // An offscreen window instead (SDL_VIDEODRIVER=offscreen), with screenshots.
    struct Window {
        bool offscreen = false;
        std::string dt = "0.05";
        std::string size = "270x480";
        struct Shot {
            double atGameSeconds;
            std::filesystem::path file;
        };
        std::vector<Shot> shots;
    };
    Launch launch(const Script& script, double seconds, uint64_t seed, const Window& window,
                  const std::vector<std::string>& extraArgs = {}) const;

    // A launch still running after this many real seconds is killed and fails the test.
    // Long bot sessions raise it: on a loaded machine they can take minutes.
    void setTimeLimit(int seconds) { timeLimitSeconds_ = seconds; }

    // Names of the files directly in the save folder, sorted.
    std::vector<std::string> saveFiles() const;
    // The "StartCount" record, or -1 when it cannot be read.
    int startCount() const;

private:
    std::filesystem::path root_;
    mutable int launches_ = 0;
    int timeLimitSeconds_ = 120;
};

std::string readFile(const std::filesystem::path& path);

}  // namespace integ
