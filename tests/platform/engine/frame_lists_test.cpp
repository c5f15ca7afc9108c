// The frame loop calls only components with work, from lists kept as they are enabled,
// disabled, activated and destroyed: the calls must be those of a walk over every
// component in the order they were added.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/world.h"

using namespace engine;

namespace {

// One log for all the components here, in call order. Tests clear it just before the frames they
// judge.
std::vector<std::string> calls;

struct Ticker : Component {
    std::string tag;
    std::function<void()> onUpdate;  // runs once, in the first update after it is set
    explicit Ticker(std::string t) : tag(std::move(t)) {}
    void start() override { calls.push_back(tag + ".start"); }
    void update() override {
        // Logged before the action runs, so the log shows who was called ahead of whatever the
        // action changes.
        calls.push_back(tag + ".update");
        if (onUpdate) {
            // The action is taken out and the member emptied before the call. That makes it run
            // once, and the explicit null is needed because a moved-from std::function has no
            // specified content.
            auto fn = std::move(onUpdate);
            onUpdate = nullptr;
            fn();
        }
    }
};

// Only late updates: it starts, and is never called in the update sweep.
struct LateOnly : Component {
    void start() override { calls.push_back("late.start"); }
    void lateUpdate() override { calls.push_back("late.late"); }
};

using Calls = std::vector<std::string>;

// The set-up runs between frames, after a first step has used up the start calls, so both expected
// lists hold updates only.
struct Case {
    const char* what;
    // Given a, b, c (added in that order, each on its own object), sets up the frame.
    std::function<void(Ticker& a, Ticker& b, Ticker& c)> setUp;
    Calls frame;  // the next frame's calls
    Calls after;  // the frame after
};

TEST(FrameLists, CallsWhatAWalkOverEveryComponentWouldCall) {
    const std::vector<Case> cases = {
        {"a disables c ahead of the sweep: c is not called",
         [](Ticker& a, Ticker&, Ticker& c) { a.onUpdate = [&c] { c.setEnabled(false); }; },
         {"a.update", "b.update"},
         {"a.update", "b.update"}},
        {"a enables b ahead of the sweep: b is called this frame",
         [](Ticker& a, Ticker& b, Ticker&) {
             // Switched off before the frame, so b is missing from the list when the sweep begins
             // and has to be taken in while it runs.
             b.setEnabled(false);
             a.onUpdate = [&b] { b.setEnabled(true); };
         },
         {"a.update", "b.update", "c.update"},
         {"a.update", "b.update", "c.update"}},
        {"c enables a behind the sweep: a waits for the next frame, and keeps its place",
         [](Ticker& a, Ticker&, Ticker& c) {
             // The sweep has passed a's place by the time c acts, so calling a in the same frame
             // would put it out of order.
             a.setEnabled(false);
             c.onUpdate = [&a] { a.setEnabled(true); };
         },
         {"b.update", "c.update"},
         {"a.update", "b.update", "c.update"}},
        {"a re-enabled keeps its place before b and c",
         [](Ticker& a, Ticker&, Ticker&) {
             // Adding a back at the end of the list would give b, c, a; its place comes from the
             // order of adding, not of enabling.
             a.setEnabled(false);
             a.setEnabled(true);
         },
         {"a.update", "b.update", "c.update"},
         {"a.update", "b.update", "c.update"}},
        {"a parks b's object and brings it back in the same update: b is still called",
         [](Ticker& a, Ticker& b, Ticker&) {
             // Leaving and returning in mid-sweep must neither lose b's call nor give it two.
             a.onUpdate = [&b] {
                 b.gameObject().setActive(false);
                 b.gameObject().setActive(true);
             };
         },
         {"a.update", "b.update", "c.update"},
         {"a.update", "b.update", "c.update"}},
        {"b destroys a and c: c is silent at once, a was already called",
         [](Ticker& a, Ticker& b, Ticker& c) {
             // Only c is still to come when b acts. The line a.update is already in the log, so
             // a's removal shows first in the frame after.
             b.onUpdate = [&a, &c] {
                 a.world().destroy(&a.gameObject());
                 c.world().destroy(&c.gameObject());
             };
         },
         {"a.update", "b.update"},
         {"b.update"}},
        {"b's object made inactive before the frame, active again after it",
         [](Ticker&, Ticker& b, Ticker& c) {
             // c acts after b's place has been passed, so b comes back only in the second frame.
             b.gameObject().setActive(false);
             c.onUpdate = [&b] { b.gameObject().setActive(true); };
         },
         {"a.update", "c.update"},
         {"a.update", "b.update", "c.update"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        World::reset();
        World& w = World::get();
        Ticker* a = w.createObject("a")->addComponent<Ticker>("a");
        Ticker* b = w.createObject("b")->addComponent<Ticker>("b");
        Ticker* c = w.createObject("c")->addComponent<Ticker>("c");
        // Spends the three starts, which would otherwise show up in the first judged frame.
        w.step(0.1f, 0.1f);
        k.setUp(*a, *b, *c);
        calls.clear();
        w.step(0.1f, 0.1f);
        EXPECT_EQ(calls, k.frame);
        calls.clear();
        // The actions are used up by now, so this frame shows the lasting effect of the change.
        w.step(0.1f, 0.1f);
        EXPECT_EQ(calls, k.after);
    }
}

TEST(FrameLists, StartWaitsForEnableAndComesOnceWhateverTheToggling) {
    World::reset();
    World& w = World::get();
    GameObject* o = w.createObject("o");
    o->setActive(false);  // parked, as a pool makes its objects
    Ticker* t = o->addComponent<Ticker>("t");
    o->addComponent<LateOnly>();
    calls.clear();
    for (int i = 0; i < 3; ++i) w.step(0.1f, 0.1f);
    EXPECT_TRUE(calls.empty());  // never started while parked
    o->setActive(true);
    t->setEnabled(false);
    w.step(0.1f, 0.1f);
    // The object is active but the ticker is still disabled, so only the other component starts.
    EXPECT_EQ(calls, (Calls{"late.start", "late.late"}));
    calls.clear();
    t->setEnabled(true);
    o->setActive(false);
    o->setActive(true);
    w.step(0.1f, 0.1f);
    w.step(0.1f, 0.1f);
    // Neither the enabling nor the object's round trip brings a second start: t starts once over
    // two frames, and the late component, which started earlier, does not start again.
    EXPECT_EQ(calls, (Calls{"t.start", "t.update", "late.late", "t.update", "late.late"}));
}

TEST(FrameLists, AComponentStartedThisFrameThatEnablesAnotherAheadStartsItToo) {
    World::reset();
    World& w = World::get();
    struct Enabler : Component {
        Component* other = nullptr;
        void start() override {
            calls.push_back("enabler.start");
            other->setEnabled(true);
        }
    };
    auto* e = w.createObject("e")->addComponent<Enabler>();
    Ticker* t = w.createObject("t")->addComponent<Ticker>("t");
    // Disabled before any step, so its start is still owed when the enabler switches it on.
    t->setEnabled(false);
    // Has to be set before the first step, because start() uses the pointer without a check.
    e->other = t;
    calls.clear();
    w.step(0.1f, 0.1f);
    // The enabler was added first, so t still lies ahead of it and gets both its start and its
    // update in the same frame.
    EXPECT_EQ(calls, (Calls{"enabler.start", "t.start", "t.update"}));
}

}  // namespace
