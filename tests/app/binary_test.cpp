// The slopes executable end to end: exit codes, messages, trace and summary output.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/bot.h"
#include "app/display.h"
#include "persistence/named_containers.h"
#include "platform/engine/files.h"
#include "run_binary.h"

using apptest::readFile;
using apptest::runSlopes;
using apptest::TempDir;

namespace {

// Counts newline characters, so a last line without one is not counted: "a\n" gives 1 and "a"
// gives 0. A test that expects 1 therefore also requires the message to be terminated.
int lineCount(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// Parses one JSON value per line. A line that does not parse, a blank one included, marks the test
// failed but is left out of the result, so the caller can still check the others.
std::vector<nlohmann::json> parseJsonLines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        try {
            out.push_back(nlohmann::json::parse(l));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not JSON: " << l << " (" << e.what() << ")";
        }
    }
    return out;
}

}  // namespace

// Runs the executable once per case and requires the same shape of refusal each time: exit code 2,
// a single line on stderr that contains the expected word, and an empty stdout.
TEST(SlopesBinary, BadArgumentsExit2WithOneLineNamingTheFlag) {
    TempDir dir;
    const std::string aFile = dir.write("file.txt", "x");
    const std::string aDir = dir.path().string();
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // A vector, because one more case is appended below in some builds. Values sit just past a
    // limit where there is one: 18446744073709551616 is 2^64, one more than an unsigned 64-bit
    // seed can hold, and 2023-02-29 does not exist because 2023 was no leap year. Where two end
    // conditions are given together, the message must contain at least the first.
    std::vector<Case> cases = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--headless", "stray"}, "stray"},
        {{"--seed"}, "--seed"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--seed", "1", "--seed", "2"}, "--seed"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "0.5"}, "--dt"},
        {{"--dt", "1/60"}, "--dt"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--runs", "-3"}, "--runs"},
        {{"--seconds", "1", "--frames", "2"}, "--seconds"},
        {{"--frames", "1", "--runs", "2"}, "--frames"},
        {{"--runs", "1", "--seconds", "2"}, "--runs"},
        {{"--clock", "2023-02-29T10:00:00"}, "--clock"},
        {{"--clock", "2024-01-01 10:00:00"}, "--clock"},
        {{"--size", "99x500"}, "--size"},
        {{"--size", "800x9000"}, "--size"},
        {{"--size", "800"}, "--size"},
        {{"--size", "x800"}, "--size"},
        {{"--size", "800x800x2"}, "--size"},
        {{"--script", dir.file("missing.txt")}, "--script"},
        {{"--script", aDir}, "--script"},
        {{"--trace", dir.file("no/folder/t.jsonl")}, "--trace"},
        {{"--trace", aDir}, "--trace"},
        {{"--save-dir", aFile}, "--save-dir"},
        {{"--prefs", aDir}, "--prefs"},
        {{"--prefs", dir.file("no/folder/prefs")}, "--prefs"},
        {{"--screenshot", "1"}, "--screenshot"},
        {{"--screenshot", "-1", dir.file("a.png")}, "--screenshot"},
        {{"--screenshot", "soon", dir.file("a.png")}, "--screenshot"},
        {{"--screenshot", "1", dir.file("no/folder/a.png")}, "--screenshot"},
        {{"--seconds", "2", "--screenshot", "3", dir.file("a.png")}, "--screenshot"},
        {{"--headless", "--screenshot", "1", dir.file("a.png")}, "--screenshot"},
        // Asking for a window that cannot open here (no display in the environment).
        {{"--screenshot", "1", dir.file("a.png")}, "--screenshot"},
        // No player, no autopilot, no script: the runs would never finish.
        {{"--headless", "--runs", "1"}, "--runs"},
        // The showcase has no runs to play or finish.
        {{"--demo", "--bot"}, "--demo"},
        {{"--demo", "--runs", "1"}, "--demo"},
        // Steps that round to nothing and stops no one waits for would never end.
        {{"--dt", "1e-300"}, "--dt"},
        {{"--dt", "1e-9", "--seconds", "1"}, "--dt"},
        {{"--seconds", "1e308"}, "--seconds"},
        {{"--frames", "1000000000000"}, "--frames"},
        {{"--runs", "1000000000"}, "--runs"},
        {{"--max-seconds", "0"}, "--max-seconds"},
        {{"--max-seconds", "1e308"}, "--max-seconds"},
        {{"--screenshot", "1e308", dir.file("a.png")}, "--screenshot"},
        // A forgotten value must not swallow the next flag.
        {{"--save-dir", "--summary"}, "--save-dir"},
        {{"--trace", "--headless", "--frames", "1"}, "--trace"},
        {{"--screenshot", "1", "--summary"}, "--screenshot"},
        {{"--bot-steering", "slider", "--headless", "--frames", "1"}, "--bot-steering"},
        {{"--bot", "--bot-steering", "sideways"}, "--bot-steering"},
    };
    // Without an autopilot in the build, --bot is itself a bad argument. With one, the same
    // command line is valid and would run, so the case cannot stand in the fixed list.
    if (!app::botAvailable()) cases.push_back({{"--headless", "--bot", "--frames", "1"}, "--bot"});
    for (const Case& c : cases) {
        // The arguments joined by spaces, so a failure shows which command line caused it.
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        apptest::RunResult r = runSlopes(c.args, dir);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// Each script has a fault that must be found while the script is read, before the run starts. The
// expected message is matched as a part of stderr, so the text around it may change freely.
TEST(SlopesBinary, BadScriptLinesExit2WithTheLineNumber) {
    TempDir dir;
    struct Case {
        std::string script;
        std::string message;
    };
    // Two million letters as one action name. The message must give the size instead of the whole
    // word, which the limit of 300 characters below makes sure of.
    const std::string longWord(2'000'000, 'w');
    const Case cases[] = {
        {"0 jump\n", "line 1: unknown action 'jump'"},
        {"0 event Jump\n", "line 1: no flow event named 'Jump'"},
        {"0 press PlayButton\n1 event play\n", "line 2: no flow event named 'play'"},
        // A byte-order mark is no part of the first time.
        {"\xEF\xBB\xBF" "0 jump\n", "line 1: unknown action 'jump'"},
        // Bytes a terminal would act on are shown escaped; text in UTF-8 stays as it is.
        {std::string("0 ju\0mp\n", 8), "line 1: unknown action 'ju\\x00mp'"},
        {"0 ju\rmp\n", "line 1: unknown action 'ju\\x0dmp'"},
        {"0 h\xC3\xBCpf \xFF\n", "line 1: unknown action 'h\xC3\xBCpf'"},
        {"0 tap 0.5 \xFF\n", "line 1: Y '\\xff' is not a number"},
        {"0 " + longWord + "\n", "(2000000 bytes)' (expected press"},
        {"# fine\n0 tap 0.5 0.5\n1 tap 0.5\n", "line 3: 'tap' takes 2 arguments"},
        {"0 press\n", "line 1: 'press' takes 1 argument"},
        {"abc quit\n", "line 1: time 'abc' is not a number"},
        {"-0.5 quit\n", "line 1: time -0.5 is negative"},
        {"1 tap 1.01 0\n", "line 1: X 1.01 is outside 0..1"},
        {"\n\n1 down 0 2\n", "line 3: Y 2 is outside 0..1"},
        {"2 back\n1 back\n", "line 2: time 1 is before the time of the line above"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string script = dir.write("script.txt", c.script);
        // The same path serves every case. It must stay absent throughout, so a trace left by one
        // case would also fail those after it.
        std::string trace = dir.file("t.jsonl");
        apptest::RunResult r = runSlopes({"--headless", "--frames", "5", "--script", script, "--trace", trace}, dir);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_LT(r.err.size(), 300u);
        // The char overload of find is used here, which looks for the NUL byte itself. Raw control
        // bytes must have been replaced by their escaped form before they got to stderr.
        EXPECT_EQ(r.err.find('\0'), std::string::npos);
        EXPECT_EQ(r.err.find('\r'), std::string::npos);
        // The run did not start: no trace was even opened.
        EXPECT_FALSE(std::filesystem::exists(trace));
    }
}

// Plays the same scripted session twice and compares the traces byte for byte, then checks one of
// them in detail: fields, frame order, first and last event, and the error of the failing script
// line.
TEST(SlopesBinary, HeadlessRunWritesValidTraceAndTheSameBytesEveryTime) {
    TempDir dir;
    // The second line names a widget that does not exist. It fails without ending the run, which
    // goes on past the "back" at 2 s to the end of its 5 seconds.
    std::string script = dir.write("script.txt",
                                   "0.5 tap 0.5 0.5\n"
                                   "1 press NoSuchWidget\n"
                                   "2 back\n");
    const std::string first = dir.file("t1.jsonl"), second = dir.file("t2.jsonl");
    // Seed, clock, script and length are the same for both runs, while the trace and save paths
    // differ. The comparison below therefore also requires that neither path finds its way into
    // the trace.
    for (const std::string& trace : {first, second}) {
        // Each run starts from empty saves, as a first launch does.
        apptest::RunResult r = runSlopes({"--headless", "--seed", "3", "--seconds", "5", "--script", script, "--trace",
                                          trace, "--save-dir", trace + ".saves", "--clock", "2025-03-01T12:00:00"},
                                         dir);
        // The press of a widget that does not exist fails its line.
        ASSERT_EQ(r.exitCode, 3) << r.err;
    }
    const std::string text = readFile(first);
    EXPECT_EQ(text, readFile(second));

    std::vector<nlohmann::json> events = parseJsonLines(text);
    // Fatal, since front() and back() are used below and need a list that is not empty.
    ASSERT_GE(events.size(), 2u);
    // Frames may repeat, as several events can fall in one frame, but they must not go backwards.
    int64_t lastFrame = 0;
    for (const nlohmann::json& e : events) {
        ASSERT_TRUE(e.is_object());
        ASSERT_TRUE(e.contains("frame") && e["frame"].is_number_integer()) << e;
        ASSERT_TRUE(e.contains("t") && e["t"].is_number()) << e;
        ASSERT_TRUE(e.contains("ut") && e["ut"].is_number()) << e;
        ASSERT_TRUE(e.contains("event") && e["event"].is_string()) << e;
        EXPECT_GE(e["frame"].get<int64_t>(), lastFrame) << e;
        lastFrame = e["frame"].get<int64_t>();
    }
    EXPECT_EQ(events.front()["event"], "launch");
    EXPECT_EQ(events.front()["seed"], 3);
    EXPECT_EQ(events.back()["event"], "quit");
    EXPECT_EQ(events.back()["reason"], "seconds");
    // No --dt was given, so this fixes the default step as well: 5 s in 300 frames is 1/60 s a
    // frame.
    EXPECT_EQ(events.back()["frame"], 300);
    // The tolerance of 0.001 s is far below one step of about 0.0167 s, so ending a frame early or
    // late would still be noticed.
    EXPECT_NEAR(events.back()["t"].get<double>(), 5.0, 1e-3);
    // The order of the conditions matters: "name" and "line" are looked up only in scriptError
    // events, because reading an absent key of a const json object is not allowed.
    bool sawScriptError = std::any_of(events.begin(), events.end(), [](const nlohmann::json& e) {
        return e["event"] == "scriptError" && e["name"] == "NoSuchWidget" && e["line"] == 2;
    });
    EXPECT_TRUE(sawScriptError) << text;
}

// Ends a run in three ways and checks that the last trace event gives both the reason and the
// exact frame.
TEST(SlopesBinary, StopConditionsAndScriptQuit) {
    TempDir dir;
    const std::string quitScript = dir.write("quit.txt", "0.25 quit\n");
    struct Case {
        std::vector<std::string> args;
        const char* reason;
        int64_t frames;
    };
    // The frame is the stop time divided by the step: 1 / 0.1 = 10 for --seconds, and 0.25 / 0.05
    // = 5 for the script's quit. With --frames it is the number asked for.
    const Case cases[] = {
        {{"--frames", "7"}, "frames", 7},
        {{"--seconds", "1", "--dt", "0.1"}, "seconds", 10},
        {{"--script", quitScript, "--dt", "0.05"}, "quit", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::vector<std::string> args = {"--headless", "--trace", dir.file("t.jsonl")};
        // Each case adds its own arguments to the common ones. The trace path is shared between
        // cases, and just its last event is looked at.
        args.insert(args.end(), c.args.begin(), c.args.end());
        apptest::RunResult r = runSlopes(args, dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::vector<nlohmann::json> events = parseJsonLines(readFile(dir.file("t.jsonl")));
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back()["reason"], c.reason);
        EXPECT_EQ(events.back()["frame"], c.frames);
    }
}

TEST(SlopesBinary, ScriptsWithAByteOrderMarkRun) {
    TempDir dir;
    // The mark is kept apart from "0.25" because the zero would otherwise be taken as part of the
    // hex escape.
    const std::string script = dir.write("bom.txt", "\xEF\xBB\xBF" "0.25 quit\n");
    // No --seconds or --frames is given, so the script's quit is the one end asked for. The run
    // ending with that reason shows that the first line was read in spite of the mark.
    apptest::RunResult r = runSlopes({"--headless", "--dt", "0.05", "--script", script, "--trace", dir.file("t.jsonl")}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(parseJsonLines(readFile(dir.file("t.jsonl"))).back()["reason"], "quit");
}

TEST(SlopesBinary, APressUnderADialogSaysWhatCoversIt) {
    TempDir dir;
    // Back on the main menu opens the exit prompt over the play button.
    const std::string script = dir.write("s.txt", "4 back\n4.5 press PlayButton\n");
    // A fresh save folder keeps the start the same each time, so the menu is up when the script
    // goes back at 4 s. The press follows half a second later, once the prompt is there.
    apptest::RunResult r = runSlopes({"--headless", "--seconds", "5", "--script", script, "--trace",
                                      dir.file("t.jsonl"), "--save-dir", dir.file("saves")},
                                     dir);
    ASSERT_EQ(r.exitCode, 3) << r.err;
    std::vector<nlohmann::json> errors;
    for (const nlohmann::json& e : parseJsonLines(readFile(dir.file("t.jsonl"))))
        if (e["event"] == "scriptError") errors.push_back(e);
    // Exactly one error: the "back" in the first line must have worked, or the press would not be
    // covered at all.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["line"], 2);
    // The two checks belong together. A widget that exists but lies under a dialog must be told
    // apart from one that does not exist, since the script's author would correct each in a
    // different way.
    EXPECT_NE(errors[0]["message"].get<std::string>().find("covered by"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0]["message"].get<std::string>().find("no widget"), std::string::npos) << errors[0];
}

TEST(SlopesBinary, APausedRunEndsAtTheUnscaledLimit) {
    TempDir dir;
    // Into a run, then pause it and never resume: game time stops, --seconds never comes.
    const std::string script = dir.write("pause.txt", "4 press PlayButton\n5 press DragButton\n10 back\n");
    // Both limits are given: 30 s of game time, which the pause puts out of reach, and 20 s of
    // unscaled time, which runs on through it.
    apptest::RunResult r = runSlopes({"--headless", "--seconds", "30", "--max-seconds", "20", "--script", script,
                                      "--trace", dir.file("t.jsonl"), "--save-dir", dir.file("saves")},
                                     dir);
    // Stopped short of the asked --seconds.
    ASSERT_EQ(r.exitCode, 4) << r.err;
    std::vector<nlohmann::json> events = parseJsonLines(readFile(dir.file("t.jsonl")));
    ASSERT_FALSE(events.empty());
    // Makes sure the pause really happened. Without it, a script that never got into a run could
    // reach the unscaled limit just as well.
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const nlohmann::json& e) { return e["event"] == "enter" && e["state"] == "PauseGameState"; }));
    EXPECT_EQ(events.back()["reason"], "maxSeconds");
    // "ut" is unscaled time. The margin of 0.02 s is a little more than one default step of 1/60
    // s, so the run may end one frame to either side of the limit.
    EXPECT_NEAR(events.back()["ut"].get<double>(), 20.0, 0.02);
    // "t" is game time. It stands still from the pause at about 10 s, so it must be well short of
    // the 20 s on the other clock.
    EXPECT_LT(events.back()["t"].get<double>(), 11.0);
    // The asked end was not reached, and the run says so.
    EXPECT_NE(r.err.find("--max-seconds"), std::string::npos) << r.err;
}

// Starts the game on a save folder with two obstacles, a record with unreadable contents and a
// directory sitting at a temporary file's path, and expects both records to be saved regardless. A
// second launch then gets a folder that cannot be created.
TEST(SlopesBinary, DamagedOrBlockedRecordsAreKeptAsideAndSavedAgain) {
    TempDir dir;
    const std::string saves = dir.file("saves");
    // The directory has a child so that it is not empty: a plain remove of a single entry would
    // fail on it, and it has to be gone by the end of the run.
    std::filesystem::create_directories(saves + "/.selectedCharacter.tmp/inside");
    // The length of 11 covers the ten characters written plus the literal's closing NUL. Among
    // them are an escape sequence that clears a terminal, a NUL and a carriage return, bytes that
    // would do harm if a warning repeated them.
    const std::string damaged("junk\x1b[2J\0\r", 11);
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the game is launched.
    std::ofstream(saves + "/StartCount", std::ios::binary) << damaged;
    const std::string trace = dir.file("t.jsonl");
    apptest::RunResult r = runSlopes({"--headless", "--frames", "30", "--save-dir", saves, "--trace", trace}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The damaged bytes outlive the launch that found them, and the warning shows none of them.
    EXPECT_EQ(readFile(saves + "/StartCount.bad"), damaged);
    EXPECT_NE(r.err.find("StartCount.bad"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos) << r.err;
    // Counts the save events for the two records prepared above. Saves under other keys may appear
    // in the trace and are ignored.
    int saved = 0;
    for (const nlohmann::json& e : parseJsonLines(readFile(trace)))
        if (e["event"] == "save" && (e["key"] == "StartCount" || e["key"] == "selectedCharacter")) ++saved;
    EXPECT_EQ(saved, 2) << "both records were written again";
    EXPECT_FALSE(std::filesystem::exists(saves + "/.selectedCharacter.tmp"));

    // A folder that can never be made: one warning at start, and the run goes on.
    const std::string plain = dir.write("plain", "x");
    // "plain" is a regular file, so no directory can be made beneath it, whatever rights the user
    // has. This also holds for root, whom a write-protected folder would not stop.
    apptest::RunResult ro = runSlopes({"--headless", "--frames", "30", "--save-dir", plain + "/saves"}, dir);
    EXPECT_EQ(ro.exitCode, 0) << ro.err;
    size_t warnings = 0;
    // Each search starts one character past the last hit, so the loop counts the occurrences of
    // the phrase. Two would mean that the warning is repeated, for instance at each save.
    for (size_t at = ro.err.find("cannot be written"); at != std::string::npos; at = ro.err.find("cannot be written", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << ro.err;
}

TEST(SlopesBinary, SummaryPrintsOneJsonObject) {
    TempDir dir;
    apptest::RunResult r = runSlopes({"--headless", "--frames", "3", "--summary"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lineCount(r.out), 1) << r.out;
    // Parses the whole of stdout, not a line picked from it, so any other output there would fail
    // the test. Three frames are too short for a finished run, so "runs" is checked for its type
    // and not for its length.
    nlohmann::json j = nlohmann::json::parse(r.out);
    ASSERT_TRUE(j.contains("runs"));
    EXPECT_TRUE(j["runs"].is_array());
}

TEST(SlopesBinary, NoDisplayFallsBackToHeadlessAndHelpExits0) {
    TempDir dir;
    // Neither --headless nor --screenshot is given, so a window is wanted but not insisted on: its
    // absence costs a notice on stderr and the run still succeeds. With --screenshot the same
    // environment is refused with exit code 2.
    apptest::RunResult r = runSlopes({"--frames", "2"}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("running headless"), std::string::npos) << r.err;

    apptest::RunResult help = runSlopes({"--help"}, dir);
    EXPECT_EQ(help.exitCode, 0);
    // A flag left out of the help text is reported by name. The list is kept by hand, so a new
    // flag needs an entry here to be covered.
    for (const char* flag : {"--headless", "--seed", "--dt", "--seconds", "--frames", "--runs", "--max-seconds", "--save-dir", "--prefs", "--bot-steering",
                             "--clock", "--bot", "--script", "--trace", "--summary", "--screenshot", "--size"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
}

TEST(SlopesBinary, OffscreenWindowWritesScreenshotsAtTheirGameTime) {
    if (!app::displaySupportBuilt()) GTEST_SKIP() << "no display support in this build";
    TempDir dir;
    // The GL driver leaks a little at exit and is unloaded before a leak checker could
    // name it; leaks of our own are caught by the headless runs.
    const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"};
    const std::string early = dir.file("early.png"), late = dir.file("late.png"), trace = dir.file("t.jsonl");
    // The later screenshot is given first on purpose, to show that the order of the arguments does
    // not matter.
    apptest::RunResult r = runSlopes({"--dt", "0.05", "--seconds", "0.5", "--size", "180x320", "--screenshot", "0.4",
                                      late, "--screenshot", "0.1", early, "--trace", trace},
                                     dir, env);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<nlohmann::json> shots;
    for (const nlohmann::json& e : parseJsonLines(readFile(trace)))
        if (e["event"] == "screenshot") shots.push_back(e);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0]["file"], early);  // in order of game time, not of the command line
    // Game time over step gives the frame: 0.1 / 0.05 = 2, and 0.4 / 0.05 = 8 for the other one.
    EXPECT_EQ(shots[0]["frame"], 2);
    EXPECT_EQ(shots[1]["frame"], 8);
    // A PNG file starts with the byte 0x89 followed by the letters "PNG", hence the three
    // characters from position 1.
    for (const std::string& png : {early, late}) EXPECT_EQ(readFile(png).substr(1, 3), "PNG") << png;

    // A screenshot the run never reaches is a failure, not a silent success.
    apptest::RunResult missed = runSlopes({"--dt", "0.05", "--frames", "2", "--screenshot", "1", dir.file("never.png")},
                                          dir, env);
    EXPECT_EQ(missed.exitCode, 1);
    EXPECT_NE(missed.err.find("never.png"), std::string::npos) << missed.err;

    // A full disk fails the write: exit 1, and no screenshot in the trace.
    if (std::filesystem::exists("/dev/full")) {
        // /dev/full is a Linux device that can be opened but refuses each write for lack of space,
        // which makes a full disk easy to produce.
        apptest::RunResult full = runSlopes({"--dt", "0.05", "--seconds", "0.2", "--size", "180x320", "--screenshot",
                                             "0.1", "/dev/full", "--trace", trace},
                                            dir, env);
        EXPECT_EQ(full.exitCode, 1) << full.err;
        EXPECT_NE(full.err.find("/dev/full"), std::string::npos) << full.err;
        // The path is that of the first run's trace, which held two screenshot events. The check
        // therefore also relies on a new run starting the file afresh.
        for (const nlohmann::json& e : parseJsonLines(readFile(trace))) EXPECT_NE(e["event"], "screenshot") << e;
    }
}

// Lets the autopilot play two runs and compares the two records of them: the summary on stdout and
// the trace.
TEST(SlopesBinary, BotRunsStopAfterTheAskedNumberOfFinishedRuns) {
    if (!app::botAvailable()) GTEST_SKIP() << "no autopilot in this build";
    TempDir dir;
    apptest::RunResult r = runSlopes({"--headless", "--seed", "5", "--bot", "--runs", "2", "--summary", "--save-dir",
                                      dir.file("saves"), "--trace", dir.file("t.jsonl")},
                                     dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json summary = nlohmann::json::parse(r.out);
    // Fatal, as the loop below would pass without checking anything if the list were empty.
    ASSERT_EQ(summary["runs"].size(), 2u) << r.out;
    for (const nlohmann::json& run : summary["runs"]) {
        for (const char* key : {"distance", "coins", "nearMisses", "score", "sets"})
            EXPECT_TRUE(run[key].is_number()) << key << " in " << run;
        EXPECT_TRUE(run["death"].is_string()) << run;
    }
    std::vector<nlohmann::json> events = parseJsonLines(readFile(dir.file("t.jsonl")));
    ASSERT_FALSE(events.empty());
    // The run count, and no time limit, must have ended the session, with one runSummary event for
    // each run in the summary.
    EXPECT_EQ(events.back()["reason"], "runs");
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const nlohmann::json& e) { return e["event"] == "runSummary"; }),
              2);
}

// Plays the same seed with both ways of steering, checks that each choice was saved, and compares
// the mean distances loosely. The drag save is then used again to see the bot change an existing
// choice.
TEST(SlopesBinary, TheBotPlaysSliderRunsAsFarAsDragRuns) {
    if (!app::botAvailable()) GTEST_SKIP() << "no autopilot in this build";
    TempDir dir;
    // Eight runs a mode: run lengths vary a lot, and a mean of four follows one long run.
    double mean[2] = {0, 0};
    for (int slider = 0; slider < 2; ++slider) {
        const std::string mode = slider ? "slider" : "drag";
        SCOPED_TRACE(mode);
        // Each mode gets a folder of its own, so the choice is made anew both times. The one for
        // drag is needed again after the loop.
        const std::string saves = dir.file("saves-" + mode);
        apptest::RunResult r = runSlopes({"--headless", "--seed", "3", "--bot", "--bot-steering", mode, "--runs", "8",
                                          "--summary", "--save-dir", saves},
                                         dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        nlohmann::json summary = nlohmann::json::parse(r.out);
        ASSERT_EQ(summary["runs"].size(), 8u) << r.out;
        // Dividing each distance by 8 while adding leaves the mean in the array, with drag at
        // index 0 and slider at 1.
        for (const nlohmann::json& run : summary["runs"]) mean[slider] += run["distance"].get<double>() / 8;
        // The choice was made on the input-select screen, as a player makes it.
        engine::SaveFolder::get().setRoot(saves);
        std::unique_ptr<slopes::InputSelectionContainer> choice =
            slopes::DataContainer::create<slopes::InputSelectionContainer>("fv_input");
        EXPECT_TRUE(choice->inputSelectionIntorduced);
        EXPECT_EQ(choice->useSlider, slider == 1);
    }
    // Runs of the same order of distance either way (the slider bot keeps to a line better
    // through the denser rows of fences and flags, and goes about twice as far over 180 runs).
    EXPECT_GT(mean[1], mean[0] / 3) << "slider " << mean[1] << ", drag " << mean[0];
    // Together the two bounds allow a wide band. With a drag mean of 300, the slider mean must be
    // above 100 and below 1800.
    EXPECT_GT(mean[0], mean[1] / 6) << "slider " << mean[1] << ", drag " << mean[0];
    // The ratios alone would accept two bots that both crash at once, say at 10 and 12. This floor
    // rules that out, and through the first ratio it holds the slider above 50 too.
    EXPECT_GT(mean[0], 150) << "drag";

    // A save that chose drag is switched to the slider in the options, as a player would.
    const std::string saves = dir.file("saves-drag"), trace = dir.file("switch.jsonl");
    apptest::RunResult r = runSlopes({"--headless", "--seed", "4", "--bot", "--bot-steering", "slider", "--runs", "1",
                                      "--save-dir", saves, "--trace", trace},
                                     dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> states;
    for (const nlohmann::json& e : parseJsonLines(readFile(trace)))
        if (e["event"] == "enter") states.push_back(e["state"]);
    // Fatal, because the entries at index 2 and 3 are read next.
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states[2], "OptionsState");
    EXPECT_EQ(states[3], "PreGameState");
    // The loop left this process pointing at the slider's folder, so the root has to be set back
    // to the drag folder before its record is read.
    engine::SaveFolder::get().setRoot(saves);
    EXPECT_TRUE(slopes::DataContainer::create<slopes::InputSelectionContainer>("fv_input")->useSlider);
}

// Launches the game with one damaged or absent resource at a time and expects it to give up at
// once, with exit code 1 and a single line that names the resource.
TEST(SlopesBinary, AnEssentialResourceThatFailsStopsTheLaunchWithOneLine) {
    // Without pools the course would have no obstacles and a run would never end.
    struct Case {
        const char* file;       // replaced in a copy of the resources
        const char* text;       // nullptr: removed
        const char* expected;   // on stderr
    };
    const Case cases[] = {
        {"Pools.json", nullptr, "slopes: cannot start: Pools: missing resource"},
        {"Pools.json", "{\"pools\": [", "slopes: cannot start: Pools: not valid JSON"},
        {"Pools.json", "{\"pools\": []}", "slopes: cannot start: Pools: pools: expected a non-empty array"},
        {"WallSetupFinal.json", nullptr, "slopes: cannot start: WallSetupFinal: missing resource"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.text ? " rewritten" : " removed"));
        // A new folder for each case, so that what one case rewrites or removes is whole again for
        // the next.
        TempDir dir;
        const std::filesystem::path res = dir.path() / "resources";
        std::filesystem::copy(SLOPES_RESOURCE_DIR, res, std::filesystem::copy_options::recursive);
        if (c.text)
            std::ofstream(res / c.file, std::ios::trunc) << c.text;
        else
            std::filesystem::remove(res / c.file);
        // The environment variable turns the executable to the altered copy, and the installed
        // resources stay untouched.
        auto r = runSlopes({"--headless", "--bot", "--runs", "1", "--trace", dir.file("t.jsonl")}, dir,
                           {"SLOPES_RESOURCE_DIR=" + res.string()});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
    // The same copy untouched plays.
    TempDir dir;
    const std::filesystem::path res = dir.path() / "resources";
    std::filesystem::copy(SLOPES_RESOURCE_DIR, res, std::filesystem::copy_options::recursive);
    // The counterpart to the failures above: if copying alone broke the resources, those cases
    // could fail for the wrong reason, and this run would show it.
    auto r = runSlopes({"--headless", "--bot", "--runs", "1"}, dir, {"SLOPES_RESOURCE_DIR=" + res.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

namespace {

// A script line that fails when it runs is said, traced and turns the exit code to 3; a
// headless run stopped short of its asked end exits 4.
TEST(SlopesBinary, FailedScriptLinesAndShortRunsSetTheExitCode) {
    TempDir dir;
    // The name labels failures and becomes part of the save folder's name, so it has to be
    // different for each case. An empty script means that no --script is passed.
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> extra;
        int exitCode;
        const char* said;  // part of stderr, or empty
    };
    // The last two cases differ in what was asked for. With --seconds 30, an end at --max-seconds
    // 2 comes too early and gives 4. With --max-seconds alone nothing else was asked for, so
    // reaching it is a success.
    const Case cases[] = {
        {"every press answered", "4 press OptionsButton\n5 press BackButton\n", {"--seconds", "6"}, 0, ""},
        // The second press comes 0.1 s after the first: the buttons' cooldown swallows it.
        {"a press the cooldown swallowed", "4 press OptionsButton\n5 press SoundToggle\n5.1 press SoundToggle\n",
         {"--seconds", "6"}, 3, "had no effect: the buttons' 0.3 s cooldown"},
        {"every press failed", "4 press Nothing\n5 press NothingEither\n", {"--seconds", "6"}, 3, "2 lines failed when run"},
        {"stopped short of --seconds", "", {"--seconds", "30", "--max-seconds", "2"}, 4, "before the asked end"},
        {"the guard was the only end", "", {"--max-seconds", "2"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saves of its own for each case, so that a setting changed by one script, such as the
        // sound toggle, does not carry over to the next.
        std::vector<std::string> args = {"--headless", "--save-dir", dir.file(std::string("saves-") + c.name)};
        if (*c.script) {
            args.push_back("--script");
            args.push_back(dir.write("s.txt", c.script));
        }
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        apptest::RunResult r = runSlopes(args, dir);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        if (*c.said) {
            EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        }
    }
}

}  // namespace
