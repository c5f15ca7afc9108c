/*
 * Turns argv into a ParseResult: either checked options with run set, or an exit code and one
 * message. Parsing goes in two passes: CLI11 sorts the arguments into flags and raw strings, then
 * small parse and check helpers turn those strings into numbers and test paths. The helpers report
 * trouble by throwing BadValue, which parseCommandLine catches and turns into exit code 2. The
 * checks run in a set order, because some build on earlier results: the default preference file
 * comes from the final save folder, and a screenshot time is held against the --seconds value.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "app/bot.h"
#include "platform/engine/files.h"
#include "platform/engine/preferences.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// A flag's value failed its check: the message names the flag.
struct BadValue {
    std::string message;
};

// Does not return, so a helper can call it in the middle of a check and use the value afterwards
// as good. The throw ends at the catch in parseCommandLine, which copies the message out; calling
// it outside that try block would let BadValue escape.
[[noreturn]] void fail(const std::string& flag, const std::string& what) { throw BadValue{flag + ": " + what}; }

std::string inQuotes(const std::string& s) { return "'" + s + "'"; }

// The whole text must be a finite number. from_chars stops at the first character it cannot use,
// so "1.5s" leaves r.ptr short of the end and is refused. It also accepts "inf" and "nan", which
// is why isfinite is tested. Negative values pass; callers set their own range.
double parseSeconds(const std::string& flag, const std::string& text) {
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        fail(flag, "expected a number of seconds, got " + inQuotes(text));
    return v;
}

// A stop time: above 0, and at most MAX_STOP_SECONDS.
double parseStopSeconds(const std::string& flag, const std::string& text) {
    const double v = parseSeconds(flag, text);
    // The limit is spelled out in the message, so a change to MAX_STOP_SECONDS needs a change here
    // too.
    if (v <= 0 || v > MAX_STOP_SECONDS)
        fail(flag, "expected a time above 0 and at most 1000000 seconds, got " + inQuotes(text));
    return v;
}

// Both bounds are inclusive. "12.5" fails because parsing stops at the dot, and a number too large
// for 64 bits fails through r.ec rather than wrapping round.
int64_t parseWhole(const std::string& flag, const std::string& text, int64_t lo, int64_t hi) {
    int64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || v < lo || v > hi)
        fail(flag, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                       inQuotes(text));
    return v;
}

// Parsing into an unsigned type makes from_chars refuse a minus sign, so "-1" is an error and does
// not wrap to a huge seed.
uint64_t parseSeed(const std::string& text) {
    uint64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
        fail("--seed", "expected a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max()) +
                           ", got " + inQuotes(text));
    return v;
}

// Splits at the first 'x' and parses each side separately: "720x1280" has x at 3, giving 720 from
// the first three characters and 1280 from the rest. The outputs are written only once both sides
// pass, so a failure leaves the defaults alone.
void parseSize(const std::string& text, int& width, int& height) {
    constexpr int kMin = 100, kMax = 8192;
    const std::string expect = "expected WIDTHxHEIGHT, each from " + std::to_string(kMin) + " to " +
                               std::to_string(kMax) + ", got " + inQuotes(text);
    size_t x = text.find('x');
    if (x == std::string::npos) fail("--size", expect);
    int w = 0, h = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto rw = std::from_chars(begin, begin + x, w);
    // For "720x" this range is empty but still valid, since x is below the text's size; the
    // condition below then refuses it. In "720x1280x2" parsing stops at the second 'x', short of
    // the end.
    auto rh = std::from_chars(begin + x + 1, end, h);
    if (x == 0 || rw.ec != std::errc() || rw.ptr != begin + x || x + 1 == text.size() || rh.ec != std::errc() ||
        rh.ptr != end || w < kMin || w > kMax || h < kMin || h > kMax)
        fail("--size", expect);
    width = w;
    height = h;
}

// The error_code overloads keep a file system failure from throwing past the BadValue handler; a
// path that cannot be looked up is reported as missing. Opening the file is the real test of read
// permission, and the stream closes again on return.
void checkReadableFile(const std::string& flag, const std::string& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) fail(flag, "no such file " + inQuotes(path));
    if (!fs::is_regular_file(path, ec)) fail(flag, inQuotes(path) + " is not a file");
    std::ifstream in(path);
    if (!in) fail(flag, "cannot read " + inQuotes(path));
}

// The folder a new file would go into must exist.
void checkParentFolder(const std::string& flag, const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare name such as "out.json" has no parent part and goes into the current folder.
    if (parent.empty()) return;
    std::error_code ec;
    if (!fs::is_directory(parent, ec)) fail(flag, "no folder " + inQuotes(parent.string()) + " for " + inQuotes(path));
}

// A value written apart from its flag that starts with "--" is much more likely a
// forgotten value than a folder named "--summary": it must be written --flag=VALUE.
// Returns the first such misuse as a message, or empty.
std::string valueThatLooksLikeAFlag(const CLI::App& cli, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "--" ends the flags, so what follows is not examined.
        if (arg == "--") break;
        if (arg.size() < 3 || arg.substr(0, 2) != "--" || arg.find('=') != std::string_view::npos) continue;
        const CLI::Option* option = cli.get_option_no_throw(std::string(arg));
        // The least number of arguments the option takes: 1 for --seed, 2 for --screenshot with
        // its time and file. An unknown flag counts as 0 and is left for cli.parse to report.
        const int values = option ? option->get_items_expected_min() : 0;
        if (values <= 0) continue;  // a plain flag
        for (int k = 1; k <= values && i + k < argc; ++k) {
            const std::string_view value = argv[i + k];
            if (value.substr(0, 2) != "--") continue;
            return std::string(arg) + ": expected a value, got the flag " + inQuotes(std::string(value)) +
                   (values == 1 ? " (write " + std::string(arg) + "=" + std::string(value) + " if that is the value)"
                                : "");
        }
        // Steps over the values just checked, so they are not looked up as flags themselves.
        i += values;
    }
    return {};
}

}  // namespace

std::string defaultSaveDir() { return engine::SaveFolder::defaultRoot(); }
std::string defaultPrefsFile(const std::string& saveDir) { return engine::Preferences::defaultFileFor(saveDir); }

// Every early return leaves result.run false, so the caller must look at run before using the
// options, which may be half filled by then.
ParseResult parseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.options;

    CLI::App cli{"Slopes: ski down an endless slope, dodge trees, collect coins and buddies, outrun the yeti.",
                 "slopes"};
    // These values are taken as text and converted below, so that one strict set of parsers
    // decides what counts as a number and the error names the flag. Plain flags and paths are
    // bound straight to the options.
    std::string seed, dt, seconds, frames, runs, maxSeconds, clock, size, botSteering;
    std::vector<std::pair<std::string, std::string>> shots;

    cli.add_flag("--headless", o.headless, "Run without a window, GL or audio device");
    cli.add_option("--seed", seed, "Seed of the shared random source (a whole number, 0 or more)")->type_name("N");
    cli.add_option("--dt", dt, "Fixed frame step in seconds (default 1/60)")->type_name("S");
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after this much game time")->type_name("S");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after this many frames")->type_name("N");
    auto* runsOpt = cli.add_option("--runs", runs, "Stop after this many finished runs")->type_name("N");
    // Giving two of these makes cli.parse fail, so at most one of the three stop fields is set
    // further down. --max-seconds stays outside the group and can go with any of them.
    secondsOpt->excludes(framesOpt)->excludes(runsOpt);
    framesOpt->excludes(secondsOpt)->excludes(runsOpt);
    runsOpt->excludes(secondsOpt)->excludes(framesOpt);
    auto* maxSecondsOpt =
        cli.add_option("--max-seconds", maxSeconds,
                       "Stop after this much unscaled time, paused or not (headless default: 43200)")
            ->type_name("S");
    cli.add_option("--save-dir", o.saveDir, "The save folder")->type_name("DIR");
    cli.add_option("--prefs", o.prefsFile, "The preference store file")->type_name("FILE");
    cli.add_option("--services", o.servicesFile, "The ad and game-service settings file")->type_name("FILE");
    cli.add_option("--clock", clock, "Local wall clock at start")->type_name("YYYY-MM-DDTHH:MM:SS");
    auto* botFlag = cli.add_flag("--bot", o.bot, "Let the autopilot play");
    cli.add_option("--bot-steering", botSteering, "Steering the autopilot chooses: drag (default) or slider")
        ->type_name("MODE");
    // Only the game has runs for the autopilot to play or finish.
    cli.add_flag("--demo", o.demo, "Show the renderer's showcase slope instead of the game")
        ->excludes(botFlag)
        ->excludes(runsOpt);
    cli.add_option("--script", o.scriptPath, "Timed input, one action a line")->type_name("FILE");
    cli.add_option("--trace", o.tracePath, "Write a JSON Lines trace of the run")->type_name("FILE");
    cli.add_option("--record", o.recordPath, "Write a replay of the session, a script --script plays back")->type_name("FILE");
    cli.add_flag("--summary", o.summary, "Print the finished runs as JSON on exit");
    cli.add_option("--screenshot", shots, "After game time T (ut=T: unscaled time since launch), write the frame as PNG to FILE (repeatable)")
        ->type_name("T FILE");
    cli.add_option("--size", size, "Screen size in pixels (default 720x1280)")->type_name("WxH");
    cli.add_flag("--show-fps", o.showFrameRate,
                 "Developer: show the frame rate in the window title and trace it (frameRate) once a second");

    // Looks at the raw arguments before cli.parse can take a flag as a value. It also comes before
    // the help text: "--seed --help" is reported as a missing value with code 2.
    if (std::string misuse = valueThatLooksLikeAFlag(cli, argc, argv); !misuse.empty()) {
        result.exitCode = 2;
        result.message = misuse;
        return result;
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so this handler must stay first or asking for help
        // would end as an error with code 2.
        result.exitCode = 0;
        result.message = cli.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.message = e.what();
        return result;
    }

    try {
        if (cli.count("--seed"))
            o.seed = parseSeed(seed);
        if (cli.count("--dt")) {
            o.dtSeconds = parseSeconds("--dt", dt);
            // The message repeats MIN_DT_SECONDS and MAX_DT_SECONDS as text; keep them in step.
            if (o.dtSeconds < MIN_DT_SECONDS || o.dtSeconds > MAX_DT_SECONDS)
                fail("--dt", "expected a step from 0.0001 to 0.1 seconds, got " + inQuotes(dt));
            o.dtGiven = true;
        }
        if (cli.count("--seconds")) o.stopAfterGameSeconds = parseStopSeconds("--seconds", seconds);
        if (cli.count("--frames")) o.stopAfterFrames = parseWhole("--frames", frames, 1, MAX_STOP_FRAMES);
        if (cli.count("--runs")) o.stopAfterRuns = parseWhole("--runs", runs, 1, MAX_STOP_RUNS);
        if (maxSecondsOpt->count()) {
            o.stopAfterUnscaledSeconds = parseStopSeconds("--max-seconds", maxSeconds);
            o.maxSecondsGiven = true;
        } else if (o.headless) {
            // Without --max-seconds a windowed run gets no such limit, while a headless one gets
            // 43200 s. maxSecondsGiven stays false here, which keeps the default apart from a
            // limit the user asked for.
            o.stopAfterUnscaledSeconds = DEFAULT_HEADLESS_MAX_SECONDS;
        }
        if (cli.count("--bot-steering")) {
            if (botSteering != "drag" && botSteering != "slider")
                fail("--bot-steering", "expected drag or slider, got " + inQuotes(botSteering));
            // The mode is checked first, so a misspelt mode is reported even when --bot is missing
            // as well.
            if (!o.bot) fail("--bot-steering", "only steers the autopilot; add --bot");
            o.botSlider = botSteering == "slider";
            o.botSteeringGiven = true;
        }
        // Must be settled before --prefs, whose default is derived from the final saveDir. A
        // folder that does not exist yet is accepted; only an existing path of another kind is
        // refused.
        if (cli.count("--save-dir")) {
            if (o.saveDir.empty()) fail("--save-dir", "expected a folder");
            std::error_code ec;
            if (fs::exists(o.saveDir, ec) && !fs::is_directory(o.saveDir, ec))
                fail("--save-dir", inQuotes(o.saveDir) + " is not a folder");
        } else {
            o.saveDir = defaultSaveDir();
        }
        if (cli.count("--prefs")) {
            if (o.prefsFile.empty()) fail("--prefs", "expected a file");
            std::error_code ec;
            // An existing file must be readable, while a missing one passes as long as its folder
            // exists.
            if (fs::exists(o.prefsFile, ec))
                checkReadableFile("--prefs", o.prefsFile);
            else
                checkParentFolder("--prefs", o.prefsFile);
        } else {
            // Beside the save folder, so a run with its own --save-dir touches nothing else.
            o.prefsFile = defaultPrefsFile(o.saveDir);
        }
        // Unlike --prefs, a file named here must already exist. Without the flag servicesFile is
        // left empty.
        if (cli.count("--services")) checkReadableFile("--services", o.servicesFile);
        if (cli.count("--clock")) {
            o.clock = engine::WallClock::parse(clock);
            if (!o.clock) fail("--clock", "expected a real date and time as YYYY-MM-DDTHH:MM:SS, got " + inQuotes(clock));
        }
        if (o.bot && !botAvailable()) fail("--bot", "no autopilot is built into this version yet");
        if (cli.count("--script")) checkReadableFile("--script", o.scriptPath);
        if (cli.count("--trace")) {
            // "--trace=" gives an empty path, which would slip through the two checks below: it is
            // no folder, and it has no parent to look for.
            if (o.tracePath.empty()) fail("--trace", "expected a file");
            std::error_code ec;
            if (fs::is_directory(o.tracePath, ec)) fail("--trace", inQuotes(o.tracePath) + " is a folder");
            checkParentFolder("--trace", o.tracePath);
        }
        if (cli.count("--record")) {
            if (o.recordPath.empty()) fail("--record", "expected a file");
            std::error_code ec;
            if (fs::is_directory(o.recordPath, ec)) fail("--record", inQuotes(o.recordPath) + " is a folder");
            checkParentFolder("--record", o.recordPath);
            // Compares the files themselves, so "./a.txt" and "a.txt" count as the same. Opening
            // the recording for writing would empty the script before it could be played. With no
            // script, or a recording that does not exist yet, the result is false.
            if (fs::equivalent(o.recordPath, o.scriptPath, ec))
                fail("--record", "would overwrite the --script it plays");
        }
        for (const auto& [when, path] : shots) {
            // True when the text starts with "ut=": "ut=12.5" becomes 12.5 on the unscaled clock,
            // and a plain "12.5" is game time.
            const bool unscaled = when.rfind("ut=", 0) == 0;
            Screenshot s{parseSeconds("--screenshot", unscaled ? when.substr(3) : when), path, unscaled};
            // Zero is allowed here, unlike for the stop times.
            if (s.atGameSeconds < 0 || s.atGameSeconds > MAX_STOP_SECONDS)
                fail("--screenshot", "expected a game time from 0 to 1000000, got " + inQuotes(when));
            if (path.empty()) fail("--screenshot", "expected a file after the time");
            checkParentFolder("--screenshot", path);
            // Only shots on the game clock can be compared with --seconds: with --seconds 10 a
            // shot at 12 is refused, but one at ut=12 passes, because unscaled time may run on
            // past game time.
            if (!unscaled && o.stopAfterGameSeconds && s.atGameSeconds > *o.stopAfterGameSeconds)
                fail("--screenshot", "time " + when + " is after the end of the run (--seconds " + seconds + ")");
            o.screenshots.push_back(std::move(s));
        }
        if (!o.screenshots.empty() && o.headless)
            fail("--screenshot", "needs a display (drop --headless; use SDL_VIDEODRIVER=offscreen for no window)");
        if (cli.count("--size")) parseSize(size, o.width, o.height);
    } catch (const BadValue& bad) {
        result.exitCode = 2;
        result.message = bad.message;
        return result;
    }

    // Reached only when both passes succeeded.
    result.run = true;
    return result;
}

}  // namespace app
