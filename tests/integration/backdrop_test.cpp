// What stands behind the screens, through the real game in an offscreen window: the menus
// over a still, soft picture of the scene (the main menu, the results over the crash), and
// the pause darkening the whole live scene, the skier included. (How often the renderer
// draws the backdrop is its own test's: the trace is the same with a window and without.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"
#include "picture.h"

using integ::Device;
using integ::Launch;
using integ::Script;
using integ::Trace;

namespace {

using integ::Picture;

std::string unscaled(double t) {
    std::ostringstream s;
    s.precision(10);
    s << t;
    return s.str();
}

}  // namespace

TEST(Backdrop, MenusStandOverTheStillSceneAndThePauseDarkensAllOfIt) {
    Device device;
    device.setTimeLimit(400);
    const double menuA = 3.5, menuB = 4.4, play = 4.5, pauseAt = 12, resume = 13;
    const double pauseShot = 12.6, countdownShot = 13.6, quitAt = 70;
    Script script;
    script.playFromMenu(play).at(pauseAt, "back").at(resume, "press ResumeButton").at(quitAt, "quit");
    // Nobody steers: the skier meets something soon and the results come up over the
    // crash; pictures every two seconds from then on, the test takes the one it needs.
    Device::Window window;
    window.offscreen = true;
    window.size = "270x480";
    std::vector<std::string> extra;
    auto shot = [&](const std::string& name) { return (device.root() / (name + ".png")).string(); };
    window.shots = {{menuA, shot("menu_a")}, {menuB, shot("menu_b")}};
    for (auto [t, name] : {std::pair{pauseShot, "pause"}, std::pair{countdownShot, "countdown"}})
        extra.insert(extra.end(), {"--screenshot", "ut=" + unscaled(t), shot(name)});
    std::vector<double> laterShots;
    for (double t = 24; t < quitAt - 1; t += 2) {
        laterShots.push_back(t);
        extra.insert(extra.end(), {"--screenshot", "ut=" + unscaled(t), shot("later_" + unscaled(t))});
    }
    Launch run = device.launch(script, 0, 5, window, extra);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;

    // The main menu covers the scene from the start.
    const size_t menu = tr.find("enter", "PreGameState");
    ASSERT_NE(menu, Trace::npos);
    const size_t covered = tr.find("backdrop");
    ASSERT_NE(covered, Trace::npos) << tr.excerpt();
    EXPECT_EQ(tr[covered]["covered"], true);
    EXPECT_EQ(tr[covered]["frame"], tr[menu]["frame"]);
    Picture a, b;
    ASSERT_TRUE(a.load(shot("menu_a")));
    ASSERT_TRUE(b.load(shot("menu_b")));
    EXPECT_FALSE(a.blank());
    // Only the menu's turning character moves: below it nothing changes.
    int moved = 0;
    for (int y = a.height * 4 / 10; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) moved += std::memcmp(a.at(x, y), b.at(x, y), 3) != 0;
    EXPECT_EQ(moved, 0);

    // A run lifts the cover; the pause darkens, the countdown does not.
    const size_t running = tr.find("enter", "PlayGameState");
    ASSERT_NE(running, Trace::npos);
    const size_t lifted = tr.find("backdrop", "", menu + 1);
    ASSERT_NE(lifted, Trace::npos);
    EXPECT_EQ(tr[lifted]["covered"], false);
    EXPECT_LE(tr.ut(lifted), tr.ut(running));
    const size_t paused = tr.find("enter", "PauseGameState");
    const size_t countingDown = tr.find("enter", "ResumingGameState");
    ASSERT_NE(paused, Trace::npos) << tr.excerpt();
    ASSERT_NE(countingDown, Trace::npos) << tr.excerpt();
    std::vector<std::pair<int64_t, bool>> dims;
    for (size_t i : tr.findAll("backdrop"))
        if (tr[i].contains("dimmed")) dims.push_back({tr[i]["frame"].get<int64_t>(), tr[i]["dimmed"].get<bool>()});
    const std::vector<std::pair<int64_t, bool>> expected = {{tr[paused]["frame"].get<int64_t>(), true},
                                                             {tr[countingDown]["frame"].get<int64_t>(), false}};
    EXPECT_EQ(dims, expected);

    // The paused scene and the countdown's are the same frozen frame: under the pause every
    // pixel of it is darker by the same share, the skier's and the screen edges' alike.
    Picture pause, countdown;
    ASSERT_TRUE(pause.load(shot("pause")));
    ASSERT_TRUE(countdown.load(shot("countdown")));
    struct Box {
        const char* what;
        double x0, y0, x1, y1;  // fractions of the picture, clear of either screen's text
    };
    const Box boxes[] = {
        {"the skier", 0.38, 0.22, 0.62, 0.36},
        {"the left edge", 0.0, 0.2, 0.04, 0.95},
        {"the right edge", 0.96, 0.2, 1.0, 0.95},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.what);
        int off = 0, pixels = 0;
        for (int y = int(box.y0 * pause.height); y < int(box.y1 * pause.height); ++y)
            for (int x = int(box.x0 * pause.width); x < int(box.x1 * pause.width); ++x, ++pixels)
                for (int c = 0; c < 3; ++c)
                    if (std::abs(countdown.at(x, y)[c] * 0.55 - pause.at(x, y)[c]) > 3) {
                        ++off;
                        break;
                    }
        EXPECT_LT(off, pixels / 100) << off << " of " << pixels << " pixels not darkened like the rest";
    }

    // The results come up over the crash: the cover comes with them.
    const size_t results = tr.find("enter", "PostGameState");
    ASSERT_NE(results, Trace::npos) << "the skier never crashed\n" << tr.excerpt();
    const size_t crash = tr.find("backdrop", "", countingDown + 1);
    ASSERT_NE(crash, Trace::npos);
    EXPECT_EQ(tr[crash]["covered"], true);
    EXPECT_EQ(tr[crash]["frame"], tr[results]["frame"]);
    double resultsShot = -1;
    for (double t : laterShots)
        if (resultsShot < 0 && t > tr.ut(results) + 1.5) resultsShot = t;
    ASSERT_GT(resultsShot, 0) << "the results came too late for a picture";
    Picture over;
    ASSERT_TRUE(over.load(shot("later_" + unscaled(resultsShot))));
    EXPECT_FALSE(over.blank());
    if (const char* keep = std::getenv("SLOPES_KEEP_SHOTS")) {
        for (const char* name : {"menu_a", "pause", "countdown"})
            std::filesystem::copy_file(shot(name), std::filesystem::path(keep) / (std::string(name) + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(shot("later_" + unscaled(resultsShot)), std::filesystem::path(keep) / "results.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}
