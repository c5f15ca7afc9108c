/*
 * Turns a sound id into playback on a small fixed pool of channels, under the mute switches and a
 * temporary ad silence. A static call checks for a live manager and for muting, a group's id table
 * gives the item, and the item applies its own repeat limits before it configures a channel and
 * starts it. Effects borrow a channel for each play, while a loop item is bound to one at load.
 * Groups must therefore be set up before they are loaded, and loaded before ids resolve. One
 * channel counter is shared by all groups.
 */
#include "audio/audio_manager.h"

#include <string>

#include "audio/mixer_backend.h"
#include "audio/music_trigger.h"
#include "persistence/named_containers.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "util/shared_random.h"

namespace slopes {

namespace {
float realTime() { return static_cast<float>(engine::world().time().unscaledTime); }
int64_t frame() { return engine::world().time().frameCount; }
}  // namespace

std::string_view toString(AudioID id) {
    // Position must match the enum value. Too many names for kAudioIdCount fail to compile, but
    // too few leave empty names at the end.
    static constexpr std::string_view names[kAudioIdCount] = {
        "Default", "ButtonPress", "ButtonRelease", "ButtonLocked", "Appear", "Toggle", "Attention",
        "TransitionIn", "TransitionOut", "SlamInScreen", "followerCollision", "coinConvert", "followerDie",
        "frostHit", "buddyPickUp", "shieldBreak", "yetieat", "zap", "coinCollect", "nearmiss", "toasShow",
        "missionSetComplete", "yetiAppear", "yetiAttack", "buyNewCharacter", "continueGame", "enableMultiplier",
        "enableShield", "coinsReceived", "coinBonus1", "coinBonus2", "noCoins", "upgrade", "letterPickup"};
    int i = static_cast<int>(id);
    return i >= 0 && i < kAudioIdCount ? names[i] : std::string_view{};
}

std::string_view toString(LoopAudioID id) {
    switch (id) {
        case LoopAudioID::Default: return "Default";
        case LoopAudioID::HeadStart: return "HeadStart";
    }
    return {};
}

// ---- items ----

bool GameAudioItem::allowedToPlay() {
    const int64_t now = frame();
    if (ignoreMultipleCallsOnSingleFrame && lastPlayedFrame == now) return false;
    // Stamped before the delay test, so this is not a pure query: a call refused for its delay
    // still uses up the frame for an item that ignores repeats.
    lastPlayedFrame = now;
    // The comparison is strict: with a last play at 5.0 and a delay of 0.5, a call at 5.5 is
    // refused and one at 5.6 passes. played_ lets the first play through early on, when a clock of
    // 1 would fail 0 + 2 < 1.
    return !played_ || lastAudio + minimumDelay < realTime();
}

void GameAudioItem::Play() {
    // The group is tested first so that an item without one leaves its frame stamp untouched.
    if (!group || !allowedToPlay()) return;
    AudioSource* s = nullptr;
    if (!group->tryGetFreeSource(s, ignoreListenerPause)) return;
    source = s;
    // The delay starts only once a channel was obtained; a failed request does not hold back the
    // next call.
    lastAudio = realTime();
    played_ = true;
    // Must run before the clip is copied to the channel below, since a randomized item replaces
    // its clip here.
    chooseClip();
    s->volume = volume;
    s->pitch = randomizePitch ? sharedRange(minPitch, maxPitch) : 1.0f;
    s->clip = clip;
    s->play();
}

void RandomizedAudioItem::chooseClip() {
    // The index is valid only because the integer upper bound is exclusive: three clips need 0 to
    // 2. With an empty list the item keeps its current clip.
    if (!clips.empty()) clip = clips[static_cast<size_t>(sharedRange(0, static_cast<int>(clips.size())))];
}

// Replaces the delay and frame limits of the base item: a running loop is left alone unless it may
// restart. A missing source passes here and is caught in Play.
bool LoopAudioItem::allowedToPlay() { return restartOnDupcliate || !source || !source->isPlaying(); }

void LoopAudioItem::Play() {
    if (!allowedToPlay() || !source) return;
    source->volume = volume;
    source->pitch = randomizePitch ? sharedRange(minPitch, maxPitch) : 1.0f;
    source->clip = clip;
    source->loop = true;
    lastAudio = realTime();
    source->play();
    if (restartOnDupcliate) source->rewind();
}

void LoopAudioItem::pause() {
    if (source) source->pause();
}
void LoopAudioItem::unpause() {
    if (source) source->unpause();
}
void LoopAudioItem::setSource(AudioSource* s) {
    source = s;
    if (!s) return;
    s->clip = clip;
    s->loop = true;
}
void LoopAudioItem::Stop() {
    if (source) source->stop();
}

// ---- groups ----

void AudioGroup::setUp(engine::Transform& parent) {
    engine::World& w = engine::world();
    holder_ = w.createObject("Sources", &parent);
    sources_.clear();
    for (int i = 0; i < channels; ++i) {
        engine::GameObject* o = w.createObject("AudioSource", &holder_->transform());
        o->transform().setLocalPosition(engine::Vec3(0));
        AudioSource* s = o->addComponent<AudioSource>();
        // Without a backend the channels still exist but are never attached, so init picks the
        // backend before it calls setUp.
        if (AudioSource::backend) AudioSource::backend->attach(*s);
        sources_.push_back(s);
    }
    pauseFreeSources_.clear();
    for (int i = 0; i < pauseFreeChannels; ++i) {
        engine::GameObject* o = w.createObject("AudioSource", &holder_->transform());
        AudioSource* s = o->addComponent<AudioSource>();
        // Has to be set before attach, which is when the backend is handed the channel.
        s->ignoreListenerPause = true;
        if (AudioSource::backend) AudioSource::backend->attach(*s);
        pauseFreeSources_.push_back(s);
    }
}

void AudioGroup::load() {
    for (auto& item : items)
        if (item) item->set(this);
}

bool AudioGroup::tryGetFreeSource(AudioSource*& source) {
    // No channels: nothing to hand out (and nothing to divide by).
    if (sources_.empty()) return false;
    ++nextImdex;
    // The channel is not checked for being idle, so a long sound can lose its channel to a later
    // one. The counter is shared, so a group may skip channels: with 8, counter 9 gives channel 1,
    // and if another group takes 10, the next here is 11, channel 3.
    source = sources_[nextImdex % sources_.size()];
    current_ = source;
    return true;
}

bool AudioGroup::tryGetFreeSource(AudioSource*& source, bool ignoresPause) {
    if (!ignoresPause || pauseFreeSources_.empty()) return tryGetFreeSource(source);
    ++nextImdex;
    source = pauseFreeSources_[nextImdex % pauseFreeSources_.size()];
    current_ = source;
    return true;
}

void AudioGroup::play(int index) {
    // Slot 0 is refused here, though playId can still reach it because it passes the item pointer.
    if (index < 1 || index >= static_cast<int>(items.size())) return;
    play(items[static_cast<size_t>(index)].get());
}

void AudioGroup::play(GameAudioItem* item) {
    if (item) item->Play();
}

void AudioGroup::pauseAll(bool paused) {
    for (AudioSource* s : sources_) paused ? s->pause() : s->unpause();
}

void EffectAudioGroup::load() {
    // The table holds plain pointers into items, so it is cleared and rebuilt on each load; after
    // items change, load must run again.
    for (auto& p : byId_) p = nullptr;
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        if (i >= kAudioIdCount || !items[static_cast<size_t>(i)]) continue;
        byId_[i] = items[static_cast<size_t>(i)].get();
    }
    AudioGroup::load();
}

