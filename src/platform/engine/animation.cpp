/*
 * Plays a small state graph on one object and steps the registered players once per frame.
 * Animators::update calls advance, which takes at most one trigger transition, then walks along
 * the current state's length, calling fire for each stretch and following end transitions or loops
 * with the time left over. State changes go through enter, whose generation_ bump tells fire that
 * a handler moved the graph under it.
 */
#include "platform/engine/animation.h"

#include <algorithm>

#include "platform/engine/world.h"

namespace engine {

int Animator::stringToHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    auto id = static_cast<int>(h);
    // 0 marks an at-end transition in Transition::trigger, so a name that hashes to 0 is moved to
    // 1.
    return id == 0 ? 1 : id;
}

int Animator::addState(std::string name, float durationSeconds, bool loop) {
    states_.push_back(State{std::move(name), std::max(0.0f, durationSeconds), loop, {}});
    return static_cast<int>(states_.size()) - 1;
}

void Animator::addEvent(int state, float timeSeconds, std::string name) {
    if (state < 0 || state >= stateCount()) return;
    auto& events = states_[static_cast<size_t>(state)].events;
    // upper_bound puts an event after those with the same time, so they fire in the order added;
    // fire relies on the sorted order to stop early.
    auto it = std::upper_bound(events.begin(), events.end(), timeSeconds,
                               [](float t, const AnimEvent& e) { return t < e.time; });
    events.insert(it, AnimEvent{timeSeconds, std::move(name)});
}

void Animator::addTransition(int from, int to, std::string_view trigger) {
    if (to < 0 || to >= stateCount() || from < kAnyState || from >= stateCount()) return;
    transitions_.push_back(Transition{from, to, stringToHash(trigger)});
    // Room for every trigger up front: setting one in play must not allocate.
    triggers_.reserve(transitions_.size());
}

void Animator::addTransitionAtEnd(int from, int to) {
    // kAnyState is refused, since advance matches an end transition's from against the current
    // state alone.
    if (to < 0 || to >= stateCount() || from < 0 || from >= stateCount()) return;
    transitions_.push_back(Transition{from, to, 0});
}

int Animator::findState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::setTrigger(int hash) {
    if (std::find(triggers_.begin(), triggers_.end(), hash) == triggers_.end()) triggers_.push_back(hash);
}

void Animator::resetTrigger(int hash) { std::erase(triggers_, hash); }

bool Animator::isTriggerSet(int hash) const {
    return std::find(triggers_.begin(), triggers_.end(), hash) != triggers_.end();
}

void Animator::play(std::string_view state, float normalizedTime) { play(findState(state), normalizedTime); }

void Animator::play(int state, float normalizedTime) {
    if (state < 0 || state >= stateCount()) return;
    float d = states_[static_cast<size_t>(state)].duration;
    enter(state, std::clamp(normalizedTime, 0.0f, 1.0f) * d);
}

void Animator::rebind() {
    triggers_.clear();
    if (!states_.empty()) enter(0, 0);
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : none;
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    float d = states_[static_cast<size_t>(current_)].duration;
    // A state with no length counts as finished, which also avoids dividing by 0. Otherwise a 2 s
    // state in its fourth cycle at 1 s gives (3 * 2 + 1) / 2 = 3.5.
    if (d <= 0) return 1;
    return (static_cast<float>(loops_) * d + time_) / d;
}

void Animator::enter(int state, float time) {
    current_ = state;
    time_ = time;
    loops_ = 0;
    entered_ = true;
    // Bumped even when the same state is entered again, so fire can tell a restart from no change.
    ++generation_;
}

bool Animator::takeTriggerTransition() {
    for (const Transition& t : transitions_) {
        if (t.trigger == 0 || (t.from != current_ && t.from != kAnyState)) continue;
        if (!isTriggerSet(t.trigger)) continue;
        resetTrigger(t.trigger);
        enter(t.to, 0);
        return true;
    }
    return false;
}

