// The options reach the picture, and the screens keep their order: whole-game launches
// read through their screenshots and traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game_run.h"
#include "picture.h"

using integ::Device;
using integ::kFrame;
using integ::kMenuReady;
using integ::Launch;
using integ::Script;
using integ::Trace;

namespace {

using integ::Picture;

// How two pictures of the same frame differ: pixels brighter or darker in the second by more
// than a rounding step.
struct Difference {
    int brighter = 0;
    int darker = 0;
};

Difference compare(const Picture& a, const Picture& b) {
    Difference d;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        int delta = 0;
        for (size_t c = 0; c < 3; ++c) delta += int(b.rgba[i + c]) - int(a.rgba[i + c]);
        if (delta > 6) ++d.brighter;
        if (delta < -6) ++d.darker;
    }
    return d;
}

// A device whose player already chose drag steering, so every later launch takes the same
// path from the menu into a run.
void chooseDrag(const Device& device) {
    Launch setup = device.launch(Script().playFromMenu(kMenuReady), kMenuReady + 1);
    ASSERT_EQ(setup.exitCode, 0) << setup.errHead();
}

// Through the options into a run; `toggle` is pressed on the options screen when given.
Script optionsThenPlay(const char* toggle) {
    Script s;
    s.at(kMenuReady, "press OptionsButton");
    if (toggle) s.at(kMenuReady + 1, std::string("press ") + toggle);
    s.at(kMenuReady + 2, "press BackButton").at(kMenuReady + 3, "press PlayButton");
    return s;
}

}  // namespace