GameAudioItem* EffectAudioGroup::item(AudioID id) const {
    int i = static_cast<int>(id);
    return i >= 0 && i < kAudioIdCount ? byId_[i] : nullptr;
}

void EffectAudioGroup::playId(AudioID id) { play(item(id)); }

void LoopAudioGroup::load() {
    for (auto& p : byId_) p = nullptr;
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        if (i >= kLoopAudioIdCount || !items[static_cast<size_t>(i)]) continue;
        // An item of another type casts to null, which leaves its id without a loop.
        byId_[i] = dynamic_cast<LoopAudioItem*>(items[static_cast<size_t>(i)].get());
    }
    for (AudioSource* s : sources_) s->loop = true;
    AudioGroup::load();
    // Each loop keeps a channel of its own.
    size_t next = 0;
    // Channels go out in id order until they run out. With a single channel the first filled slot
    // gets it, and a loop left without a source ignores Play.
    for (LoopAudioItem* item : byId_)
        if (item && next < sources_.size()) item->setSource(sources_[next++]);
}

LoopAudioItem* LoopAudioGroup::item(LoopAudioID id) const {
    int i = static_cast<int>(id);
    return i >= 0 && i < kLoopAudioIdCount ? byId_[i] : nullptr;
}

void LoopAudioGroup::playId(LoopAudioID id) {
    engine::log::info("play loop " + std::string(toString(id)));
    LoopAudioItem* it = item(id);
    if (!it) {
        engine::log::info("no loop " + std::string(toString(id)));
        return;
    }
    play(it);
}

