/*
 * Builds one object per authored trigger, pairing an audio source with a snapshot name, and starts
 * the matching music when the flow changes state. onStateChanged picks triggers by state id, and
 * playMusic starts the source, asks the backend for the fade and hands over to
 * dispatchSnapshotChange. The static currentSnapshot changes at once, while the shared event
 * follows a second later, so outgoing music plays on through the fade before it is stopped. The
 * mute setting cuts across all this: checkMuteStatus pauses, resumes or makes the late start that
 * playMusic put off.
 */
#include "audio/music_trigger.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "platform/audio/synth.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "util/timer.h"

namespace slopes {

// A missing document or list creates nothing. A bad field inside an entry does not drop the entry:
// its trigger is still made with what could be read.
void MusicTrigger::Initialize(engine::Transform& parent) {
    const nlohmann::json* doc = engine::Resources::json("MusicTriggers");
    if (!doc) return;
    engine::SchemaCheck check("MusicTriggers");
    const nlohmann::json* list = check.array(*doc, "triggers");
    if (!list) return;
    engine::World& w = engine::world();
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& t = (*list)[i];
        std::string at = engine::SchemaCheck::item("triggers", i);
        std::string name = check.string(t, "name", "MusicTrigger", at);
        engine::GameObject* o = w.createObject(name, &parent);
        auto* src = o->addComponent<AudioSource>();
        src->clip = check.string(t, "clip", "", at);
        if (!src->clip.empty()) {
            const auto& names = audio::gameClipNames();
            if (std::find(names.begin(), names.end(), src->clip) == names.end()) {
                check.fail(engine::SchemaCheck::field(at, "clip"), "unknown clip \"" + src->clip + "\"");
                // With its clip cleared the trigger still exists, so its states still change the
                // snapshot.
                src->clip.clear();
            }
        }
        src->volume = check.number(t, "volume", 1.0f, 0.0f, 1.0f, at, engine::SchemaCheck::Need::Optional);
        src->loop = true;
        src->music = true;
        // The backend may be null; the trigger is then made without a mixer channel and still
        // takes part in snapshot changes.
        if (AudioSource::backend) AudioSource::backend->attach(*src);
        auto* trig = o->addComponent<MusicTrigger>();
        trig->source = src;
        trig->snapshot = check.string(t, "snapshot", "", at);
        trig->m_key = check.string(t, "key", "", at, engine::SchemaCheck::Need::Optional);
        trig->stopSourceAutomatically =
            check.boolean(t, "stopSourceAutomatically", false, at, engine::SchemaCheck::Need::Optional);
        trig->playFromBeginning = check.boolean(t, "playFromBeginning", false, at, engine::SchemaCheck::Need::Optional);
        trig->autoPlay = check.boolean(t, "autoPlay", true, at, engine::SchemaCheck::Need::Optional);
        if (const nlohmann::json* states = check.array(t, "playInStates", at)) {
            for (size_t k = 0; k < states->size(); ++k)
                // State ids are small; anything else is a typo that would never match.
                if ((*states)[k].is_number_integer() && (*states)[k].get<long long>() >= 0 && (*states)[k].get<long long>() <= 999)
                    trig->playInStates.push_back((*states)[k].get<int>());
                else
                    check.fail(engine::SchemaCheck::item(engine::SchemaCheck::field(at, "playInStates"), k),
                               "not a state id (0 to 999)");
        }
        // Subscriptions that depend on the authored flags.
        if (trig->stopSourceAutomatically) {
            // Removing first keeps a single subscription, so one snapshot change reaches the
            // trigger once.
            currenSnapshotChanged.remove(trig, &MusicTrigger::onSnapshotChanged);
            currenSnapshotChanged.add(trig, &MusicTrigger::onSnapshotChanged);
        }
        // Brings the new source in line with the mute setting now, since the toggle event only
        // reports later changes.
        trig->checkMuteStatus();
    }
}

