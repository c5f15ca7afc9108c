/*
 * Feeds the shared mixer to a single output at a time: the system device if it opens, else a null
 * device that has to be stepped by hand.
 */
#include "app/audio_output.h"

#include "platform/audio/device.h"
#include "platform/audio/mixer.h"

namespace app {

AudioOutput::AudioOutput() = default;
AudioOutput::~AudioOutput() { close(); }

std::string AudioOutput::open(bool useDevice) {
    // Reopening drops the earlier output first, so device_ and null_ are never both set.
    close();
    if (useDevice) {
        std::string error;
        device_ = audio::openSystemDevice(audio::Mixer::get(), error);
        if (device_) return {};
        std::string why = "no audio device (" + error + "); playing silently";
        null_ = std::make_unique<audio::NullDevice>(audio::Mixer::get());
        return why;
    }
    null_ = std::make_unique<audio::NullDevice>(audio::Mixer::get());
    return {};
}

void AudioOutput::advance(double unscaledSeconds) {
    // The device pulls samples on its own; only the stand-in needs moving on.
    if (null_) null_->advance(unscaledSeconds);
}

void AudioOutput::close() {
    // Resetting both pointers makes a second close(), as from the destructor, do nothing.
    if (device_) device_->close();
    device_.reset();
    null_.reset();
}

bool AudioOutput::playingOnDevice() const { return device_ != nullptr; }

}  // namespace app
