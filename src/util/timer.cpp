/*
 * Counts time down once per update and runs a list of callbacks when it reaches zero. setTimer
 * arms the countdown, update subtracts the frame's time, and finish calls the callbacks, then
 * either restores them for another loop or drops them. Callbacks may re-arm, clear or destroy
 * their own timer; flags set by those methods tell finish what happened. Pausing is also driven by
 * two static events shared by the timers, with pause and resume swapping the subscription between
 * them.
 */
#include "util/timer.h"

#include "platform/engine/world.h"

namespace slopes {

Timer* Timer::create(std::string name) {
    engine::GameObject* o = engine::world().createObject(std::move(name));
    return o->addComponent<Timer>();
}

Timer* Timer::shared(std::string_view name, bool ignoreTimeScale, bool keepAcrossScenes) {
    engine::World& w = engine::world();
    // A timer found here keeps its own settings; both flags apply only to one created below.
    if (engine::GameObject* o = w.find(name))
        if (Timer* t = o->getComponent<Timer>()) return t;
    Timer* t = create(std::string(name));
    t->ignoreTimeScale = ignoreTimeScale;
    if (keepAcrossScenes) w.keepAlive(&t->gameObject());
    return t;
}

Timer* Timer::doThisAndSelfDestruct(float duration, Callback callback) {
    // Callers must expect null here, and the callback is then not called.
    if (duration <= 0 || !callback) return nullptr;
    Timer* t = create("Timer-AutoDestruct");
    t->setTimer(
        duration,
        [t, cb = std::move(callback)] {
            cb();
            t->destroy();
        },
        false);
    return t;
}

// The events hold a pointer to this timer, so it must be gone from them before the memory is.
Timer::~Timer() { unsubscribeGlobal(); }

void Timer::awake() {
    paused = false;
    isRunning_ = false;
    globalPauseEvent.add(this, &Timer::pause);
}

void Timer::setTimer(float wait, Callback listener, bool autoLoop) {
    if (destroyed_) return;
    timerSetOnFrame_ = world().time().frameCount;
    callbacks_.clear();
    if (listener) callbacks_.push_back(std::move(listener));
    timeLeft_ = lastTimerWait_ = wait;
    isLooping = autoLoop;
    isRunning_ = true;
    // Tells finish to leave the new countdown alone when it gets control back.
    if (inCallback_) rearmedInCallback_ = true;
}

void Timer::keepRoom(size_t callbacks) {
    // Both lists need the room because finish swaps them, and their buffers with them.
    callbacks_.reserve(callbacks);
    invoking_.reserve(callbacks);
}

void Timer::addListener(Callback listener) {
    if (listener && !destroyed_) callbacks_.push_back(std::move(listener));
}

void Timer::resetClear() {
    callbacks_.clear();
    isRunning_ = false;
    isLooping = false;
    paused = false;
    if (inCallback_) clearedInCallback_ = true;
}

void Timer::unsubscribeGlobal() {
    globalPauseEvent.remove(this, &Timer::pause);
    globalPauseEvent.remove(this, &Timer::resume);
    globalResumeEvent.remove(this, &Timer::pause);
    globalResumeEvent.remove(this, &Timer::resume);
}

void Timer::pause() {
    paused = true;
    // Removing first keeps a repeated pause from subscribing twice.
    unsubscribeGlobal();
    if (!destroyed_) globalResumeEvent.add(this, &Timer::resume);
}

void Timer::resume() {
    paused = false;
    unsubscribeGlobal();
    if (!destroyed_) globalPauseEvent.add(this, &Timer::pause);
}

void Timer::setGloballyPauseable(bool on) {
    globallyPauseable_ = on;
    unsubscribeGlobal();
    if (!on || destroyed_) return;
    if (paused)
        globalResumeEvent.add(this, &Timer::resume);
    else
        globalPauseEvent.add(this, &Timer::pause);
}

void Timer::forceImmediateFinish() {
    // Works on a paused timer too, since finish does not look at `paused`.
    if (isRunning_) finish();
}

void Timer::update() {
    if (paused || !isRunning_) return;
    const engine::Time& t = world().time();
    timeLeft_ -= ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
    if (timeLeft_ <= 0) finish();
}

void Timer::finish() {
    timeLeft_ = 0;
    isRunning_ = false;
    // The callbacks run from their own list, so a callback that re-arms, clears or adds
    // to this timer does not disturb the ones being called.
    const bool outer = !inCallback_;
    // It also protects invoking_, which the outer call is still walking.
    if (!outer) return;  // a callback forced its own timer to finish: nothing is running
    invoking_.swap(callbacks_);
    callbacks_.clear();
    inCallback_ = true;
    rearmedInCallback_ = false;
    clearedInCallback_ = false;
    // The loop runs to the end even if an earlier callback destroys or re-arms the timer.
    for (size_t i = 0; i < invoking_.size(); ++i) {
        Callback& cb = invoking_[i];
        if (cb) cb();
    }
    inCallback_ = false;
    if (destroyed_) {
        invoking_.clear();
        callbacks_.clear();
        return;
    }
    if (rearmedInCallback_ || clearedInCallback_) {
        // The callback set the timer up anew; leave it as it left it.
        invoking_.clear();
        return;
    }
    // Read after the callbacks, so one of them can end the loop by setting isLooping to false.
    if (isLooping) {
        // Keep the callbacks (and any added meanwhile) and count again.
        for (auto& cb : callbacks_) invoking_.push_back(std::move(cb));
        callbacks_.swap(invoking_);
        invoking_.clear();
        // Starts from the full wait and drops any overshoot: with a wait of 1.0 and steps of 0.3,
        // it fires at 1.2 and next at 2.4.
        timeLeft_ = lastTimerWait_;
        isRunning_ = true;
    } else {
        invoking_.clear();
        callbacks_.clear();
    }
}

void Timer::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    unsubscribeGlobal();
    isRunning_ = false;
    callbacks_.clear();
    // Destruction is deferred to the end of the frame, so this is safe from a callback.
    world().destroy(&gameObject());
}

void Timer::onDestroy() {
    destroyed_ = true;
    unsubscribeGlobal();
    isRunning_ = false;
    callbacks_.clear();
    // During finish the running callback lives in invoking_, and clearing it would destroy that
    // function mid-call; finish empties the list itself.
    if (!inCallback_) invoking_.clear();
}

}  // namespace slopes
