// A stopwatch counting scaled game time up, on one lazily created scene object
// "StopWatch". Every call creates the object first if it does not exist.
#pragma once

#include <string>

#include "platform/engine/object.h"

namespace slopes {

class StopWatch : public engine::Component {
public:
    static void start(float from = 0);
    static void stop();
    static void pause();
    static void resume();
    static void clear();
    static void recordCurrentTime();
    static float getRecordedTime();
    static float getTimeFloat();
    // "MM:SS:CC" (minutes, seconds, hundredths).
    static std::string getTimeString();
    // "SS:CC" when under a minute, else as getTimeString.
    static std::string getTimeStringShort();
    // "--:--:--" for exactly 0, else as getTimeString.
    static std::string getTimeString(float time);
    static void destroyInstance();

    ~StopWatch() override;
    void update() override;
    void onDestroy() override;

    float elapsed = 0;
    float recordedTime = 0;
    bool paused = true;

private:
    static StopWatch& instance();
    static inline StopWatch* instance_ = nullptr;
};

// The text forms, usable on any duration.
std::string formatTimeLong(float seconds);
std::string formatTimeShort(float seconds);

}  // namespace slopes
