/*
 * Keeps one running time on a component that the static calls reach through instance(), which
 * builds it on demand. While not paused, update() adds each frame's scaled time to elapsed, and
 * the getters read or format that sum. The pointer instance_ is the shared state: every way the
 * component can die clears it, so a later call builds a new one.
 */
#include "util/stopwatch.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace slopes {

namespace {
struct Parts {
    long long minutes, seconds, millis;
};
// Rounded to the millisecond first: 65.42 s is stored as 65.41999..., which must still
// read as 01:05:42.
Parts split(float seconds) {
    // A negative or NaN time becomes 0 here. 65.42 s gives 65420 ms, which splits into 1 minute, 5
    // seconds and 420 ms.
    long long total = std::llround(std::fmax(0.0, static_cast<double>(seconds)) * 1000.0);
    return {total / 60000, (total / 1000) % 60, total % 1000};
}
}  // namespace

std::string formatTimeLong(float seconds) {
    Parts p = split(seconds);
    char buf[48];
    // Hundredths are cut, not rounded, so 999 ms reads 99 and never 100. Minutes do not roll into
    // hours: 3600 s reads 60:00:00.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", p.minutes, p.seconds, p.millis / 10);
    return buf;
}

std::string formatTimeShort(float seconds) {
    Parts p = split(seconds);
    // Tests the rounded minutes, so 59.9996 s counts as a full minute and reads 01:00:00.
    if (p.minutes != 0) return formatTimeLong(seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", p.seconds, p.millis / 10);
    return buf;
}

StopWatch& StopWatch::instance() {
    if (!instance_) {
        engine::GameObject* o = engine::world().createObject("StopWatch");
        instance_ = o->addComponent<StopWatch>();
    }
    return *instance_;
}

void StopWatch::start(float from) {
    StopWatch& s = instance();
    // recordedTime survives a restart; clear() is what zeroes it.
    s.elapsed = from;
    s.paused = false;
    s.setEnabled(true);
}
void StopWatch::stop() { instance().setEnabled(false); }
void StopWatch::pause() {
    StopWatch& s = instance();
    if (!s.enabled()) engine::log::warning("Timer not enabled use starttimer instead");
    s.paused = true;
}
void StopWatch::resume() { instance().paused = false; }
void StopWatch::clear() {
    StopWatch& s = instance();
    s.elapsed = 0;
    s.recordedTime = 0;
    s.paused = false;
    s.setEnabled(false);
}
void StopWatch::recordCurrentTime() {
    StopWatch& s = instance();
    s.recordedTime = s.elapsed;
}
float StopWatch::getRecordedTime() { return instance().recordedTime; }
float StopWatch::getTimeFloat() { return instance().elapsed; }
std::string StopWatch::getTimeString() { return formatTimeLong(instance().elapsed); }
std::string StopWatch::getTimeStringShort() { return formatTimeShort(instance().elapsed); }
std::string StopWatch::getTimeString(float time) {
    instance();
    if (time == 0.0f) return "--:--:--";
    return formatTimeLong(time);
}
void StopWatch::destroyInstance() {
    if (!instance_) return;
    StopWatch* s = instance_;
    // Cleared before the destroy, so the dying component no longer matches in onDestroy or the
    // destructor and cannot wipe a newer instance.
    instance_ = nullptr;
    engine::world().destroy(&s->gameObject());
}

StopWatch::~StopWatch() {
    if (instance_ == this) instance_ = nullptr;
}

void StopWatch::update() {
    if (!paused) elapsed += world().time().deltaTime;
}

void StopWatch::onDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace slopes
