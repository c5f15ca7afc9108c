/*
 * Checks timers and the stopwatch by stepping the world in frames of known length, usually 0.1 s,
 * and counting callbacks. A test arms a timer, runs some frames and compares the count, with a
 * frame or so to spare because float sums rarely hit a period exactly. The harder cases arm,
 * destroy or replace a timer from inside its own callback. Timers live as objects in the world, so
 * the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "util/stopwatch.h"
#include "util/timer.h"

using slopes::Timer;

namespace {
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::reset(); }
    void TearDown() override { engine::World::reset(); }
    // Steps n frames of dt seconds at the given time scale.
    void run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) engine::world().step(dt, dt);
    }
};
}  // namespace

TEST_F(TimerTest, LoopingTimerCallsOncePerPeriodAndKeepsItsCallback) {
    Timer* t = Timer::create();
    int calls = 0;
    t->setTimer(1.0f, [&] { ++calls; }, true);
    run(1);  // created this frame: starts next frame
    // At most 3.2 s have passed in total, so three periods of 1 s fit and a fourth does not.
    run(31);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(t->isRunning());
}

TEST_F(TimerTest, ReArmingFromTheCallbackReplacesCallbackAndStopsLooping) {
    Timer* t = Timer::create();
    int first = 0, second = 0;
    // The inner call replaces both the callback and the loop flag. The 5 s run below would show
    // repeated calls if looping had survived.
    t->setTimer(0.5f, [&] {
        ++first;
        t->setTimer(1.0f, [&] { ++second; }, false);
    }, true);
    run(50);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(t->isRunning());
}

TEST_F(TimerTest, LoopingTimerExpiringInTheFrameItWasArmedKeepsLooping) {
    Timer* t = Timer::create();
    run(2);
    int calls = 0;
    // Armed during this frame's update, before the timer's own update runs.
    struct Arm : engine::Component {
        Timer* t;
        int* calls;
        bool done = false;
        // Arms the timer once, in the first update, so that later frames depend on the loop alone.
        void update() override {
            if (done) return;
            done = true;
            // A duration of zero has already expired when the timer's own update comes round in
            // the same frame. The counter's address is copied in, so the callback does not refer
            // back to this component.
            t->setTimer(0.0f, [c = calls] { ++*c; }, true);
        }
    };
    // The arming component must update before the timer: a fresh object updates later,
    // so re-create the timer after it.
    t->destroy();
    run(1);
    // Created before the new timer, since the order of creation decides which updates first.
    engine::GameObject* armer = engine::world().createObject("armer");
    auto* arm = armer->addComponent<Arm>();
    t = Timer::create();
    arm->t = t;
    arm->calls = &calls;
    run(1);  // both start next frame
    run(3);
    EXPECT_GE(calls, 3);
    EXPECT_TRUE(t->isRunning());
}

TEST_F(TimerTest, ResetClearPreventsTheCallbackAndALaterArmStartsFresh) {
    Timer* t = Timer::create();
    int calls = 0;
    t->setTimer(1.0f, [&] { ++calls; });
    // Half of the 1 s period passes before the clear.
    run(5);
    t->resetClear();
    run(20);
    EXPECT_EQ(calls, 0);
    t->setTimer(0.3f, [&] { calls += 10; });
    // 0.2 s of the new 0.3 s: if the earlier 0.5 s still counted, the callback would have come by
    // now.
    run(2);
    EXPECT_EQ(calls, 0);
    run(2);
    EXPECT_EQ(calls, 10);
}

TEST_F(TimerTest, UnscaledTimersRunWhileTheGameIsFrozen) {
    Timer* real = Timer::create();
    real->ignoreTimeScale = true;
    Timer* game = Timer::create();
    int realCalls = 0, gameCalls = 0;
    real->setTimer(0.5f, [&] { ++realCalls; });
    game->setTimer(0.5f, [&] { ++gameCalls; });
    // A scale of 0 stops scaled time while frames go on. In 2 s of real time only the timer that
    // ignores the scale can expire.
    engine::world().setTimeScale(0);
    run(20);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
    engine::world().setTimeScale(1);
    run(10);
    EXPECT_EQ(gameCalls, 1);
}

TEST_F(TimerTest, PausedTimerKeepsItsTimeAndArmingDoesNotUnpause) {
    Timer* t = Timer::create();
    int calls = 0;
    t->pause();
    t->setTimer(0.2f, [&] { ++calls; });
    run(10);
    EXPECT_EQ(calls, 0);
    // A paused timer still counts as running; it just gains no time.
    EXPECT_TRUE(t->isRunning());
    t->resume();
    run(3);
    EXPECT_EQ(calls, 1);

    // The global pause holds back a timer that isn't paused itself.
    Timer::globalPause();
    t->setTimer(0.2f, [&] { ++calls; });
    run(10);
    EXPECT_EQ(calls, 1);
    Timer::globalResume();
    run(3);
    EXPECT_EQ(calls, 2);
}

TEST_F(TimerTest, SelfDestructTimerRunsOnceAndRefusesEmptyRequests) {
    int calls = 0;
    // A zero delay or an empty callback creates no timer and returns null.
    EXPECT_EQ(Timer::doThisAndSelfDestruct(0, [&] { ++calls; }), nullptr);
    EXPECT_EQ(Timer::doThisAndSelfDestruct(1, nullptr), nullptr);
    EXPECT_NE(Timer::doThisAndSelfDestruct(0.3f, [&] { ++calls; }), nullptr);
    run(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine::world().find("Timer-AutoDestruct"), nullptr);
}

TEST_F(TimerTest, DestroyingATimerInsideItsCallbackIsSafe) {
    Timer* t = Timer::create();
    int calls = 0;
    t->setTimer(0.1f, [&] {
        t->destroy();
        ++calls;  // still inside the callback: the timer must not be gone yet
    }, true);
    // The listener belongs to the same dispatch, so it is still called after the first callback
    // destroyed the timer: one call from each makes 2, and looping adds no more.
    t->addListener([&] { ++calls; });
    run(10);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(engine::world().find("Timer"), nullptr);
}

TEST_F(TimerTest, ArmingInsideACallbackDoesNotDisturbTheOthersOfThatDispatch) {
    Timer* t = Timer::create();
    std::vector<std::string> order;
    t->setTimer(0.1f, [&] {
        order.push_back("a");
        // Replaces the callbacks while they are being called. "b" must still run in this dispatch,
        // and "new" has to wait for a later frame.
        t->setTimer(0.1f, [&] { order.push_back("new"); });
    });
    t->addListener([&] { order.push_back("b"); });
    run(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    run(2);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "new"}));
}

TEST_F(TimerTest, ForceFinishOnlyWhenRunning) {
    Timer* t = Timer::create();
    int calls = 0;
    // Not armed yet, so there is nothing to finish.
    t->forceImmediateFinish();
    t->setTimer(10, [&] { ++calls; });
    t->forceImmediateFinish();
    // The forced finish before this one stopped the timer, so the count stays at 1 although no
    // frame has run.
    t->forceImmediateFinish();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t->isRunning());
}

TEST_F(TimerTest, StopWatchCountsScaledTimeAndFormats) {
    slopes::StopWatch::start();
    run(1);
    run(10);
    // The tolerance is one frame of 0.1 s plus a little for rounding.
    EXPECT_NEAR(slopes::StopWatch::getTimeFloat(), 1.0f, 0.11f);
    slopes::StopWatch::pause();
    // Another second of frames must not change the paused reading.
    run(10);
    EXPECT_NEAR(slopes::StopWatch::getTimeFloat(), 1.0f, 0.11f);

    // Minutes, seconds and hundredths. Hundredths are cut, not rounded: 0.999 gives 99 and doesn't
    // carry into the seconds. The short form leaves out the minutes while they are zero.
    struct Case {
        float seconds;
        const char* full;
        const char* shortForm;
    } cases[] = {
        {65.42f, "01:05:42", "01:05:42"},
        {5.42f, "00:05:42", "05:42"},
        {0.999f, "00:00:99", "00:99"},
        {3599.99f, "59:59:99", "59:59:99"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(slopes::formatTimeLong(c.seconds), c.full) << c.seconds;
        EXPECT_EQ(slopes::formatTimeShort(c.seconds), c.shortForm) << c.seconds;
    }
    // A time of zero is shown as dashes, meaning no time.
    EXPECT_EQ(slopes::StopWatch::getTimeString(0.0f), "--:--:--");
    EXPECT_EQ(slopes::StopWatch::getTimeString(65.42f), "01:05:42");
    slopes::StopWatch::destroyInstance();
}
