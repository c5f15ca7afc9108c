// The animation controller: a small graph of timed states with transitions on named
// triggers or at a state's end, and timed animation events. Animators advance in the
// frame's animation phase (after routines, before late update) by scaled time, or by
// unscaled time when asked; events go to every component of the animator's object
// (disabled ones too) as onAnimationEvent(name).
//
//   auto* a = o->addComponent<Animator>();
//   int idle = a->addState("Idle", 1.0f, true);   // the first state is the entry state
//   int attack = a->addState("Attack", 0.8f);
//   a->addEvent(attack, 0.5f, "strike");
//   a->addEvent(attack, 0.8f, "attackComplete");
//   a->addTransition(idle, attack, "Attack");      // on the trigger
//   a->addTransitionAtEnd(attack, idle);           // when the state ends
//   a->setTrigger("Attack");
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object.h"

namespace engine {

class Animator : public Component {
public:
    static constexpr int kAnyState = -1;

    // Stable id of a trigger or state name (never 0).
    static int stringToHash(std::string_view name);

    // Building the graph. A state's events fire when its time passes theirs (an event at 0
    // fires when the state is entered); a looping state fires them again every cycle.
    int addState(std::string name, float durationSeconds, bool loop = false);
    void addEvent(int state, float timeSeconds, std::string name);
    // From `from` (or kAnyState) to `to` as soon as the trigger is set; the trigger is used up.
    void addTransition(int from, int to, std::string_view trigger);
    // From `from` to `to` when `from` reaches its end, time carrying over.
    void addTransitionAtEnd(int from, int to);
    int stateCount() const { return static_cast<int>(states_.size()); }
    int findState(std::string_view name) const;  // -1 when missing

    // A set trigger stays set until a transition uses it or it is reset.
    void setTrigger(std::string_view name) { setTrigger(stringToHash(name)); }
    void setTrigger(int hash);
    void resetTrigger(std::string_view name) { resetTrigger(stringToHash(name)); }
    void resetTrigger(int hash);
    bool isTriggerSet(std::string_view name) const { return isTriggerSet(stringToHash(name)); }
    bool isTriggerSet(int hash) const;

    // Jumps to a state at a point of its length (0 the start, 1 the end); events at that
    // point and later fire as time passes them.
    void play(std::string_view state, float normalizedTime = 0);
    void play(int state, float normalizedTime = 0);
    // Back to the entry state at its start, with every trigger reset.
    void rebind();

    int currentState() const { return current_; }
    const std::string& currentStateName() const;
    bool isInState(std::string_view name) const { return current_ >= 0 && currentStateName() == name; }
    float stateTime() const { return time_; }
    // Time in the state over its length; counts whole loops for a looping state.
    float normalizedTime() const;

    float speed = 1.0f;
    bool unscaledTime = false;

    // Advances the graph; the frame loop calls it through Animators.
    void advance(float deltaSeconds);

    void onEnable() override;
    void onDisable() override;

private:
    friend class Animators;
    struct AnimEvent {
        float time;
        std::string name;
    };
    struct State {
        std::string name;
        float duration;
        bool loop;
        std::vector<AnimEvent> events;  // by time
    };
    struct Transition {
        int from, to, trigger;  // trigger 0: at the end
    };
    void enter(int state, float time);
    bool takeTriggerTransition();
    // Sends the events of the current state in (from, to], or [from, to] when inclusive.
    // False when a handler changed the state or destroyed the object.
    bool fire(float from, float to, bool inclusive);

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<int> triggers_;  // set trigger hashes
    int current_ = -1;
    float time_ = 0;
    int loops_ = 0;
    bool entered_ = false;  // the entry point's events are still due
    uint32_t generation_ = 0;
    int slot_ = -1;
};

// Every enabled animator; owned by World, advanced in the animation phase.
class Animators {
public:
    void add(Animator* a);
    void remove(Animator* a);
    void update(float deltaTime, float unscaledDeltaTime);
    size_t count() const { return count_; }

private:
    std::vector<Animator*> list_;
    size_t count_ = 0;
    bool updating_ = false;
    bool holes_ = false;
};

}  // namespace engine
