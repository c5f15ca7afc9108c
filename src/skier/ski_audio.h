// The hiss of the skis: louder the harder the skier turns, silent during a head start;
// it plays from the level start and after a pause unless sound is muted.
#pragma once

#include "audio/audio_source.h"
#include "platform/engine/object.h"

namespace slopes {

class SkiAudio : public engine::Component {
public:
    // The engine may tear a world down without onDestroy: leave no handler behind.
    ~SkiAudio() override { unsubscribe(); }
    engine::Transform* target = nullptr;
    AudioSource* source = nullptr;
    static constexpr float minVolume = 0.05f;
    static constexpr float maxVolume = 0.45f;
    static constexpr float maxAngle = 65;
    static constexpr float volumeChangeSpeed = 2.5f;
    float targetVolume = minVolume;

    void awake() override;
    void onDestroy() override;
    void update() override;

    void startPlaying();
    void stopPlaying();
    bool playing() const { return playing_; }

private:
    bool playing_ = false;
    void unsubscribe();
};

}  // namespace slopes
