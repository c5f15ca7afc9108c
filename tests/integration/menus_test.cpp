// Moving between screens: the shop's way back, the back key's cooldown, and back with
// the quit prompt open.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_run.h"

using integ::Device;
using integ::kFrame;
using integ::kMenuReady;
using integ::Launch;
using integ::Script;
using integ::Trace;

namespace {

using States = std::vector<std::string>;

States lastOf(const States& all, size_t n) {
    return States(all.end() - static_cast<std::ptrdiff_t>(std::min(n, all.size())), all.end());
}

States firstOf(const States& all, size_t n) {
    return States(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(n, all.size())));
}

// The unscaled times of the flow events `name` raised at or after `fromUt`.
std::vector<double> flowTimes(const Trace& tr, const char* name, double fromUt) {
    std::vector<double> out;
    for (size_t i : tr.findAll("flow", name))
        if (tr.ut(i) >= fromUt) out.push_back(tr.ut(i));
    return out;
}

}  // namespace

TEST(Shop, BackReturnsToTheScreenItWasOpenedFrom) {
    struct Case {
        const char* name;
        Script script;
        double seconds;
        States last;  // the screens entered last, in order
    };
    Case cases[] = {
        {"main menu", Script().at(kMenuReady, "press ShopButton").at(5, "press BackButton"), 6,
         {"PreGameState", "ShopState", "PreGameState"}},
        {"missions",
         Script().at(kMenuReady, "press MissionsButton").at(5, "press ShopButton").at(6, "press BackButton"), 7,
         {"PreGameState", "MissionsState", "ShopState", "MissionsState"}},
        {"characters",
         Script().at(kMenuReady, "press CharactersButton").at(5, "press ShopButton").at(6, "press BackButton"), 7,
         {"PreGameState", "CharacterSelectState", "ShopState", "CharacterSelectState"}},
        // The results show at the latest 3.0 s after the scripted death at 7 s.
        {"results",
         Script()
             .playFromMenu(kMenuReady)
             .at(7, "event PlayerDeath")
             .at(11, "press ShopButton")
             .at(12, "press BackButton"),
         13,
         {"EndGameWaitState", "PostGameState", "ShopState", "PostGameState"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device;
        Launch run = device.launch(c.script, c.seconds);
        EXPECT_EQ(run.exitCode, 0) << run.errHead();
        EXPECT_EQ(lastOf(run.trace.leafStatesEntered(), c.last.size()), c.last) << run.trace.excerpt();
    }
}

TEST(BackKey, PressesWithinHalfASecondGiveOneAction) {
    // Three presses: the second, 0.3 s after the first, falls in the cooldown; the third,
    // 0.6 s after, is read again.
    struct Case {
        const char* name;
        Script setup;
        double firstBack;
        States after;  // the screens entered from the first press on
    };
    Case cases[] = {
        // Options → main menu; the third press then opens the quit prompt there.
        {"options", Script().at(kMenuReady, "press OptionsButton"), 5.0, {"PreGameState"}},
        // Play → pause; the third press leaves the pause screen for the resume countdown.
        {"playing", Script().playFromMenu(kMenuReady), 7.2, {"PauseGameState", "ResumingGameState"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double t0 = c.firstBack;
        c.setup.at(t0, "back").at(t0 + 0.3, "back").at(t0 + 0.6, "back");
        Device device;
        Launch run = device.launch(c.setup, 9);
        EXPECT_EQ(run.exitCode, 0) << run.errHead();
        const Trace& tr = run.trace;

        const size_t first = tr.findAfter(t0 - 0.1, "script", "");
        std::vector<double> backs = flowTimes(tr, "Back", t0 - 0.1);
        ASSERT_EQ(backs.size(), 2u) << tr.excerpt(first);
        EXPECT_NEAR(backs[0], t0, 2 * kFrame) << tr.excerpt(first);
        EXPECT_NEAR(backs[1], t0 + 0.6, 2 * kFrame) << tr.excerpt(first);
        EXPECT_EQ(firstOf(tr.leafStatesEntered(first), c.after.size()), c.after) << tr.excerpt(first);
    }
}

TEST(BackKey, WithTheQuitPromptOpenAnswersItInsteadOfRaisingBack) {
    Device device;
    Script s;
    s.at(kMenuReady, "back")              // opens the quit prompt
        .at(kMenuReady + 1, "back")       // answers it: no Back
        .at(kMenuReady + 2, "back")       // the prompt is gone, so the menu opens it again
        .at(kMenuReady + 3, "press NegativeButton")
        .at(kMenuReady + 4, "back");      // and again after the cross closed it
    Launch run = device.launch(s, 10);
    EXPECT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;

    std::vector<double> backs = flowTimes(tr, "Back", 0);
    ASSERT_EQ(backs.size(), 3u) << tr.excerpt();
    EXPECT_NEAR(backs[0], kMenuReady, 2 * kFrame) << tr.excerpt();
    EXPECT_NEAR(backs[1], kMenuReady + 2, 2 * kFrame) << tr.excerpt();
    EXPECT_NEAR(backs[2], kMenuReady + 4, 2 * kFrame) << tr.excerpt();
    EXPECT_EQ(tr.count("scriptError"), 0u) << tr.excerpt();
    // The game kept running on the main menu to the end.
    EXPECT_EQ(tr.leafStatesEntered(), States{"PreGameState"}) << tr.excerpt();
    ASSERT_GT(tr.size(), 0u);
    EXPECT_EQ(tr[tr.size() - 1]["event"], "quit");
    EXPECT_EQ(tr[tr.size() - 1]["reason"], "seconds") << tr.excerpt();
}

TEST(QuitPrompt, CheckQuitsTheGame) {
    Device device;
    Script s;
    s.at(kMenuReady, "back").at(kMenuReady + 1, "press PositiveButton");
    Launch run = device.launch(s, 10);
    EXPECT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;
    ASSERT_GT(tr.size(), 0u);
    const integ::Json& last = tr[tr.size() - 1];
    EXPECT_EQ(last["event"], "quit") << tr.excerpt();
    EXPECT_NE(last["reason"], "seconds") << tr.excerpt();
    EXPECT_NEAR(tr.ut(tr.size() - 1), kMenuReady + 1, 3 * kFrame) << tr.excerpt();
}
