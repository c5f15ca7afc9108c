// Where the mixer's sound goes: the system's audio device in a window, nowhere when headless
// (the mixer still moves on each frame, so clips end and loops turn as they would).
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace audio {
class Device;
class NullDevice;
}  // namespace audio

namespace app {

// What opens the sound output: the platform's device (tests bring their own).
class DeviceSource {
public:
    virtual ~DeviceSource() = default;
    // On any thread; null with the reason in `error` when there is no device.
    virtual std::unique_ptr<audio::Device> open(std::string& error) = 0;
    // Lets go of what prepare() took and a failed open() kept.
    virtual void release() {}
};
std::unique_ptr<DeviceSource> systemDeviceSource();

class AudioOutput {
public:
    AudioOutput();
    explicit AudioOutput(std::unique_ptr<DeviceSource> source);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Tries the audio device when `useDevice`; without one the null device stands in.
    // Returns a message when the device was wanted and could not be opened.
    std::string open(bool useDevice);
    // open() in two halves: with `beside`, the device opens on another thread (its log
    // lines held) while this one goes on; finishOpening() waits for it, writes its lines
    // and returns what open() would have. In line, the device opens in finishOpening().
    // Either way the log reads the same. A begin() or close() meanwhile drops it unsaid.
    void begin(bool useDevice, bool beside);
    std::string finishOpening();
    // Called once per frame with the real time that passed.
    void advance(double unscaledSeconds);
    void close();
    bool playingOnDevice() const;

private:
    struct Opened {
        std::unique_ptr<audio::Device> device;
        std::string error;
        std::vector<engine::log::Held::Line> said;
    };
    Opened openNow();
    std::string settle(Opened opened);

    std::unique_ptr<DeviceSource> source_;
    std::unique_ptr<audio::Device> device_;
    std::unique_ptr<audio::NullDevice> null_;
    std::future<Opened> opening_;
    bool openingInLine_ = false;
};

}  // namespace app
