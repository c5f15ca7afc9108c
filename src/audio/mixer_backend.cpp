/*
 * Ties each AudioSource to a numbered mixer channel and copies the source's settings to the mixer
 * when it plays. attach obtains the number, the per-channel calls do nothing while it is negative,
 * and detach puts it on a free list for the next attach. Without the mixer header a second set of
 * definitions takes over that leaves the channel numbers alone.
 */
#include "audio/mixer_backend.h"

#include "platform/engine/log.h"

// The platform mixer arrives separately; until it is there the channels keep state only.
#if __has_include("platform/audio/mixer.h")
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"
#define SLOPES_HAVE_MIXER 1
#endif

namespace slopes {

#ifdef SLOPES_HAVE_MIXER

MixerBackend& MixerBackend::get() {
    // Allocated once and never deleted, so the reference stays valid even during static
    // destruction.
    static MixerBackend* b = new MixerBackend();
    return *b;
}

MixerBackend::MixerBackend() {
    audio::buildGameClips();
    audio::Mixer& m = audio::Mixer::get();
    // The menu plays its music; in a run the music steps back behind the effects.
    m.addSnapshot("Menu", {{"effects", 1.0f}, {"music", 0.8f}});
    m.addSnapshot("InGame", {{"effects", 1.0f}, {"music", 0.45f}});
}

void MixerBackend::attach(AudioSource& s) {
    // A source that already holds a channel keeps it; taking another would lose track of the
    // first.
    if (s.channel >= 0) return;
    audio::Mixer& m = audio::Mixer::get();
    const audio::GroupId group = s.music ? audio::Mixer::MUSIC : audio::Mixer::EFFECTS;
    // A reused channel still has its former owner's group and pause flag, so both are set again.
    // Clip, volume, pitch and loop need no reset because play() writes them each time.
    if (!freeChannels_.empty()) {
        s.channel = freeChannels_.back();
        freeChannels_.pop_back();
        m.setGroup(s.channel, group);
        m.setIgnoreGlobalPause(s.channel, s.ignoreListenerPause);
        return;
    }
    s.channel = m.createChannel(group);
    if (s.channel < 0) {
        engine::log::warning("audio: no mixer channel left for " + s.gameObject().name);
        return;
    }
    m.setIgnoreGlobalPause(s.channel, s.ignoreListenerPause);
}

void MixerBackend::detach(AudioSource& s) {
    if (s.channel < 0) return;
    // Stopping comes first, or the old clip could sound on under the next owner. The -1 set below
    // keeps a repeated detach from listing the same number twice, which would let two sources
    // share a channel.
    audio::Mixer::get().stop(s.channel);
    freeChannels_.push_back(s.channel);
    s.channel = -1;
}

void MixerBackend::play(AudioSource& s) {
    if (s.channel < 0) return;
    audio::Mixer& m = audio::Mixer::get();
    const audio::Clip* clip = audio::ClipLibrary::get().find(s.clip);
    if (!clip) return;
    m.setClip(s.channel, clip);
    m.setVolume(s.channel, s.volume);
    m.setPitch(s.channel, s.pitch);
    m.setLoop(s.channel, s.loop);
    m.play(s.channel);
}

void MixerBackend::applyVolume(AudioSource& s) {
    if (s.channel >= 0) audio::Mixer::get().setVolume(s.channel, s.volume);
}

void MixerBackend::stop(AudioSource& s) {
    if (s.channel >= 0) audio::Mixer::get().stop(s.channel);
}

void MixerBackend::setPaused(AudioSource& s, bool paused) {
    if (s.channel < 0) return;
    if (paused)
        audio::Mixer::get().pause(s.channel);
    else
        audio::Mixer::get().unpause(s.channel);
}

bool MixerBackend::isPlaying(const AudioSource& s) const {
    return s.channel >= 0 && audio::Mixer::get().isPlaying(s.channel);
}

void MixerBackend::rewind(AudioSource& s) {
    if (s.channel >= 0) audio::Mixer::get().setPosition(s.channel, 0);
}

void MixerBackend::setGlobalPause(bool paused) { audio::Mixer::get().setGlobalPause(paused); }

void MixerBackend::transitionToSnapshot(const std::string& snapshot, float seconds) {
    audio::Mixer::get().transitionTo(snapshot, seconds);
}

#else
MixerBackend& MixerBackend::get() {
    static MixerBackend* b = new MixerBackend();
    return *b;
}
MixerBackend::MixerBackend() {}
void MixerBackend::attach(AudioSource&) {}
void MixerBackend::detach(AudioSource&) {}
void MixerBackend::play(AudioSource&) {}
void MixerBackend::stop(AudioSource&) {}
void MixerBackend::setPaused(AudioSource&, bool) {}
// Answering true leaves the decision to the flags in AudioSource: a source counts as playing from
// play() until it is stopped or paused, even for a one-shot clip.
bool MixerBackend::isPlaying(const AudioSource&) const { return true; }
void MixerBackend::rewind(AudioSource&) {}
void MixerBackend::setGlobalPause(bool) {}
void MixerBackend::transitionToSnapshot(const std::string&, float) {}
#endif

}  // namespace slopes
