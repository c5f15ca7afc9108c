// Delays that other code can inspect, cancel or re-arm: a per-frame countdown on its own
// scene object that calls its callbacks when it reaches zero. Owners keep one timer and
// re-arm it; arming replaces the callbacks, so at most one expiry is pending per timer.
//
//   Timer* t = Timer::create("ResumeDelayTimer");
//   t->ignoreTimeScale = true;                       // counts real time, runs while paused
//   t->setTimer(2.3f, [this] { ... }, false);
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class Timer : public engine::Component {
public:
    using Callback = std::function<void()>;

    // A new scene object with a Timer on it (named "Timer" unless a name is given).
    static Timer* create(std::string name = "Timer");
    // Arms a one-shot timer on a scene object "Timer-AutoDestruct" that calls callback and
    // then destroys itself. None when duration <= 0 or there is no callback.
    static Timer* doThisAndSelfDestruct(float duration, Callback callback);

    // The timer on the active scene object of that name, created on first use. Shared
    // timers (the button cooldown, the tween-out timer) live across scene loads.
    static Timer* shared(std::string_view name, bool ignoreTimeScale, bool keepAcrossScenes = true);

    // Arms the timer: replaces the callbacks with listener (which may be empty); keeps paused.
    void setTimer(float wait, Callback listener, bool autoLoop = false);
    // Room for this many callbacks, made now: a timer first armed mid-run does not allocate.
    void keepRoom(size_t callbacks);
    // Adds a callback beside the current ones (kept across loops, dropped when a one-shot ends).
    void addListener(Callback listener);
    // Drops the callbacks and stops; timeLeft keeps its value.
    void resetClear();
    void pause();
    void resume();
    // Finishes now if running.
    void forceImmediateFinish();
    // Stops, drops the callbacks and destroys the scene object (at the end of the frame).
    void destroy();

    float timeLeft() const { return timeLeft_; }
    bool isRunning() const { return isRunning_; }
    bool isPaused() const { return paused; }
    float lastTimerWait() const { return lastTimerWait_; }
    int64_t timerSetOnFrame() const { return timerSetOnFrame_; }
    bool globallyPauseable() const { return globallyPauseable_; }
    void setGloballyPauseable(bool on);

    bool isLooping = false;
    bool paused = false;
    // Count unscaled (real) time instead of game time.
    bool ignoreTimeScale = false;

    static void globalPause() { globalPauseEvent.invoke(); }
    static void globalResume() { globalResumeEvent.invoke(); }
    static inline engine::Event<> globalPauseEvent;
    static inline engine::Event<> globalResumeEvent;

    ~Timer() override;
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void finish();
    void unsubscribeGlobal();

    float timeLeft_ = 0;
    bool isRunning_ = false;
    bool globallyPauseable_ = false;
    float lastTimerWait_ = 0;
    int64_t timerSetOnFrame_ = 0;
    std::vector<Callback> callbacks_;
    std::vector<Callback> invoking_;
    // Set while the callbacks run, to tell what they did to this timer.
    bool inCallback_ = false;
    bool rearmedInCallback_ = false;
    bool clearedInCallback_ = false;
    bool destroyed_ = false;
};

}  // namespace slopes
