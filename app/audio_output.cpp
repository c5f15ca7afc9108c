#include "app/audio_output.h"

#include "platform/audio/device.h"
#include "platform/audio/mixer.h"

namespace app {

AudioOutput::AudioOutput() = default;
AudioOutput::~AudioOutput() { close(); }

std::string AudioOutput::open(bool useDevice) {
    close();
    if (useDevice) {
        device_ = std::make_unique<audio::SdlDevice>(audio::Mixer::get());
        if (device_->open()) return {};
        std::string why = "no audio device (" + device_->lastError() + "); playing silently";
        device_.reset();
        null_ = std::make_unique<audio::NullDevice>(audio::Mixer::get());
        return why;
    }
    null_ = std::make_unique<audio::NullDevice>(audio::Mixer::get());
    return {};
}

void AudioOutput::advance(double unscaledSeconds) {
    // The device pulls samples on its own thread; only the stand-in needs moving on.
    if (null_) null_->advance(unscaledSeconds);
}

void AudioOutput::close() {
    if (device_) device_->close();
    device_.reset();
    null_.reset();
}

bool AudioOutput::playingOnDevice() const { return device_ != nullptr; }

}  // namespace app
