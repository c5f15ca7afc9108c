// Routine waits and their place in the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/world.h"

using namespace engine;

namespace {

// Shared by the components and routine bodies below, so the order of its entries is the order in
// which things ran. It outlives a single test, so SetUp has to clear it.
std::vector<std::string> trail;

struct Host : Component {
    void update() override { trail.push_back("update"); }
    void lateUpdate() override { trail.push_back("late"); }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // w was bound when the fixture was constructed, before this call, so the tests rely on
        // reset() keeping the same World object.
        World::reset();
        trail.clear();
        host = w.createObject("host")->addComponent<Host>();
    }
    World& w = World::get();
    Host* host = nullptr;
};

// Adds one per completed wait, so *count tells how many times the routine was resumed. The pointer
// is copied into the coroutine but the int is not, so the int must outlive the routine.
Routine frames(int* count, int n) {
    for (int i = 0; i < n; ++i) {
        co_await WaitFrame{};
        ++*count;
    }
}

TEST_F(RoutineTest, FirstStepRunsAtOnceAndWaitFrameResumesAfterUpdate) {
    auto body = []() -> Routine {
        trail.push_back("begin");
        co_await WaitFrame{};
        trail.push_back("resumed");
    };
    // The body runs right here up to its first co_await; no frame step is needed for "begin".
    host->startRoutine(body());
    EXPECT_EQ(trail, (std::vector<std::string>{"begin"}));
    w.step(0.1f, 0.1f);
    EXPECT_EQ(trail, (std::vector<std::string>{"begin", "update", "resumed", "late"}));
}

TEST_F(RoutineTest, RoutineStartedDuringUpdateWaitsAWholeFrame) {
    struct Starter : Component {
        int count = 0;
        bool started = false;
        void update() override {
            // Starts waiting in the middle of a frame whose resume pass is still to come. That
            // pass must skip it, or a one-frame wait would last no time at all.
            if (!started) startRoutine(frames(&count, 10));
            started = true;
        }
    };
    auto* s = w.createObject("s")->addComponent<Starter>();
    w.step(0.1f, 0.1f);
    EXPECT_EQ(s->count, 0);  // not resumed in the frame it began waiting
    w.step(0.1f, 0.1f);
    EXPECT_EQ(s->count, 1);
}

