/*
 * Recognises the tap rhythm with one timer and one index into rhythm(). On a tap beat a tap moves
 * on and the timer's end fails; on a hold beat it is the other way round. Passing the last beat
 * raises patternCompletedEvent, while fail() uses the same timer for its cooldown.
 */
#include "flow/tap_pattern_tracker.h"

#include "platform/engine/world.h"
#include "util/timer.h"

namespace slopes {

const std::array<TapPatternTracker::Beat, TapPatternTracker::kBeats>& TapPatternTracker::rhythm() {
    static const std::array<Beat, kBeats> beats{{
        {false, 0},     // the first tap starts the rhythm
        {true, 0.6f},   // tap
        {true, 0.6f},   // tap
        {true, 0.6f},   // tap
        {false, 1.0f},  // hold still
        {true, 0.6f},   // tap
        {true, 0.6f},   // tap
        {false, 0.8f},  // hold still: done
    }};
    return beats;
}

void TapPatternTracker::awake() { isTrackingDisabled = true; }

Timer* TapPatternTracker::timer() {
    if (!timer_) {
        engine::GameObject* o = world().createObject("TapPatternTimer", &transform());
        timer_ = o->addComponent<Timer>();
        // Keeps the beats at real-time length when the game clock is slowed or stopped.
        timer_->ignoreTimeScale = true;
    }
    return timer_;
}

void TapPatternTracker::tap() {
    Timer* t = timer();
    if (!coolingDown_ && !isTrackingDisabled) {
        const auto& beats = rhythm();
        if (t->isRunning() && !beats[static_cast<size_t>(index_)].doBeat) {
            fail();
            return;
        }
        if (!t->isRunning()) index_ = 0;
        nextBeat();
    } else if (t->isRunning()) {
        // The cooldown runs on the same timer, so a tap during it lands here and starts the full 5
        // s again.
        fail();
    }
}

void TapPatternTracker::nextBeat() {
    if (isTrackingDisabled) {
        fail();
        return;
    }
    Timer* t = timer();
    t->resetClear();
    // The first tap goes from 0 straight to beat 1, so beat 0 is never timed.
    ++index_;
    const auto& beats = rhythm();
    if (index_ < kBeats) {
        const Beat& b = beats[static_cast<size_t>(index_)];
        if (b.doBeat)
            t->setTimer(b.duration, [this] { fail(); }, false);
        else
            t->setTimer(b.duration, [this] { nextBeat(); }, false);
        return;
    }
    index_ = 0;
    coolingDown_ = false;
    patternCompletedEvent.invoke();
}

void TapPatternTracker::fail() {
    coolingDown_ = true;
    Timer* t = timer();
    t->resetClear();
    t->setTimer(FAIL_COOLDOWN, [this] {
        coolingDown_ = false;
        index_ = 0;
    }, false);
}

}  // namespace slopes