bool Animator::fire(float from, float to, bool inclusive) {
    uint32_t gen = generation_;
    const auto state = static_cast<size_t>(current_);
    // Indexes, not references: a handler may add states or events.
    for (size_t i = 0; i < states_[state].events.size(); ++i) {
        const AnimEvent& e = states_[state].events[i];
        if (e.time > to) break;
        if (e.time < from || (!inclusive && e.time == from)) continue;
        GameObject& o = gameObject();
        const auto& comps = o.components();
        for (size_t c = 0; c < comps.size(); ++c) {
            comps[c]->onAnimationEvent(states_[state].events[i].name);
            // Checked after each component, not each event: once a handler has moved the graph or
            // destroyed the object, the remaining calls belong to a state that was left.
            if (gen != generation_ || o.destroyed()) return false;
        }
    }
    return true;
}

void Animator::advance(float deltaSeconds) {
    if (states_.empty()) return;
    if (current_ < 0) enter(0, 0);
    takeTriggerTransition();
    // Events exactly at the entry point are due once; later calls start just past time_, so an
    // event there does not fire twice.
    bool inclusive = entered_;
    entered_ = false;
    float remaining = std::max(0.0f, deltaSeconds * speed);
    // A few state changes per frame at most; zero-length states cannot spin forever.
    for (int step = 0; step < 8; ++step) {
        const float end = states_[static_cast<size_t>(current_)].duration;
        const bool loop = states_[static_cast<size_t>(current_)].loop;
        // A looping 1 s state at 0.9 s given 0.3 s fires (0.9, 1.0], wraps with 0.2 s left, then
        // fires [0, 0.2].
        float to = time_ + remaining;
        if (to < end) {
            // On false, time_ is left alone because a handler's play may have just set it.
            if (!fire(time_, to, inclusive)) return;
            time_ = to;
            return;
        }
        if (!fire(time_, end, inclusive)) return;
        remaining = to - end;
        int next = -1;
        for (const Transition& t : transitions_)
            if (t.trigger == 0 && t.from == current_) {
                next = t.to;
                break;
            }
        if (next >= 0) {
            enter(next, 0);
            // The next pass covers the events at 0 through inclusive; leaving the flag set would
            // send them again on the next advance.
            entered_ = false;
        } else if (loop && end > 0) {
            time_ = 0;
            ++loops_;
        } else {
            time_ = end;
            return;
        }
        inclusive = true;
    }
}

void Animator::onEnable() { world().animators().add(this); }
void Animator::onDisable() { world().animators().remove(this); }

// ---- Animators ----

void Animators::add(Animator* a) {
    if (a->slot_ >= 0) return;
    a->slot_ = static_cast<int>(list_.size());
    list_.push_back(a);
    ++count_;
}

void Animators::remove(Animator* a) {
    if (a->slot_ < 0) return;
    // The slot is emptied rather than erased, so an update walking the list by index neither skips
    // nor repeats an animator; packing waits until it ends.
    list_[static_cast<size_t>(a->slot_)] = nullptr;
    a->slot_ = -1;
    --count_;
    holes_ = true;
    if (updating_) return;
    size_t out = 0;
    for (Animator* x : list_)
        if (x) {
            x->slot_ = static_cast<int>(out);
            list_[out++] = x;
        }
    list_.resize(out);
    holes_ = false;
}

void Animators::update(float deltaTime, float unscaledDeltaTime) {
    updating_ = true;
    size_t n = list_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = list_[i]; a && !a->gameObject().destroyed())
            a->advance(a->unscaledTime ? unscaledDeltaTime : deltaTime);
    updating_ = false;
    if (holes_) {
        size_t out = 0;
        for (Animator* x : list_)
            if (x) {
                // Packing [A, empty, C] moves C from slot 2 to 1; slot_ must follow, or a later
                // remove would clear the wrong entry.
                x->slot_ = static_cast<int>(out);
                list_[out++] = x;
            }
        list_.resize(out);
        holes_ = false;
    }
}

}  // namespace engine
