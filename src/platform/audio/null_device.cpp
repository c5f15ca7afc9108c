/*
 * Renders the mixer into memory on request, or moves it forward without rendering, so no sound
 * hardware takes part.
 */
#include <cmath>

#include "platform/audio/device.h"

namespace audio {

const std::vector<float>& NullDevice::render(int frames) {
    buffer_.resize(static_cast<size_t>(std::max(0, frames)) * 2);
    mixer_.render(buffer_.data(), frames);
    return buffer_;
}

const std::vector<int16_t>& NullDevice::renderInt16(int frames) {
    buffer16_.resize(static_cast<size_t>(std::max(0, frames)) * 2);
    mixer_.render(buffer16_.data(), frames);
    return buffer16_;
}

void NullDevice::advance(double seconds) {
    if (seconds <= 0) return;
    // The fraction of a frame carries over: at 48000 Hz, three steps of 0.00001 s advance 0, 0 and
    // 1 frames.
    carry_ += seconds * mixer_.sampleRate();
    double whole = std::floor(carry_);
    carry_ -= whole;
    mixer_.advance(static_cast<int>(whole));
}

}  // namespace audio
