// Where the mixer's output goes. The null device renders on demand (tests) or just keeps time
// (headless runs); the SDL device plays through the sound card from SDL's audio thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"

namespace audio {

class Device {
public:
    virtual ~Device() = default;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
    virtual std::string name() const = 0;
};

class NullDevice : public Device {
public:
    explicit NullDevice(Mixer& mixer) : mixer_(mixer) {}
    bool isOpen() const override { return true; }
    void close() override {}
    std::string name() const override { return "null"; }

    // Mixes the next `frames` stereo frames; the buffer is reused between calls.
    const std::vector<float>& render(int frames);
    const std::vector<int16_t>& renderInt16(int frames);
    // Moves the mixer on by `seconds` without mixing (carrying fractions of a frame over).
    void advance(double seconds);

private:
    Mixer& mixer_;
    std::vector<float> buffer_;
    std::vector<int16_t> buffer16_;
    double carry_ = 0;
};

class SdlDevice : public Device {
public:
    explicit SdlDevice(Mixer& mixer) : mixer_(mixer) {}
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    // Opens the default output at the mixer's rate, stereo float, and starts it; false (with
    // the reason in lastError()) when there is no usable audio device.
    bool open(int bufferFrames = 1024);
    // Starts SDL's audio driver alone instead of SDL's audio part: SDL counts the parts it
    // starts without a lock, so only the driver alone may start on a thread of its own
    // while the window starts SDL's video. Set before open().
    void startDriverAlone(bool alone) { driverAlone_ = alone; }
    // A failed open() keeps SDL's audio started until close(): stopping it waits for SDL's
    // device watcher, up to a tenth of a second, which start-up should not.
    void keepStartedOnFailure(bool keep) { keepOnFailure_ = keep; }
    bool isOpen() const override { return device_ != 0; }
    void close() override;
    std::string name() const override { return driver_; }
    const std::string& lastError() const { return error_; }
    // Stops and restarts the callback (app suspension).
    void setPaused(bool paused);

private:
    static void callback(void* user, uint8_t* stream, int bytes);
    Mixer& mixer_;
    uint32_t device_ = 0;
    bool subsystem_ = false;
    bool driverStarted_ = false;  // started alone (SDL_AudioInit), stopped with SDL_AudioQuit
    bool driverAlone_ = false;
    bool keepOnFailure_ = false;
    std::string driver_;
    std::string error_;
};

// The platform's sound output, opened and playing: the SDL device on the desktop, Web
// Audio in the browser. Null, with the reason in `error`, when there is none.
std::unique_ptr<Device> openSystemDevice(Mixer& mixer, std::string& error);

}  // namespace audio
