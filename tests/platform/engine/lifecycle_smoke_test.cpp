/*
 * Checks the order in which a component's hooks are called over its life and how routines wait on
 * time, frames and other routines. One component records each hook by name, the other its progress
 * as a stage number. The tests reset the World and step it by hand, so each stage can be tied to a
 * particular step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/world.h"

using namespace engine;

namespace {
std::vector<std::string> calls;

struct Probe : Component {
    void awake() override { calls.push_back("awake"); }
    void onEnable() override { calls.push_back("enable"); }
    void start() override { calls.push_back("start"); }
    void update() override { calls.push_back("update"); }
    void lateUpdate() override { calls.push_back("late"); }
    void onDisable() override { calls.push_back("disable"); }
    void onDestroy() override { calls.push_back("destroy"); }
};

struct Waiter : Component {
    int stage = 0;
    Routine run() {
        stage = 1;
        co_await WaitSeconds{1.0f};
        stage = 2;
        co_await child();
        stage = 4;
    }
    Routine child() {
        co_await WaitFrame{};
        stage = 3;
        co_await WaitFrame{};
    }
};
}  // namespace

TEST(LifecycleSmoke, OrderFromCreationToDestruction) {
    World::reset();
    calls.clear();
    World& w = World::get();
    GameObject* o = w.createObject("probe");
    o->addComponent<Probe>();
    w.step(0.1f, 0.1f);
    w.destroy(o);
    EXPECT_EQ(w.find("probe"), nullptr);
    // Another step follows the destruction, yet the list below has a single update.
    w.step(0.1f, 0.1f);
    std::vector<std::string> want{"awake", "enable", "start", "update", "late", "disable", "destroy"};
    EXPECT_EQ(calls, want);
}

TEST(LifecycleSmoke, RoutineWaitsAndChild) {
    World::reset();
    World& w = World::get();
    auto* c = w.createObject("w")->addComponent<Waiter>();
    c->startRoutine(c->run());
    // startRoutine runs the body up to its first wait at once, before any step.
    EXPECT_EQ(c->stage, 1);
    for (int i = 0; i < 9; ++i) w.step(0.1f, 0.1f);
    EXPECT_EQ(c->stage, 1);
    // The tenth step completes the 1 s wait. The child starts and stops at its own first wait, so
    // the stage stays at 2.
    w.step(0.1f, 0.1f);
    EXPECT_EQ(c->stage, 2);
    w.step(0.1f, 0.1f);
    EXPECT_EQ(c->stage, 3);
    // The child ends and run() continues within this same step, so returning costs no extra frame.
    w.step(0.1f, 0.1f);
    EXPECT_EQ(c->stage, 4);
    EXPECT_EQ(w.routines().runningCount(), 0u);
}
