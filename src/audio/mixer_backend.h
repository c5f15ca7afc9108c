// The game's channels on the platform's software mixer: each AudioSource owns one mixer
// channel made at start-up; clips are the synthesiser's, by name.
#pragma once

#include <vector>

#include "audio/audio_source.h"

namespace slopes {

class MixerBackend : public AudioBackend {
public:
    static MixerBackend& get();

    void attach(AudioSource& source) override;
    void detach(AudioSource& source) override;
    void play(AudioSource& source) override;
    void stop(AudioSource& source) override;
    void applyVolume(AudioSource& source) override;
    void setPaused(AudioSource& source, bool paused) override;
    bool isPlaying(const AudioSource& source) const override;
    void rewind(AudioSource& source) override;
    void setGlobalPause(bool paused) override;
    void transitionToSnapshot(const std::string& snapshot, float seconds) override;

private:
    MixerBackend();
    std::vector<int> freeChannels_;
};

}  // namespace slopes