// A trigger whose snapshot is already current is left alone, so moving between two states of the
// same music does not restart it. playMusic updates currentSnapshot at once, so of two matching
// triggers with the same snapshot only the first found plays. A trigger with no state ids never
// matches here.
void MusicTrigger::onStateChanged(int leafStateId, int topTierStateId) {
    std::vector<MusicTrigger*> triggers;
    engine::world().findComponents(triggers);
    for (MusicTrigger* t : triggers) {
        auto& s = t->playInStates;
        bool match = std::find(s.begin(), s.end(), leafStateId) != s.end() ||
                     std::find(s.begin(), s.end(), topTierStateId) != s.end();
        if (match && currentSnapshot != t->snapshot) t->playMusic();
    }
}

void MusicTrigger::awake() {
    AudioManager::musicToggledEvent.remove(this, &MusicTrigger::checkMuteStatus);
    AudioManager::musicToggledEvent.add(this, &MusicTrigger::checkMuteStatus);
}

// The events are static and outlive the trigger, so its subscriptions must go with it. The
// destructor removes them again for a trigger that is deleted without this call.
void MusicTrigger::onDestroy() {
    AudioManager::musicToggledEvent.removeOwner(this);
    currenSnapshotChanged.removeOwner(this);
    if (pending_) pending_->destroy();
    pending_ = nullptr;
}

MusicTrigger::~MusicTrigger() {
    AudioManager::musicToggledEvent.removeOwner(this);
    currenSnapshotChanged.removeOwner(this);
}

namespace {
bool musicMuted() {
    AudioManager* m = AudioManager::instance();
    return m && m->isMusicMuted();
}
}  // namespace

// Runs on every music toggle and at the end of playMusic. The deferred start is used up once, so
// later toggles only pause and unpause.
void MusicTrigger::checkMuteStatus() {
    if (!source) return;
    if (musicMuted()) {
        source->pause();
    } else if (startWhenUnmuted_) {
        // Its state came while the music was off: it starts now, not before.
        startWhenUnmuted_ = false;
        source->play();
    } else {
        source->unpause();
    }
}

void MusicTrigger::playMusic() {
    if (source) {
        // Rewinds even a source that is already playing; the start below is skipped for one that
        // is playing or paused.
        if (playFromBeginning) source->rewind();
        // Never started while muted: a start paused in the same frame still reaches the
        // device for one buffer, a click at launch.
        if (autoPlay && !source->isPlaying() && !source->isPaused()) {
            if (musicMuted())
                startWhenUnmuted_ = true;
            else
                source->play();
        }
    }
    // The fade takes 1 second, the same as FromMenuToInGame, so the change event comes as the fade
    // ends.
    if (AudioSource::backend) AudioSource::backend->transitionToSnapshot(snapshot, 1.0f);
    if (pending_) pending_->resetClear();
    dispatchSnapshotChange();
    checkMuteStatus();
}

// Each trigger makes its timer on first use and keeps it for later changes. The timer ignores the
// time scale, so slowed or stopped game time does not hold back the event.
void MusicTrigger::dispatchSnapshotChange() {
    currentSnapshot = snapshot;
    if (!pending_) {
        engine::GameObject* o = world().createObject("MusicTriggerTimer", &transform());
        pending_ = o->addComponent<Timer>();
        pending_->ignoreTimeScale = true;
    }
    pending_->setTimer(FromMenuToInGame, [] { currenSnapshotChanged.invoke(); }, false);
}

// Compares with the snapshot current when the event fires, not when it was scheduled: a trigger
// that became current again within that second keeps playing. Dropping the deferred start keeps
// stopped music from starting at a later unmute.
void MusicTrigger::onSnapshotChanged() {
    if (currentSnapshot != snapshot && stopSourceAutomatically && source) {
        source->stop();
        startWhenUnmuted_ = false;
    }
}

}  // namespace slopes
