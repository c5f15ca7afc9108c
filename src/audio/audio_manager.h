// Plays every sound effect by id, the one looping sound (the head-start rush), keeps the
// two mute switches in the "sndsetup" record and creates the music triggers. Game code
// only calls the static operations; each is safe when no manager exists.
//
// Each group owns a fixed number of channels created once ("Sources"/"AudioSource"
// children) and hands them out round-robin, so nothing is created after start-up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_id.h"
#include "audio/audio_source.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class AudioGroup;
class AudioSettingsContainer;

// One configurable sound.
class GameAudioItem {
public:
    virtual ~GameAudioItem() = default;
    AudioGroup* group = nullptr;
    AudioSource* source = nullptr;
    float minimumDelay = 0;
    float lastAudio = 0;  // real time of the last play
    std::string clip;
    float volume = 1;
    bool ignoreMultipleCallsOnSingleFrame = false;
    bool randomizePitch = false;
    float minPitch = 1, maxPitch = 1;
    int64_t lastPlayedFrame = -1;
    // A menu sound: it plays on the group's channels that the pause does not hold.
    bool ignoreListenerPause = false;

    virtual void set(AudioGroup* owner) { group = owner; }
    virtual void Play();
    virtual bool allowedToPlay();
    void resetLastPlayed() {
        lastAudio = 0;
        played_ = false;
    }

protected:
    bool played_ = false;
    // Picks the clip before a play (randomized items choose one of theirs).
    virtual void chooseClip() {}
};

class RandomizedAudioItem : public GameAudioItem {
public:
    std::vector<std::string> clips;

protected:
    void chooseClip() override;
};

class LoopAudioItem : public GameAudioItem {
public:
    bool restartOnDupcliate = false;
    void Play() override;
    bool allowedToPlay() override;
    void pause();
    void unpause();
    void setSource(AudioSource* s);
    void Stop();
};

class AudioGroup {
public:
    virtual ~AudioGroup() = default;
    std::string group_name;
    int channels = 4;
    // Extra channels for items that ignore the pause (menu sounds), so a click on the
    // pause screen is heard at once and no game sound plays on through the pause.
    int pauseFreeChannels = 0;
    // Laid out parallel to the id enumeration; empty slots are skipped.
    std::vector<std::unique_ptr<GameAudioItem>> items;

    virtual void load();
    virtual void setUp(engine::Transform& parent);
    virtual void play(int index);
    virtual void play(GameAudioItem* item);
    // Round-robin over this group's channels; false only when the group has none.
    virtual bool tryGetFreeSource(AudioSource*& source);
    // The same over the pause-free channels (or the others when there are none).
    bool tryGetFreeSource(AudioSource*& source, bool ignoresPause);

    const std::vector<AudioSource*>& sources() const { return sources_; }
    const std::vector<AudioSource*>& pauseFreeSources() const { return pauseFreeSources_; }
    void pauseAll(bool paused);

    static inline uint32_t nextImdex = 0;

protected:
    engine::GameObject* holder_ = nullptr;
    std::vector<AudioSource*> sources_;
    std::vector<AudioSource*> pauseFreeSources_;
    AudioSource* current_ = nullptr;
};

class EffectAudioGroup : public AudioGroup {
public:
    void load() override;
    void playId(AudioID id);
    GameAudioItem* item(AudioID id) const;

private:
    GameAudioItem* byId_[kAudioIdCount] = {};
};

class LoopAudioGroup : public AudioGroup {
public:
    void load() override;
    LoopAudioItem* item(LoopAudioID id) const;
    void playId(LoopAudioID id);

private:
    LoopAudioItem* byId_[kLoopAudioIdCount] = {};
};

class AudioManager : public engine::Component {
public:
    static constexpr const char* SETTINGS_SAVE_KEY = "sndsetup";

    AudioManager();
    ~AudioManager() override;

    EffectAudioGroup effects;
    LoopAudioGroup loops;

    // Finds the scene's manager and brings it up (settings, channels, items, music).
    static void init();
    static AudioManager* instance() { return m_instance; }

    static void playEffect(AudioID id);
    static void playLoop(LoopAudioID id);
    static void stopLoop(LoopAudioID id);
    static void pauseLoop(LoopAudioID id);
    static void unPauseLoop(LoopAudioID id);
    // True when there is no manager.
    static bool soundMuted();
    // Freezes or thaws all game audio (pause screens).
    static void pauseAllGameAudio(bool paused);

    bool isSoundMuted();
    void setSoundMuted(bool muted);
    bool isMusicMuted();
    void setMusicMuted(bool muted);

    static inline engine::Event<> musicToggledEvent;

    // Silences effects and music while an ad is on screen without touching the player's
    // switches: nothing is saved, so a quit during an ad keeps "sndsetup" as the player set it.
    static void setAdSilence(bool on);
    static bool adSilence() { return adSilence_; }

    // The built-in item layout: every id mapped to a synthesised clip.
    void loadDefaultItems();

    void onDestroy() override;

private:
    AudioSettingsContainer& settings();
    std::unique_ptr<AudioSettingsContainer> settings_;
    static inline AudioManager* m_instance = nullptr;
    static inline bool adSilence_ = false;
};

}  // namespace slopes
