// --record writes a session as a script; played back headless it gives the same run,
// event for event, down to the frame and the unscaled time of each.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/display.h"
#include "run_binary.h"

using apptest::readFile;
using apptest::runSlopes;
using apptest::TempDir;

namespace {

// The game's events; what only says how the run was driven (its launch, the script lines
// played, why it ended) is left out.
std::vector<nlohmann::json> gameEvents(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::istringstream in(readFile(path));
    for (std::string line; std::getline(in, line);) {
        nlohmann::json e = nlohmann::json::parse(line);
        const std::string name = e["event"];
        if (name == "launch" || name == "script" || name == "quit") continue;
        out.push_back(std::move(e));
    }
    return out;
}

nlohmann::json lastLine(const std::string& path) {
    std::istringstream in(readFile(path));
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return nlohmann::json::parse(last);
}

void expectSameRun(const TempDir& dir, const std::string& first, const std::string& replay) {
    const std::vector<nlohmann::json> a = gameEvents(first), b = gameEvents(replay);
    ASSERT_GT(a.size(), 20u) << "the session did too little to prove anything";
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "event " << i;
    EXPECT_EQ(lastLine(first)["frame"], lastLine(replay)["frame"]);
    EXPECT_EQ(lastLine(first)["ut"], lastLine(replay)["ut"]);
    (void)dir;
}

// Into a run, steering by drags and keys, pausing and resuming.
const char* kSession =
    "4 press PlayButton\n"
    "5 press DragButton\n"
    "6 down 0.5 0.8\n"
    "6.6 move 0.3 0.81\n"
    "7.2 move 0.71 0.8\n"
    "8 up\n"
    "9 keydown Left\n"
    "9.7 keyup Left\n"
    "10 back\n"
    "11 press ResumeButton\n"
    "12 tap 0.2 0.9\n"
    "12.5 back\n"
    "13 back\n";

TEST(Replay, ASessionWithVaryingStepsReplaysEventForEvent) {
    TempDir dir;
    // Steps as a window's real clock gives them: uneven, one of them the 0.1 s cap.
    std::string script = "0 step 0.0166\n2 step 0.021\n5.5 step 0.1\n5.6 step 0.0137\n7 step 0.0331\n9.2 step 0.0159\n";
    script += kSession;
    // Lines must stay in time order: merge by writing the steps first and sorting.
    std::istringstream lines(script);
    std::vector<std::pair<double, std::string>> sorted;
    for (std::string l; std::getline(lines, l);) sorted.push_back({std::stod(l), l});
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::string merged;
    for (const auto& [t, l] : sorted) merged += l + "\n";
    const std::string path = dir.write("session.txt", merged);

    apptest::RunResult recorded = runSlopes({"--headless", "--seed", "11", "--seconds", "30", "--script", path, "--record",
                                             dir.file("replay.txt"), "--trace", dir.file("a.jsonl"), "--save-dir",
                                             dir.file("saves-a"), "--clock", "2025-03-01T12:00:00"},
                                            dir);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string replay = readFile(dir.file("replay.txt"));
    EXPECT_NE(replay.find("0 seed 11\n"), std::string::npos) << replay.substr(0, 300);
    EXPECT_NE(replay.find(" step 0.0137"), std::string::npos);
    EXPECT_NE(replay.find(" keydown Left\n"), std::string::npos);
    EXPECT_NE(replay.find(" press PlayButton\n"), std::string::npos);

    // No --seed, no --seconds: the replay carries both.
    apptest::RunResult played = runSlopes({"--headless", "--script", dir.file("replay.txt"), "--trace", dir.file("b.jsonl"),
                                           "--save-dir", dir.file("saves-b"), "--clock", "2025-03-01T12:00:00"},
                                          dir);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    expectSameRun(dir, dir.file("a.jsonl"), dir.file("b.jsonl"));
}

TEST(Replay, AWindowOnTheRealClockReplaysHeadless) {
    if (!app::displaySupportBuilt()) GTEST_SKIP() << "no display support built";
    TempDir dir;
    const std::string path = dir.write("session.txt", kSession);
    apptest::RunResult recorded =
        runSlopes({"--seed", "4", "--seconds", "13", "--size", "180x320", "--script", path, "--record", dir.file("replay.txt"),
                   "--trace", dir.file("a.jsonl"), "--save-dir", dir.file("saves-a")},
                  dir, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    if (recorded.exitCode == 1 && recorded.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << recorded.err;
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // The header says how to play it back.
    const std::string replay = readFile(dir.file("replay.txt"));
    const size_t how = replay.find("slopes --headless --script THIS_FILE --size 180x320 --clock ");
    ASSERT_NE(how, std::string::npos) << replay.substr(0, 300);
    const std::string clock = replay.substr(replay.find("--clock ", how) + 8, 19);

    apptest::RunResult played = runSlopes({"--headless", "--size", "180x320", "--clock", clock, "--script",
                                           dir.file("replay.txt"), "--trace", dir.file("b.jsonl"), "--save-dir",
                                           dir.file("saves-b")},
                                          dir);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    expectSameRun(dir, dir.file("a.jsonl"), dir.file("b.jsonl"));
}

}  // namespace
