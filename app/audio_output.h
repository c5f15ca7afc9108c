// Where the mixer's sound goes: the system's audio device in a window, nowhere when headless
// (the mixer still moves on each frame, so clips end and loops turn as they would).
#pragma once

#include <memory>
#include <string>

namespace audio {
class Device;
class NullDevice;
}  // namespace audio

namespace app {

class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Tries the audio device when `useDevice`; without one the null device stands in.
    // Returns a message when the device was wanted and could not be opened.
    std::string open(bool useDevice);
    // Called once per frame with the real time that passed.
    void advance(double unscaledSeconds);
    void close();
    bool playingOnDevice() const;

private:
    std::unique_ptr<audio::Device> device_;
    std::unique_ptr<audio::NullDevice> null_;
};

}  // namespace app
