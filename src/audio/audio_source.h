// One audio channel: what it plays and whether it plays. The mixer behind it is reached
// through AudioSource::backend (filled by the app from the platform audio); without one
// the channel keeps its state only, so the logic runs headless and in tests.
#pragma once

#include <string>

#include "platform/engine/object.h"

namespace slopes {

class AudioSource;

// The platform mixer as the game's channels need it.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // A channel is being set up (start-up only); music channels go to the music group.
    virtual void attach(AudioSource& source) = 0;
    // The channel's object is gone; its mixer channel can serve another source.
    virtual void detach(AudioSource& source) = 0;
    virtual void play(AudioSource& source) = 0;
    virtual void stop(AudioSource& source) = 0;
    virtual void setPaused(AudioSource& source, bool paused) = 0;
    // Whether the mixer still plays the channel (a one-shot clip may have ended).
    virtual bool isPlaying(const AudioSource& source) const = 0;
    virtual void rewind(AudioSource& source) = 0;
    // The source's volume changed while it may be playing.
    virtual void applyVolume(AudioSource& /*source*/) {}
    // Freezes or thaws every game sound (the pause screens).
    virtual void setGlobalPause(bool paused) = 0;
    // Blends the mixer to a named snapshot.
    virtual void transitionToSnapshot(const std::string& snapshot, float seconds) = 0;
};

class AudioSource : public engine::Component {
public:
    static inline AudioBackend* backend = nullptr;

    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool music = false;
    // Keeps playing through the global pause (menu clicks on the pause screen). Set before
    // the channel is attached.
    bool ignoreListenerPause = false;
    // The mixer's handle for this channel (backend-owned; -1 until attached).
    int channel = -1;

    void play();
    void stop();
    // Changes the volume, also of a clip already playing.
    void setVolume(float v);
    void pause();
    void unpause();
    void rewind();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // How many times play() was called (tests).
    int playCount() const { return plays_; }

    void onDestroy() override;
    ~AudioSource() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    int plays_ = 0;
};

}  // namespace slopes
