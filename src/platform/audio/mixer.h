// The software mixer: a fixed set of channels (the game's audio sources), each with a clip,
// volume, pitch and loop flag, summed through groups (effects, music) whose volumes come from
// named snapshots with timed transitions, into 44100 Hz stereo.
//
// Threads: a device renders from its own thread while the game changes channels on the main
// thread; every call takes the mixer's lock, so both sides see whole changes.
//
// Clicks: starting, stopping, pausing or cutting a sound never jumps the waveform: the old
// sound fades out over a few milliseconds on the channel's tail while the new state begins,
// and volume changes glide.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/clip.h"

namespace audio {

using ChannelId = int;  // -1: none
using GroupId = int;

class Mixer {
public:
    static constexpr GroupId EFFECTS = 0;
    static constexpr GroupId MUSIC = 1;
    // Frames over which cut sounds fade out and volume changes glide.
    static constexpr int FADE_FRAMES = 256;

    explicit Mixer(int sampleRate = SAMPLE_RATE, int maxChannels = 64);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The process-wide mixer the game plays through.
    static Mixer& get();

    int sampleRate() const { return sampleRate_; }

    // Groups: "effects" and "music" exist from the start.
    GroupId addGroup(std::string name);
    GroupId group(std::string_view name) const;  // -1 if unknown
    void setGroupVolume(GroupId group, float volume);
    float groupVolume(GroupId group) const;
    void setMasterVolume(float volume);

    // Snapshots: named group volumes. "Normal" (all 1), "Paused" (music lowered) and "Muted"
    // exist from the start; groups a snapshot does not name keep their volume.
    void addSnapshot(std::string name, std::vector<std::pair<std::string, float>> groupVolumes);
    // Glides every named group from its present volume to the snapshot's over `seconds` of
    // rendered audio; false if there is no such snapshot.
    bool transitionTo(std::string_view snapshot, float seconds);
    std::string currentSnapshot() const;

    // Channels are made at start-up and reused; -1 once maxChannels exist.
    ChannelId createChannel(GroupId group = EFFECTS);
    int channelCount() const;
    void setGroup(ChannelId ch, GroupId group);
    void setClip(ChannelId ch, const Clip* clip);
    const Clip* clip(ChannelId ch) const;
    void setVolume(ChannelId ch, float volume);
    float volume(ChannelId ch) const;
    // Playback rate: 2 plays an octave up in half the time.
    void setPitch(ChannelId ch, float pitch);
    float pitch(ChannelId ch) const;
    void setLoop(ChannelId ch, bool loop);
    bool loop(ChannelId ch) const;
    // Keeps playing through the global pause (menu clicks while the game is paused).
    void setIgnoreGlobalPause(ChannelId ch, bool ignore);

    // From the start, or from a position set while stopped; restarts a playing channel.
    void play(ChannelId ch);
    void stop(ChannelId ch);
    void pause(ChannelId ch);
    void unpause(ChannelId ch);
    // Playing (also while held by the global pause); false when stopped, paused or ended.
    bool isPlaying(ChannelId ch) const;
    bool isPaused(ChannelId ch) const;
    // Seconds into the clip.
    float position(ChannelId ch) const;
    void setPosition(ChannelId ch, float seconds);
    void stopAll();

    // Holds every channel where it is, except those that ignore it.
    void setGlobalPause(bool paused);
    bool globalPause() const;

    // Mixes `frames` stereo frames (interleaved left, right) and advances time.
    void render(float* out, int frames);
    void render(int16_t* out, int frames);
    // Advances time without mixing (headless runs): channels move on and end as if heard.
    void advance(int frames);
    // Channels producing sound (playing, or fading out a tail).
    int audibleChannels() const;

private:
    struct Voice {
        const Clip* clip = nullptr;
        double position = 0;  // source frames
        double step = 1;      // source frames per output frame
        bool loop = false;
        float gain = 0;
        int fadeLeft = 0;  // tails only: frames until silent
    };
    struct Channel {
        GroupId group = EFFECTS;
        const Clip* clip = nullptr;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool ignorePause = false;
        enum class State { Stopped, Playing, Paused } state = State::Stopped;
        double position = 0;       // source frames
        double startPosition = 0;  // where the next play() begins
        float gain = 0;            // smoothed output gain
        bool held = false;         // held by pause or global pause at the last render
        bool tailActive = false;
        Voice tail;
    };
    struct Group {
        std::string name;
        float volume = 1;
        float from = 1, to = 1;
    };
    struct Snapshot {
        std::string name;
        std::vector<std::pair<GroupId, float>> volumes;
    };

    bool valid(ChannelId ch) const { return ch >= 0 && static_cast<size_t>(ch) < channels_.size(); }
    GroupId groupLocked(std::string_view name) const;
    void cut(Channel& c);  // the current sound fades out on the tail
    double stepOf(const Channel& c) const;
    void mix(float* out, int frames);  // out may be null: advance only
    void advanceTransition(int frames);
    float targetGain(const Channel& c) const;

    mutable std::mutex mutex_;
    int sampleRate_;
    int maxChannels_;
    std::vector<Channel> channels_;
    std::vector<Group> groups_;
    std::vector<Snapshot> snapshots_;
    std::string currentSnapshot_ = "Normal";
    int transitionFrames_ = 0;
    int transitionDone_ = 0;
    float master_ = 1;
    bool globalPause_ = false;
    std::vector<float> scratch_;
};

// Gentle limiting of the summed signal: unchanged below 0.8, approaching 1 above.
float softClip(float x);

}  // namespace audio