// ---- manager ----

AudioManager::AudioManager() {
    effects.group_name = "Effects";
    effects.channels = 8;
    effects.pauseFreeChannels = 2;
    loops.group_name = "Loops";
    loops.channels = 1;
    loadDefaultItems();
}

AudioManager::~AudioManager() {
    // Only the registered manager clears the pointer, so destroying a spare one leaves the active
    // one in place.
    if (m_instance == this) m_instance = nullptr;
}

void AudioManager::onDestroy() {
    if (m_instance == this) m_instance = nullptr;
}

void AudioManager::init() {
    AudioManager* m = engine::world().findComponent<AudioManager>();
    // Stored even when null, which turns the static calls into no-ops instead of leaving an old
    // pointer behind.
    m_instance = m;
    if (!m) {
        engine::log::error("AudioManager: one active audio manager must exist in the scene");
        return;
    }
    // A backend installed earlier is kept.
    if (!AudioSource::backend) AudioSource::backend = &MixerBackend::get();
    m->settings();
    m->effects.setUp(m->transform());
    m->loops.setUp(m->transform());
    // Loading follows setUp because the loop group deals out the channels created there.
    m->effects.load();
    m->loops.load();
    MusicTrigger::Initialize(m->transform());
}

AudioSettingsContainer& AudioManager::settings() {
    if (!settings_) settings_ = DataContainer::create<AudioSettingsContainer>(SETTINGS_SAVE_KEY);
    return *settings_;
}

bool AudioManager::isSoundMuted() { return settings().isMutedSFX || adSilence_; }
bool AudioManager::isMusicMuted() { return settings().isMutedMusic || adSilence_; }

void AudioManager::setAdSilence(bool on) {
    // A repeated call must not raise the event twice. The flag is static, so it also holds for a
    // manager created later.
    if (adSilence_ == on) return;
    adSilence_ = on;
    if (!m_instance) return;
    // Loops are stopped, not paused, and ending the silence does not restart them. Effects already
    // sounding are left to finish.
    if (on)
        for (AudioSource* src : m_instance->loops.sources()) src->stop();
    // Raised after the flag changes, so a listener that asks isMusicMuted gets the new answer.
    musicToggledEvent.invoke();
}

void AudioManager::setSoundMuted(bool muted) {
    AudioSettingsContainer& s = settings();
    // Compares the player's own switch, not isSoundMuted, so a change made during an ad is still
    // stored.
    if (s.isMutedSFX == muted) return;
    s.isMutedSFX = muted;
    s.save();
    // Muting effects silences the loop that is already running, too.
    if (muted)
        for (AudioSource* src : loops.sources()) src->stop();
}

void AudioManager::setMusicMuted(bool muted) {
    AudioSettingsContainer& s = settings();
    if (s.isMutedMusic == muted) return;
    s.isMutedMusic = muted;
    s.save();
    musicToggledEvent.invoke();
}

void AudioManager::playEffect(AudioID id) {
    if (!m_instance || m_instance->isSoundMuted()) return;
    m_instance->effects.playId(id);
}

void AudioManager::playLoop(LoopAudioID id) {
    if (!m_instance || m_instance->isSoundMuted()) return;
    m_instance->loops.playId(id);
}

// Stopping and pausing never wait on the mute switch: a loop started before muting must
// still be stoppable.
void AudioManager::stopLoop(LoopAudioID id) {
    if (!m_instance) return;
    if (LoopAudioItem* it = m_instance->loops.item(id)) it->Stop();
}

void AudioManager::pauseLoop(LoopAudioID id) {
    if (!m_instance) return;
    if (LoopAudioItem* it = m_instance->loops.item(id)) it->pause();
}

void AudioManager::unPauseLoop(LoopAudioID id) {
    // Unlike pausing, resuming makes sound, so it respects the mute switch.
    if (!m_instance || m_instance->isSoundMuted()) return;
    if (LoopAudioItem* it = m_instance->loops.item(id)) it->unpause();
}

bool AudioManager::soundMuted() { return !m_instance || m_instance->isSoundMuted(); }

void AudioManager::pauseAllGameAudio(bool paused) {
    // The backend is told even when no manager exists; the per-channel pause below needs one.
    if (AudioSource::backend) AudioSource::backend->setGlobalPause(paused);
    if (!m_instance) return;
    m_instance->effects.pauseAll(paused);
    m_instance->loops.pauseAll(paused);
}

}  // namespace slopes
