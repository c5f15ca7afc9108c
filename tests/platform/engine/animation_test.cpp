/*
 * Drives an Animator through World::step and reads the outcome from an EventLog on the same
 * object, which keeps each event's name and the world time at which it came. The fixture builds a
 * looping Run state and a 0.5 s Attack state with three events, joined by a triggered transition
 * one way and an end-of-state transition back. The tests start in Run, and a single step can take
 * a transition, advance the state and fire several events.
 */
#include "platform/engine/animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/world.h"

using namespace engine;

namespace {

struct EventLog : Component {
    std::vector<std::string> events;
    std::vector<double> at;
    void onAnimationEvent(std::string_view name) override {
        events.emplace_back(name);
        at.push_back(world().time().time);
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // World is shared between tests, so what an earlier one left must go first. The reference
        // w is bound before SetUp runs, so the tests rely on the reset keeping the same World
        // object.
        World::reset();
        GameObject* o = w.createObject("yeti");
        log = o->addComponent<EventLog>();
        anim = o->addComponent<Animator>();
        // The handle is called idle, but the state it stands for is "Run".
        idle = anim->addState("Run", 1.0f, true);
        attack = anim->addState("Attack", 0.5f);
        // Events sit at both ends of the state: the one at 0 is due as soon as Attack begins, and
        // the one at 0.5 must still fire before the transition leaves.
        anim->addEvent(attack, 0.0f, "windUp");
        anim->addEvent(attack, 0.3f, "strike");
        anim->addEvent(attack, 0.5f, "attackComplete");
        anim->addTransition(idle, attack, "Attack");
        anim->addTransitionAtEnd(attack, idle);
    }
    void step(float dt = 0.1f) { w.step(dt, dt); }
    World& w = World::get();
    EventLog* log = nullptr;
    Animator* anim = nullptr;
    int idle = 0, attack = 0;
};

TEST_F(AnimatorTest, TriggerStartsTheStateAndEventsFireWhenTimePassesThem) {
    step();
    EXPECT_TRUE(anim->isInState("Run"));
    anim->setTrigger("Attack");
    EXPECT_TRUE(anim->isTriggerSet("Attack"));
    step();  // t = 0.2: enters Attack, advances to 0.1
    EXPECT_TRUE(anim->isInState("Attack"));
    EXPECT_FALSE(anim->isTriggerSet("Attack"));  // used up
    EXPECT_EQ(log->events, (std::vector<std::string>{"windUp"}));
    step();
    step();  // state time 0.3: strike is due now, not a frame late
    EXPECT_EQ(log->events, (std::vector<std::string>{"windUp", "strike"}));
    // The step ending at world time 0.2 already counts 0.1 s of Attack, so state time 0.3 falls at
    // 0.4.
    EXPECT_NEAR(log->at.back(), 0.4, 1e-6);
    step();
    step();  // state time 0.5: the end, then back to Run
    EXPECT_EQ(log->events.back(), "attackComplete");
    EXPECT_TRUE(anim->isInState("Run"));
    EXPECT_EQ(log->events.size(), 3u);
}

TEST_F(AnimatorTest, TriggerWithoutATransitionWaitsUntilOneFits) {
    anim->play("Attack");
    step();
    anim->setTrigger("Attack");  // no transition from Attack on it
    step();
    EXPECT_TRUE(anim->isTriggerSet("Attack"));
    // Attack stands at 0.2 s here. The third of these steps reaches its end at 0.5 s, which leaves
    // one more for Run to take the trigger.
    for (int i = 0; i < 4; ++i) step();  // Attack ends, Run takes the waiting trigger
    EXPECT_TRUE(anim->isInState("Attack"));
    anim->resetTrigger("Attack");
    EXPECT_FALSE(anim->isTriggerSet(Animator::stringToHash("Attack")));
}

TEST_F(AnimatorTest, LoopingStateRepeatsItsEventsAndCarriesOverTime) {
    anim->addEvent(idle, 0.25f, "step");
    for (int i = 0; i < 10; ++i) step(0.35f);  // 3.5 s of a 1 s loop
    // The event is due at 0.25, 1.25, 2.25 and 3.25 s, hence four. normalizedTime() keeps the
    // completed passes instead of wrapping to 0.5.
    EXPECT_EQ(std::count(log->events.begin(), log->events.end(), "step"), 4);
    EXPECT_NEAR(anim->normalizedTime(), 3.5f, 1e-4f);
    // A frame longer than the state still fires each of its events once per pass.
    anim->play("Attack");
    log->events.clear();
    step(0.6f);
    EXPECT_EQ(log->events, (std::vector<std::string>{"windUp", "strike", "attackComplete"}));
    EXPECT_TRUE(anim->isInState("Run"));
    // Attack uses 0.5 s of the 0.6 s step and Run receives the remaining 0.1 s.
    EXPECT_NEAR(anim->stateTime(), 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, PausedTimeFreezesScaledAnimatorsOnly) {
    auto* ui = w.createObject("ui")->addComponent<Animator>();
    ui->unscaledTime = true;
    ui->addState("Spin", 10.0f);
    w.setTimeScale(0);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_NEAR(anim->stateTime(), 0.0f, 1e-6f);
    EXPECT_NEAR(ui->stateTime(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, HandlerThatChangesStateStopsTheRestOfThePass) {
    struct Jumper : Component {
        Animator* a = nullptr;
        void onAnimationEvent(std::string_view name) override {
            if (name == "strike") a->play("Run");
        }
    };
    anim->gameObject().addComponent<Jumper>()->a = anim;
    anim->play("Attack");
    // The step is long enough to reach attackComplete at 0.5 s, so its absence shows that play()
    // inside a handler cuts the old state's pass short.
    step(0.6f);
    EXPECT_EQ(log->events, (std::vector<std::string>{"windUp", "strike"}));
    EXPECT_TRUE(anim->isInState("Run"));
}

TEST_F(AnimatorTest, DeactivatedAnimatorStandsStill) {
    anim->play("Attack");
    anim->gameObject().setActive(false);
    step();
    step();
    EXPECT_TRUE(log->events.empty());
    EXPECT_EQ(w.animators().count(), 0u);
    // The state chosen by play() outlasts the inactive spell, so windUp, due at 0, fires on the
    // first step after it.
    anim->gameObject().setActive(true);
    step();
    EXPECT_EQ(log->events, (std::vector<std::string>{"windUp"}));
}

TEST_F(AnimatorTest, AnyStateTransitionAndRebind) {
    int hit = anim->addState("Hit", 0.2f);
    anim->addTransition(Animator::kAnyState, hit, "Hit");
    anim->play("Attack");
    // Attack has no transition of its own on this trigger, so only the any-state one can lead to
    // Hit.
    anim->setTrigger("Hit");
    step();
    EXPECT_TRUE(anim->isInState("Hit"));
    // Nothing leads out of Hit on this trigger, so it is still pending when rebind() has to clear
    // it.
    anim->setTrigger("Attack");
    anim->rebind();
    EXPECT_TRUE(anim->isInState("Run"));
    EXPECT_FALSE(anim->isTriggerSet("Attack"));
    EXPECT_EQ(anim->findState("Nope"), -1);
    EXPECT_NE(Animator::stringToHash("Start"), Animator::stringToHash("start"));
    EXPECT_NE(Animator::stringToHash(""), 0);
}

}  // namespace