TEST_F(RoutineTest, ScaledSecondsFreezeWhileTimeScaleIsZeroUnscaledDoNot) {
    bool scaledDone = false, unscaledDone = false;
    // The flag goes in as a parameter because parameters are copied into the coroutine's own
    // frame. Captures would stay in the lambda object, which a suspended routine can outlive.
    auto scaled = [](bool* done) -> Routine {
        co_await WaitSeconds{0.5f};
        *done = true;
    };
    auto unscaled = [](bool* done) -> Routine {
        co_await WaitUnscaledSeconds{0.5f};
        *done = true;
    };
    host->startRoutine(scaled(&scaledDone));
    host->startRoutine(unscaled(&unscaledDone));
    w.step(0.2f, 0.2f);
    w.setTimeScale(0);
    // Unscaled time reaches 2.2 s here while game time stays at 0.2 s, so only the unscaled wait
    // of 0.5 s can end.
    for (int i = 0; i < 10; ++i) w.step(0.2f, 0.2f);
    EXPECT_TRUE(unscaledDone);
    EXPECT_FALSE(scaledDone);
    EXPECT_EQ(w.time().deltaTime, 0.0f);
    w.setTimeScale(1);
    w.step(0.2f, 0.2f);
    EXPECT_FALSE(scaledDone);  // 0.4 s of game time so far
    // Game time goes from 0.4 to 0.6 s and passes the 0.5 s deadline.
    w.step(0.2f, 0.2f);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, SecondsWaitResumesOnTheFirstFrameAtOrPastTheDeadline) {
    struct Case {
        float wait, dt;
        int frames;  // frames until it resumes
    };
    // A wait of 0 still takes one frame, and 0.25 by 0.1 ends on the third, at 0.3. The 0.3 case
    // is delicate: added up as doubles, three steps of 0.1f give about 0.3000000045, just under
    // 0.3f at about 0.3000000119, yet it must end on frame 3.
    const Case cases[] = {{0.0f, 0.1f, 1}, {0.3f, 0.1f, 3}, {0.25f, 0.1f, 3}, {1.0f, 0.25f, 4}, {0.05f, 0.1f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.wait << " by " << c.dt);
        // Run again for each case so the clock starts at zero with a fresh host and no routine
        // left over.
        SetUp();
        bool done = false;
        auto body = [](float s, bool* d) -> Routine {
            co_await WaitSeconds{s};
            *d = true;
        };
        host->startRoutine(body(c.wait, &done));
        int frames = 0;
        // The cap turns a routine that never resumes into a failed check instead of an endless
        // loop.
        while (!done && frames < 100) {
            w.step(c.dt, c.dt);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(RoutineTest, EndOfFrameComesAfterLateUpdateAndBeforeAfterFrameCallbacks) {
    auto body = []() -> Routine {
        co_await WaitEndOfFrame{};
        trail.push_back("end of frame");
        co_await WaitEndOfFrame{};  // waiting again means the next frame's end
        trail.push_back("next end");
    };
    host->startRoutine(body());
    // Runs once only: the second step's trail has no "after frame" entry.
    w.callAfterFrame([] { trail.push_back("after frame"); });
    w.step(0.1f, 0.1f);
    EXPECT_EQ(trail, (std::vector<std::string>{"update", "late", "end of frame", "after frame"}));
    trail.clear();
    w.step(0.1f, 0.1f);
    EXPECT_EQ(trail, (std::vector<std::string>{"update", "late", "next end"}));
}

TEST_F(RoutineTest, RoutineStartedAtTheEndOfFrameWaitsForTheNextEndWhereverItLands) {
    // A routine resumed at the end of the frame starts two more that wait for the end of
    // frame: one in a recycled entry, one in a new one. Neither may run in this pass.
    int seen = 0;
    auto waiter = [](int* s) -> Routine {
        co_await WaitEndOfFrame{};
        ++*s;
    };
    int blockerFrames = 0;
    // Its single wait ends in the resume pass after update, so the entry is already free when the
    // spawner resumes at the end of the same frame.
    host->startRoutine(frames(&blockerFrames, 1));  // frees its entry before the end of frame 1
    // The waiter lambda is passed in as a parameter, so the spawner holds its own copy when it
    // resumes later.
    auto spawner = [](Host* h, int* s, decltype(waiter) make) -> Routine {
        co_await WaitEndOfFrame{};
        h->startRoutine(make(s));
        h->startRoutine(make(s));
    };
    host->startRoutine(spawner(host, &seen, waiter));
    // The spawner resumes at the end of this frame and starts both waiters. If the pass also
    // visited entries filled while it runs, seen would already be above 0.
    w.step(0.1f, 0.1f);
    EXPECT_EQ(seen, 0);
    w.step(0.1f, 0.1f);
    EXPECT_EQ(seen, 2);
}

TEST_F(RoutineTest, ChildRoutineRunsToItsEndBeforeTheParentGoesOn) {
    auto child = []() -> Routine {
        trail.push_back("child 1");
        co_await WaitFrame{};
        trail.push_back("child 2");
    };
    auto parent = [](decltype(child) c) -> Routine {
        trail.push_back("parent 1");
        // Awaiting a routine starts it at once, so "child 1" is logged before startRoutine
        // returns. The parent stays suspended through the child's own waits.
        co_await c();
        trail.push_back("parent 2");
        co_await WaitFrame{};
        trail.push_back("parent 3");
    };
    host->startRoutine(parent(child));
    EXPECT_EQ(trail, (std::vector<std::string>{"parent 1", "child 1"}));
    trail.clear();
    w.step(0.1f, 0.1f);
    // The child's end hands straight back to the parent in the same resume.
    EXPECT_EQ(trail, (std::vector<std::string>{"update", "child 2", "parent 2", "late"}));
    trail.clear();
    w.step(0.1f, 0.1f);
    EXPECT_EQ(trail, (std::vector<std::string>{"update", "parent 3", "late"}));
    // Finished routines, the child included, must no longer count as running.
    EXPECT_EQ(w.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, RoutineStoppingItselfNeverResumes) {
    struct Self : Component {
        RoutineId id = 0;
        int steps = 0;
        Routine run() {
            ++steps;
            co_await WaitFrame{};
            ++steps;
            // Stopping does not cut off the code that is running: the body carries on to the next
            // co_await and is never resumed from there, so steps ends at 2.
            stopRoutine(id);
            co_await WaitFrame{};
            ++steps;  // never reached
        }
    };
    auto* s = w.createObject("s")->addComponent<Self>();
    // The first step runs inside startRoutine, before id is assigned. The body therefore reads id
    // only after its first wait.
    s->id = s->startRoutine(s->run());
    EXPECT_TRUE(w.routines().isRunning(s->id));
    for (int i = 0; i < 4; ++i) w.step(0.1f, 0.1f);
    EXPECT_EQ(s->steps, 2);
    EXPECT_FALSE(w.routines().isRunning(s->id));
    EXPECT_EQ(w.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutinesAtOnce) {
    int count = 0;
    GameObject* o = w.createObject("o");
    auto* c = o->addComponent<Host>();
    c->startRoutine(frames(&count, 100));
    w.step(0.1f, 0.1f);
    w.destroy(o);
    // Checked before the next step, so the routine has to go during destroy() itself and not in a
    // later cleanup.
    EXPECT_EQ(w.routines().runningCount(), 0u);
    w.step(0.1f, 0.1f);
    // The one count comes from the step before the destroy.
    EXPECT_EQ(count, 1);
}

TEST_F(RoutineTest, OtherComponentsRoutinesSurviveAStop) {
    int a = 0, b = 0;
    auto* other = w.createObject("other")->addComponent<Host>();
    host->startRoutine(frames(&a, 100));
    other->startRoutine(frames(&b, 100));
    // Both routines are waiting at this point; stopping goes by owner, so only the host's is
    // removed and a stays 0.
    host->stopAllRoutines();
    w.step(0.1f, 0.1f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(RoutineTest, WaitsUseTheirOwnWorldsClock) {
    // A second world with its own time: its waits must not read the shared world's clock.
    World::get().step(5.0f, 5.0f);  // the shared world is far ahead
    // Starts at time zero while the shared world is already at 5 s. A 1 s wait must end when this
    // world reaches 1.0, which takes both half-second steps.
    World local;
    auto* c = local.createObject("c")->addComponent<Host>();
    bool done = false;
    auto body = [](bool* d) -> Routine {
        co_await WaitSeconds{1.0f};
        *d = true;
    };
    c->startRoutine(body(&done));
    local.step(0.5f, 0.5f);
    EXPECT_FALSE(done);
    local.step(0.5f, 0.5f);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, TimeAdvances) {
    w.step(0.25f, 0.5f);
    w.setTimeScale(2);
    w.step(0.25f, 0.5f);
    const Time& t = w.time();
    EXPECT_EQ(t.frameCount, 2);
    // The scale applies to the first argument only: 0.25 times 2 gives 0.5. Game time is then 0.25
    // + 0.5 = 0.75, while unscaled time adds the second argument as given, 0.5 + 0.5 = 1.0.
    EXPECT_FLOAT_EQ(t.deltaTime, 0.5f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.5f);
    EXPECT_DOUBLE_EQ(t.time, 0.75);
    EXPECT_DOUBLE_EQ(t.unscaledTime, 1.0);
}

}  // namespace
