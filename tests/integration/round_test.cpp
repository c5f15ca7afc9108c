// One run from the outside: the countdown, pausing and resuming, abandoning, and the
// wait after the skier's death.
#include <gtest/gtest.h>

#include "game_run.h"

using integ::Device;
using integ::kFrame;
using integ::kMenuReady;
using integ::Launch;
using integ::Script;
using integ::Trace;

namespace {

// Timers fire on the first frame boundary at or after their time.
constexpr double kTimerSlack = 1.5 * kFrame;

// The game starts at most 0.7 s after the play press (two tweened screens), so its
// countdown runs until at least 6.2 s and skiing has begun by 6.7 s.
constexpr double kPauseInCountdown = kMenuReady + 1.3;
constexpr double kPauseWhileSkiing = kMenuReady + 3.2;

}  // namespace

TEST(Round, StartsTwoSecondsOfGameTimeAfterTheGameStarts) {
    struct Case {
        const char* name;
        double pauseAt;  // 0: no pause
    };
    const Case cases[] = {{"straight", 0}, {"paused during the countdown", kPauseInCountdown}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device;
        Script s;
        s.playFromMenu(kMenuReady);
        if (c.pauseAt > 0) s.at(c.pauseAt, "press PauseButton").at(c.pauseAt + 1.5, "press ResumeButton");
        Launch run = device.launch(s, 9);
        EXPECT_EQ(run.exitCode, 0) << run.errHead();
        const Trace& tr = run.trace;

        const size_t started = tr.find("gameStartedEvent");
        const size_t halfSecond = tr.find("gameStartsInHalfSecondEvent", {}, started);
        const size_t round = tr.find("roundStartedEvent", {}, started);
        ASSERT_NE(round, Trace::npos) << tr.excerpt();
        ASSERT_NE(halfSecond, Trace::npos) << tr.excerpt();
        EXPECT_EQ(tr.count("roundStartedEvent"), 1u) << tr.excerpt();
        EXPECT_NEAR(tr.t(halfSecond) - tr.t(started), 1.5, kTimerSlack) << tr.excerpt(started, round + 1);
        EXPECT_NEAR(tr.t(round) - tr.t(started), 2.0, kTimerSlack) << tr.excerpt(started, round + 1);
        if (c.pauseAt > 0) {
            // The pause really fell inside the countdown, and its real time did not count.
            const size_t paused = tr.find("enter", "PauseGameState", started);
            ASSERT_LT(paused, round) << tr.excerpt(started, round + 1);
            EXPECT_LT(tr.find("gameResumedEvent", {}, paused), round) << tr.excerpt(started, round + 1);
            EXPECT_GT(tr.ut(round) - tr.ut(started), 2.0 + 1.5 + 2.3) << tr.excerpt(started, round + 1);
        } else {
            EXPECT_NEAR(tr.ut(round) - tr.ut(started), 2.0, kTimerSlack);
        }
    }
}