// Shadows and quality switched in the options change the run's picture at once, and the
// next launch starts with the same picture.
TEST(GraphicsOptions, SwitchingChangesThePictureAtOnceAndAfterARelaunch) {
    const double shotAt = 18;  // trees, coins and their shadows are in view
    Device baselineDevice;
    chooseDrag(baselineDevice);
    Device::Window window;
    window.offscreen = true;
    const std::filesystem::path baselineFile = baselineDevice.root() / "baseline.png";
    window.shots = {{shotAt, baselineFile}};
    Launch baseline = baselineDevice.launch(optionsThenPlay("ShadowsOnToggle"), shotAt + 0.1, 3, window);
    ASSERT_EQ(baseline.exitCode, 0) << baseline.errHead();
    Picture before;
    ASSERT_TRUE(before.load(baselineFile));

    // What the renderer was told, as the trace has it: the last value at or before `ut`.
    auto applied = [](const Trace& tr, const char* event, const char* field, double ut) {
        int value = -1;
        for (size_t i : tr.findAll(event))
            if (tr.ut(i) <= ut) value = tr[i][field].is_boolean() ? int(tr[i][field].get<bool>()) : tr[i][field].get<int>();
        return value;
    };
    struct Case {
        const char* toggle;
        const char* record;
        const char* event;  // the trace's record of what the renderer was told
        const char* field;
        int value;
        // Shadows draw no random numbers, so the relaunch shows the very same frame; low
        // quality places objects without random turns, so its course takes other draws.
        bool sameFrameAfterRelaunch;
    };
    const Case cases[] = {
        {"ShadowsOffToggle", "shadows", "shadows", "on", 0, true},
        {"LowQualityToggle", "quality", "engineQuality", "level", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        Device device;
        chooseDrag(device);
        const std::filesystem::path atOnceFile = device.root() / "at_once.png";
        const std::filesystem::path relaunchFile = device.root() / "relaunch.png";
        window.shots = {{shotAt, atOnceFile}};
        Launch atOnce = device.launch(optionsThenPlay(c.toggle), shotAt + 0.1, 3, window);
        ASSERT_EQ(atOnce.exitCode, 0) << atOnce.errHead();
        bool saved = false;
        for (size_t i : atOnce.trace.findAll("save")) saved = saved || atOnce.trace[i]["key"] == c.record;
        EXPECT_TRUE(saved) << c.record;
        EXPECT_NE(applied(atOnce.trace, c.event, c.field, kMenuReady + 0.5), c.value) << atOnce.trace.excerpt();
        EXPECT_EQ(applied(atOnce.trace, c.event, c.field, kMenuReady + 1.5), c.value) << atOnce.trace.excerpt();
        window.shots = {{shotAt, relaunchFile}};
        Launch relaunch = device.launch(optionsThenPlay(nullptr), shotAt + 0.1, 3, window);
        ASSERT_EQ(relaunch.exitCode, 0) << relaunch.errHead();
        EXPECT_EQ(applied(relaunch.trace, c.event, c.field, 1.0), c.value) << relaunch.trace.excerpt();

        Picture now, later;
        ASSERT_TRUE(now.load(atOnceFile));
        ASSERT_TRUE(later.load(relaunchFile));
        const Difference d = compare(before, now);
        EXPECT_GT(d.brighter + d.darker, 200) << "the picture did not change";
        if (c.sameFrameAfterRelaunch) {
            // Shadows only darken: with them off nothing else may change.
            EXPECT_EQ(d.darker, 0) << "something other than the shadows changed";
            EXPECT_GT(d.brighter, 200) << "no shadow went away";
            // The relaunch shows the same frame as the launch that switched.
            EXPECT_TRUE(now.rgba == later.rgba) << "the switch did not last into the next launch";
        } else {
            EXPECT_GT(compare(before, later).brighter + compare(before, later).darker, 200);
        }
    }
}

// Back pressed while the wipe to the next screen is under way opens the quit prompt on the
// main menu; the prompt goes with the main menu, so it never stands over the next screen
// or a run, where the next back would answer it and its check would quit.
TEST(QuitPrompt, ClosesWhenTheMainMenuIsLeftDuringTheWipe) {
    struct Case {
        const char* name;
        bool introduced;          // the player chose a steering mode before
        const char* nextState;    // where PLAY leads
        const char* afterBack;    // the state the second back leads to ("" none)
    };
    const Case cases[] = {
        {"into the input select", false, "InputSelectState", ""},
        {"into a run", true, "PlayGameState", "PauseGameState"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device;
        if (c.introduced) chooseDrag(device);
        const double play = kMenuReady, firstBack = play + 0.1, secondBack = play + 3, check = play + 4;
        Launch run = device.launch(Script()
                                       .at(play, "press PlayButton")
                                       .at(firstBack, "back")
                                       .at(secondBack, "back")
                                       .at(check, "press PositiveButton")
                                       .at(check + 0.5, "back"),  // a paused run resumes
                                   check + 1);
        // The check has nothing to press: that script line fails, and the exit code says so.
        ASSERT_EQ(run.exitCode, 3) << run.errHead();
        const Trace& tr = run.trace;
        const size_t entered = tr.findAfter(play, "enter", c.nextState);
        ASSERT_NE(entered, Trace::npos) << tr.excerpt();
        // The second back reaches the screen instead of a dialog over it.
        const size_t back = tr.findAfter(secondBack - kFrame, "flow", "Back");
        ASSERT_NE(back, Trace::npos) << "the second back answered a dialog\n" << tr.excerpt();
        EXPECT_LT(tr.ut(back), secondBack + 0.1);
        if (*c.afterBack) {
            EXPECT_NE(tr.findAfter(secondBack, "enter", c.afterBack), Trace::npos) << tr.excerpt();
        }
        // No dialog's check is left to press, and the game did not quit.
        const size_t error = tr.findAfter(check - kFrame, "scriptError");
        EXPECT_NE(error, Trace::npos) << tr.excerpt();
        const size_t quit = tr.find("quit");
        ASSERT_NE(quit, Trace::npos);
        EXPECT_NE(tr[quit]["reason"], "quit") << tr.excerpt();
    }
}

// A pause asked for in the frame the countdown ends still holds the round: nothing of it
// starts between gamePausedEvent and gameResumedEvent.
TEST(Pause, NoRoundStartsInsideThePause) {
    Device device;
    chooseDrag(device);
    const double play = kMenuReady;
    // Where the countdown ends, and how long a back takes to pause, on this device.
    Launch probe = device.launch(Script().at(play, "press PlayButton").at(play + 1, "back").at(play + 2, "back"), play + 3);
    ASSERT_EQ(probe.exitCode, 0) << probe.errHead();
    const size_t started = probe.trace.findAfter(play, "gameStartedEvent");
    const size_t paused = probe.trace.findAfter(play + 1, "gamePausedEvent");
    ASSERT_NE(started, Trace::npos) << probe.trace.excerpt();
    ASSERT_NE(paused, Trace::npos) << probe.trace.excerpt();
    const double roundStart = probe.trace.ut(started) + 2.0;
    const double pauseDelay = probe.trace.ut(paused) - (play + 1);

    // Backs a frame apart around the one whose pause lands on the countdown's last frame.
    for (int k = -3; k <= 3; ++k) {
        const double backAt = roundStart - pauseDelay + k * kFrame;
        SCOPED_TRACE("back at " + std::to_string(backAt));
        Launch run = device.launch(Script().at(play, "press PlayButton").at(backAt, "back").at(backAt + 1, "back"),
                                   backAt + 1);
        ASSERT_EQ(run.exitCode, 0) << run.errHead();
        const Trace& tr = run.trace;
        const size_t pause = tr.findAfter(play, "gamePausedEvent");
        ASSERT_NE(pause, Trace::npos) << tr.excerpt();
        const size_t resume = tr.find("gameResumedEvent", {}, pause);
        for (const char* event : {"roundStartedEvent", "levelStart"})
            EXPECT_EQ(tr.count(event, {}, pause, resume), 0u) << event << "\n" << tr.excerpt(pause);
    }
}

namespace {
// Pixels of the slider's blue thumb in the bottom fifth of the picture.
int thumbPixels(const Picture& p) {
    int n = 0;
    for (int y = p.height * 4 / 5; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
            if (std::abs(px[0] - 51) < 30 && std::abs(px[1] - 140) < 30 && px[2] > 200) ++n;
        }
    return n;
}
}  // namespace

// The steering toggle on the options screen switches to the slider, and the next run shows
// the slider's thumb at the bottom of the screen; drag shows none.
TEST(Steering, TheOptionsToggleBringsTheSliderIntoTheRun) {
    const double shotAt = 10;
    struct Case {
        const char* name;
        bool pressToggle;
        bool sliderShown;
    };
    const Case cases[] = {{"drag, as chosen first", false, false}, {"switched to the slider", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device;
        chooseDrag(device);
        Device::Window window;
        window.offscreen = true;
        const std::filesystem::path file = device.root() / "run.png";
        window.shots = {{shotAt, file}};
        Launch run = device.launch(optionsThenPlay(c.pressToggle ? "InputModeToggle" : nullptr), shotAt + 0.1, 3, window);
        ASSERT_EQ(run.exitCode, 0) << run.errHead();
        bool saved = false;
        for (size_t i : run.trace.findAll("save")) saved = saved || run.trace[i]["key"] == "fv_input";
        EXPECT_EQ(saved, c.pressToggle);
        ASSERT_NE(run.trace.find("enter", "PlayGameState"), Trace::npos) << run.trace.excerpt();
        Picture picture;
        ASSERT_TRUE(picture.load(file));
        if (c.sliderShown)
            EXPECT_GT(thumbPixels(picture), 300);
        else
            EXPECT_EQ(thumbPixels(picture), 0);
    }
}

// Start-up sets the scene's ambient light to its three colours before the first menu, and
// the quality switches are applied once at start.
TEST(Startup, AmbientLightAndTheStoredSwitchesReachTheRendererBeforeTheMenu) {
    Device device;
    Launch run = device.launch(Script(), kMenuReady);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;
    const size_t ambient = tr.find("ambientLight");
    const size_t menu = tr.find("enter", "PreGameState");
    ASSERT_NE(ambient, Trace::npos) << tr.excerpt();
    ASSERT_NE(menu, Trace::npos);
    EXPECT_LT(ambient, menu);
    const struct {
        const char* field;
        double value;
    } colours[] = {{"skyR", 0.3850066},    {"skyG", 0.4924503},    {"skyB", 0.676},
                   {"equatorR", 0.5049432}, {"equatorG", 0.6276724}, {"equatorB", 0.803},
                   {"groundR", 0.4117647},  {"groundG", 0.3843138},  {"groundB", 0.3647059}};
    for (const auto& c : colours) EXPECT_NEAR(tr[ambient][c.field].get<double>(), c.value, 1e-6) << c.field;
    EXPECT_EQ(tr.count("shadows", {}, 0, menu), 1u);
    EXPECT_EQ(tr.count("engineQuality", {}, 0, menu), 1u);
}
