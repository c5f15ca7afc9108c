// The same seed and the same input replay the same session, byte for byte.
#include <gtest/gtest.h>

#include <sstream>

#include "game_run.h"

using integ::Device;
using integ::kMenuReady;
using integ::Launch;
using integ::Script;
using integ::Trace;

namespace {

std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(ia, la));
        const bool moreB = static_cast<bool>(std::getline(ib, lb));
        if (!moreA && !moreB) return "no difference";
        if (la != lb || moreA != moreB)
            return "line " + std::to_string(line) + ":\n  " + (moreA ? la : "<end>") + "\n  " + (moreB ? lb : "<end>");
    }
}

}  // namespace

TEST(Determinism, SameSeedAndScriptGiveTheSameTrace) {
    // A whole session: a run steered by a finger, paused and resumed, ended, the results,
    // the shop and back, and a second run from the results screen.
    Script s;
    s.playFromMenu(kMenuReady)
        .at(6.9, "down 0.5 0.7")
        .at(7.1, "move 0.3 0.7")
        .at(7.4, "move 0.7 0.7")
        .at(7.6, "up")
        .at(7.8, "press PauseButton")
        .at(9.0, "press ResumeButton")
        .at(12.0, "tap 0.2 0.6")
        .at(12.5, "event PlayerDeath")
        .at(17.0, "press ShopButton")
        .at(18.0, "press BackButton")
        .at(19.0, "press PlayButton")
        .at(23.0, "event PlayerDeath");
    Device one, two;
    Launch a = one.launch(s, 26);
    Launch b = two.launch(s, 26);
    EXPECT_EQ(a.exitCode, 0) << a.errHead();
    EXPECT_EQ(b.exitCode, 0) << b.errHead();
    // The session went where the script meant it to go.
    ASSERT_NE(a.trace.find("enter", "ShopState", a.trace.find("enter", "PostGameState")), Trace::npos)
        << a.trace.excerpt();
    EXPECT_EQ(a.trace.count("gameStartedEvent"), 2u) << a.trace.excerpt();
    EXPECT_TRUE(a.traceText == b.traceText) << firstDifference(a.traceText, b.traceText);
}