TEST(Round, ResumesTwoPointThreeSecondsAfterLeavingThePauseScreen) {
    struct Case {
        const char* name;
        double pauseAt;
    };
    const Case cases[] = {{"during the countdown", kPauseInCountdown}, {"while skiing", kPauseWhileSkiing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device;
        Script s;
        s.playFromMenu(kMenuReady).at(c.pauseAt, "press PauseButton").at(c.pauseAt + 1.5, "press ResumeButton");
        Launch run = device.launch(s, 10);
        EXPECT_EQ(run.exitCode, 0) << run.errHead();
        const Trace& tr = run.trace;

        const size_t paused = tr.find("enter", "PauseGameState");
        const size_t left = tr.find("exit", "PauseGameState", paused);
        ASSERT_NE(left, Trace::npos) << tr.excerpt();
        const size_t resumed = tr.find("gameResumedEvent", {}, paused);
        ASSERT_NE(resumed, Trace::npos) << tr.excerpt(paused);
        EXPECT_EQ(tr.count("gamePausedEvent"), 1u) << tr.excerpt();
        EXPECT_EQ(tr.count("gameResumedEvent"), 1u) << tr.excerpt();
        ASSERT_GT(resumed, left) << tr.excerpt(paused);
        EXPECT_EQ(tr.find("enter", "ResumingGameState", left), left + 1) << tr.excerpt(paused, resumed + 1);
        EXPECT_NEAR(tr.ut(resumed) - tr.ut(left), 2.3, kTimerSlack) << tr.excerpt(paused, resumed + 1);
        // The game stayed frozen through the pause screen and the resume countdown.
        EXPECT_DOUBLE_EQ(tr.t(resumed), tr.t(paused)) << tr.excerpt(paused, resumed + 1);
        const size_t play = tr.find("enter", "PlayGameState", left);
        ASSERT_NE(play, Trace::npos) << tr.excerpt(paused);
        EXPECT_EQ(tr.ut(play), tr.ut(resumed));
        EXPECT_GT(tr.t(tr.size() - 1), tr.t(resumed)) << "game time runs again";
    }
}

TEST(Round, AbandoningFromThePauseScreenEndsTheRunWithoutResults) {
    Device device;
    Script s;
    s.playFromMenu(kMenuReady).at(kPauseWhileSkiing, "press PauseButton").at(kPauseWhileSkiing + 1.5,
                                                                            "press QuitRunButton");
    Launch run = device.launch(s, 9);
    EXPECT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;

    const size_t paused = tr.find("enter", "PauseGameState");
    ASSERT_NE(paused, Trace::npos) << tr.excerpt();
    const size_t resumed = tr.find("gameResumedEvent", {}, paused);
    const size_t ended = tr.find("gameEndedEvent", {}, paused);
    const size_t menu = tr.find("enter", "PreGameState", paused);
    ASSERT_NE(ended, Trace::npos) << tr.excerpt(paused);
    ASSERT_NE(menu, Trace::npos) << tr.excerpt(paused);
    EXPECT_LT(resumed, ended) << "unfrozen before the run is cleared\n" << tr.excerpt(paused);
    EXPECT_LT(tr.find("exit", "AnyGameState", paused), menu) << tr.excerpt(paused);
    EXPECT_EQ(tr.leafStatesEntered(paused), (std::vector<std::string>{"PauseGameState", "PreGameState"}))
        << tr.excerpt(paused);
    EXPECT_GT(tr.t(tr.size() - 1), tr.t(menu)) << "game time runs again on the menu";
}

namespace {

// A run that ends soon after skiing begins, whether the skier dies on its own or by the
// scripted death, then the end-of-run wait.
Script runEndingInTheWait() {
    Script s;
    s.playFromMenu(kMenuReady).at(kMenuReady + 3.0, "event PlayerDeath");
    return s;
}

}  // namespace

TEST(EndOfRun, WaitLeadsToResultsAfterThreeSeconds) {
    Device device;
    Launch run = device.launch(runEndingInTheWait(), 14);
    EXPECT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;

    const size_t wait = tr.find("enter", "EndGameWaitState");
    ASSERT_NE(wait, Trace::npos) << tr.excerpt();
    const size_t results = tr.find("enter", "PostGameState", wait);
    ASSERT_NE(results, Trace::npos) << tr.excerpt(wait);
    EXPECT_NEAR(tr.ut(results) - tr.ut(wait), 3.0, kTimerSlack) << tr.excerpt(wait, results + 1);
    // The game group is left on the way: the run is cleared before the results show.
    const size_t groupLeft = tr.find("exit", "AnyGameState", wait);
    const size_t ended = tr.find("gameEndedEvent", {}, wait);
    EXPECT_LT(groupLeft, results) << tr.excerpt(wait, results + 1);
    EXPECT_LT(ended, results) << tr.excerpt(wait, results + 1);
    EXPECT_LT(tr.find("enter", "AnyMenuState", wait), results) << tr.excerpt(wait, results + 1);
    EXPECT_EQ(tr.count("gameEndedEvent"), 1u) << tr.excerpt();
}

TEST(EndOfRun, TapAtHalfASecondIsIgnoredAndOneAtPointEightOpensTheResults) {
    Device device;
    // Find when the wait begins, then tap relative to it: the same seed and script replay
    // the same run up to the first tap.
    Launch plain = device.launch(runEndingInTheWait(), 14);
    const size_t plainWait = plain.trace.find("enter", "EndGameWaitState");
    ASSERT_NE(plainWait, Trace::npos) << plain.trace.excerpt();
    const double waitUt = plain.trace.ut(plainWait);

    Device again;
    Script taps = runEndingInTheWait();
    taps.at(waitUt + 0.5, "tap 0.5 0.1").at(waitUt + 0.8, "tap 0.5 0.1");
    Launch run = again.launch(taps, 14);
    EXPECT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;

    const size_t wait = tr.find("enter", "EndGameWaitState");
    ASSERT_NE(wait, Trace::npos) << tr.excerpt();
    ASSERT_DOUBLE_EQ(tr.ut(wait), waitUt) << "the run did not replay the same way";
    std::vector<size_t> skips = tr.findAll("flow", "Forward");
    ASSERT_EQ(skips.size(), 2u) << "each tap on the wait screen raises Forward\n" << tr.excerpt(wait);
    EXPECT_NEAR(tr.ut(skips[0]) - waitUt, 0.5, 3 * kFrame) << tr.excerpt(wait);
    EXPECT_NEAR(tr.ut(skips[1]) - waitUt, 0.8, 3 * kFrame) << tr.excerpt(wait);
    // The first tap changed nothing; the second one opened the results at once.
    EXPECT_EQ(tr.find("exit", "EndGameWaitState", wait), tr.find("exit", "EndGameWaitState", skips[1]))
        << tr.excerpt(wait);
    const size_t results = tr.find("enter", "PostGameState", wait);
    ASSERT_NE(results, Trace::npos) << tr.excerpt(wait);
    EXPECT_GT(results, skips[1]) << tr.excerpt(wait);
    EXPECT_EQ(tr.ut(results), tr.ut(skips[1])) << tr.excerpt(wait);
}

TEST(EndOfRun, SkiersOwnDeathEndsTheRoundAndTheWaitFollowsOneSecondLater) {
    // No steering: the skier runs into something on its own.
    Device device;
    Launch run = device.launch(Script().playFromMenu(kMenuReady), 60);
    EXPECT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;

    const size_t dead = tr.find("playerDead");
    ASSERT_NE(dead, Trace::npos) << "the skier never died\n" << tr.excerpt();
    EXPECT_GT(dead, tr.find("roundStartedEvent")) << tr.excerpt();
    const size_t roundEnded = tr.find("roundEndedEvent", {}, dead);
    ASSERT_NE(roundEnded, Trace::npos) << tr.excerpt(dead);
    EXPECT_EQ(tr.ut(roundEnded), tr.ut(dead)) << tr.excerpt(dead);
    const size_t postRound = tr.find("postRoundEvent", {}, dead);
    const size_t wait = tr.find("enter", "EndGameWaitState", dead);
    ASSERT_NE(wait, Trace::npos) << tr.excerpt(dead);
    EXPECT_NEAR(tr.t(postRound) - tr.t(dead), 1.0, kTimerSlack) << tr.excerpt(dead, wait + 1);
    EXPECT_EQ(tr.ut(wait), tr.ut(postRound)) << tr.excerpt(dead, wait + 1);
    // Playing to the wait stays inside the game group.
    EXPECT_EQ(tr.count("exit", "AnyGameState", dead, wait), 0u) << tr.excerpt(dead, wait + 1);
    EXPECT_EQ(tr.count("roundEndedEvent"), 1u) << tr.excerpt();
    EXPECT_NE(tr.find("enter", "PostGameState", wait), Trace::npos) << tr.excerpt(wait);
}
