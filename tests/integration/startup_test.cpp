// Launching the game: the state machine's first states, the splash, and the wipe of
// every save on the launch after a reset was requested.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game_run.h"

using integ::Device;
using integ::kFrame;
using integ::kMenuReady;
using integ::Launch;
using integ::Script;
using integ::Trace;

TEST(Startup, EntersTheMenuGroupThenTheMainMenu) {
    Device device;
    Launch run = device.launch(Script(), 5);
    EXPECT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;

    std::vector<size_t> enters = tr.findAll("enter");
    ASSERT_GE(enters.size(), 2u) << tr.excerpt();
    EXPECT_EQ(tr[enters[0]]["state"], "AnyMenuState") << tr.excerpt();
    EXPECT_EQ(tr[enters[1]]["state"], "PreGameState") << tr.excerpt();
    // Nothing else happens without input: no other state, nothing left.
    EXPECT_EQ(enters.size(), 2u) << tr.excerpt();
    EXPECT_EQ(tr.count("exit"), 0u) << tr.excerpt();
    // Start-up work is quick; the menu is there long before the splash goes.
    EXPECT_LT(tr.ut(enters[1]), 1.0);
}

// The flow does not write splashRemovedEvent to the trace yet, so the splash's removal
// cannot be seen from outside; enable once it does.
TEST(Startup, SplashIsRemovedThreeSecondsAfterLaunch) {
    Device device;
    Launch run = device.launch(Script(), 5);
    EXPECT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;

    const size_t removed = tr.find("splashRemovedEvent");
    ASSERT_NE(removed, Trace::npos) << "no splashRemovedEvent in the trace\n" << tr.excerpt();
    EXPECT_EQ(tr.count("splashRemovedEvent"), 1u);
    EXPECT_GT(removed, tr.find("enter", "PreGameState"));
    // At least 3.0 s, and on a machine this fast only the few frames of merging later.
    EXPECT_GE(tr.ut(removed), 3.0 - 1e-6);
    EXPECT_LE(tr.ut(removed), 3.0 + 4 * kFrame);
}

namespace {

// Options, then the hidden rhythm on the title area (tap four times quickly, hold still,
// tap twice, hold still), which opens the developer options; there, reset the saves and
// dismiss the note.
Script requestResetThroughDeveloperOptions() {
    Script s;
    s.at(kMenuReady, "press OptionsButton");
    for (double at : {5.0, 5.3, 5.6, 5.9, 7.1, 7.4}) s.at(at, "press SecretTapArea");
    s.at(9.0, "press ResetSavesButton").at(10.0, "press PositiveButton");
    return s;
}

}  // namespace

TEST(Startup, ResetRequestWipesEverySaveAtTheNextLaunchOnly) {
    Device device;
    // A first session that leaves records behind: settings changed and one run played.
    Script first;
    first.at(kMenuReady, "press OptionsButton")
        .at(5.0, "press SoundToggle")
        .at(5.5, "press LowQualityToggle")
        .at(6.0, "press ShadowsOffToggle")
        .at(7.0, "press BackButton")
        .playFromMenu(8.0)
        .at(11.0, "event PlayerDeath")
        .at(15.5, "press HomeButton");
    Launch one = device.launch(first, 17);
    EXPECT_EQ(one.exitCode, 0) << one.errHead();
    EXPECT_EQ(device.startCount(), 1);
    // A file the game does not know is wiped as well; a sub-folder is left alone.
    std::ofstream(device.saveDir() / "stray") << "x";
    std::filesystem::create_directories(device.saveDir() / "keep");
    std::ofstream(device.saveDir() / "keep" / "inner") << "y";
    const std::vector<std::string> before = device.saveFiles();
    ASSERT_TRUE(std::count(before.begin(), before.end(), "StartCount")) << ::testing::PrintToString(before);

    Launch two = device.launch(requestResetThroughDeveloperOptions(), 11);
    EXPECT_EQ(two.exitCode, 0) << two.errHead();
    ASSERT_NE(two.trace.find("enter", "DevOptionsState"), Trace::npos)
        << "the tap rhythm did not open the developer options\n"
        << two.trace.excerpt();
    EXPECT_EQ(two.trace.count("scriptError"), 0u) << two.trace.excerpt();
    EXPECT_EQ(device.startCount(), 2);
    EXPECT_EQ(device.saveFiles(), before) << "the wipe waits for the next launch";
    const std::string prefs = integ::readFile(device.prefsFile());
    ASSERT_NE(prefs.find("\"nuke\""), std::string::npos) << prefs;

    Launch three = device.launch(Script(), 5);
    EXPECT_EQ(three.exitCode, 0) << three.errHead();
    // What is left is exactly what a first launch on a new device writes.
    Device fresh;
    fresh.launch(Script(), 5);
    EXPECT_EQ(device.saveFiles(), fresh.saveFiles());
    EXPECT_EQ(device.startCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(device.saveDir() / "keep" / "inner"));
    EXPECT_EQ(integ::readFile(device.prefsFile()).find("\"nuke\""), std::string::npos)
        << integ::readFile(device.prefsFile());

    // The request was used up: the launch after counts on.
    Launch four = device.launch(Script(), 5);
    EXPECT_EQ(four.exitCode, 0) << four.errHead();
    EXPECT_EQ(device.startCount(), 2);
}

// Nothing writes the save notifications to the trace yet (the serializer raises them,
// no one listens); enable once the app does.
TEST(Startup, EveryRecordWrittenIsTraced) {
    Device device;
    Script s;
    s.at(kMenuReady, "press OptionsButton").at(5, "press SoundToggle").at(5.5, "press LowQualityToggle");
    Launch run = device.launch(s, 7);
    EXPECT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;

    std::vector<std::string> traced;
    for (size_t i : tr.findAll("save")) traced.push_back(tr[i].value("key", ""));
    std::vector<std::string> unique = traced;
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(unique, device.saveFiles()) << tr.excerpt();
    // The launch is counted before the menu takes input; the toggle saves when pressed.
    size_t count = Trace::npos, sound = Trace::npos;
    for (size_t i : tr.findAll("save")) {
        if (tr[i]["key"] == "StartCount" && count == Trace::npos) count = i;
        if (tr[i]["key"] == "sndsetup" && sound == Trace::npos) sound = i;
    }
    ASSERT_NE(count, Trace::npos) << tr.excerpt();
    EXPECT_LT(tr.ut(count), 1.0);
    ASSERT_NE(sound, Trace::npos) << tr.excerpt();
    EXPECT_NEAR(tr.ut(sound), 5.0, 2 * kFrame) << tr.excerpt();
}
