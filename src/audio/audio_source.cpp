/*
 * Keeps a channel's playing and paused flags and passes accepted requests on to the backend when
 * one is set.
 */
#include "audio/audio_source.h"

namespace slopes {

void AudioSource::play() {
    playing_ = true;
    paused_ = false;
    ++plays_;
    if (backend) backend->play(*this);
}

void AudioSource::setVolume(float v) {
    volume = v;
    if (backend) backend->applyVolume(*this);
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    if (backend) backend->stop(*this);
}

void AudioSource::pause() {
    if (!playing_) return;
    paused_ = true;
    if (backend) backend->setPaused(*this, true);
}

void AudioSource::unpause() {
    if (!paused_) return;
    paused_ = false;
    if (backend) backend->setPaused(*this, false);
}

void AudioSource::rewind() {
    if (backend) backend->rewind(*this);
}

bool AudioSource::isPlaying() const {
    // A paused channel reports false here, so a caller that must not restart it has to check
    // isPaused() too.
    if (!playing_ || paused_) return false;
    return backend ? backend->isPlaying(*this) : true;
}

void AudioSource::onDestroy() {
    if (backend) backend->detach(*this);
    playing_ = false;
}

AudioSource::~AudioSource() {
    // After onDestroy this detaches again; MixerBackend ignores it because channel is already -1.
    if (backend) backend->detach(*this);
}

}  // namespace slopes
