/*
 * Picks the provider for the next ad and silences the game while that ad is open. Providers come
 * from the settings or a ready-made list, and show() walks them in a circle starting after the one
 * used last. Silence is not started by show() but by the providers' shared events: an opened
 * report leads to adShown(), a closed one to adHidden(). isAdCurrentlyShown_ pairs the two, so
 * repeated reports change nothing.
 */
#include "services/kavrin_ad_system.h"

#include "audio/audio_manager.h"
#include "flow/event_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "services/fake_ad_service.h"
#include "services/kavrin_admob.h"
#include "services/kavrin_applovin.h"
#include "services/kavrin_video_ads.h"
#include "services/service_settings.h"

namespace slopes {

namespace {
// Its address serves as the owner key for the handlers, as the class has no instance.
const char kOwner = 0;
}

void KavrinAdSystem::subscribe() {
    AdProvider::adOpenedEvent.remove(&kOwner, &KavrinAdSystem::adShown);
    AdProvider::adOpenedEvent.add(&kOwner, &KavrinAdSystem::adShown);
    AdProvider::adClosedEvent.remove(&kOwner, &KavrinAdSystem::adHidden);
    AdProvider::adClosedEvent.add(&kOwner, &KavrinAdSystem::adHidden);
}

// Later calls return at once. Names that match none of the four are skipped, and a name listed
// twice gives two providers.
void KavrinAdSystem::initialize() {
    if (initialized_) return;
    initialized_ = true;
    providers.clear();
    for (const std::string& name : ServiceSettings::current().ads) {
        if (name == "applovin") providers.push_back(AdProvider::createInstance<KavrinAppLovin>());
        else if (name == "admob") providers.push_back(AdProvider::createInstance<KavrinAdMob>());
        else if (name == "video") providers.push_back(AdProvider::createInstance<KavrinVideoAds>());
        else if (name == "fake") providers.push_back(AdProvider::createInstance<FakeAdService>());
    }
    subscribe();
}

void KavrinAdSystem::initializeWith(std::vector<AdProvider*> list) {
    providers = std::move(list);
    // Makes a later initialize() return early, so it does not replace this list.
    initialized_ = true;
    subscribe();
}

bool KavrinAdSystem::hasAdPreloaded() {
    if (!initialized_) return false;
    for (AdProvider* p : providers)
        if (p && p->hasAdPreloaded()) return true;
    return false;
}

// Tries each provider at most once. With three providers and a start index of 1 the order is 1, 2,
// 0; if 2 shows the ad, the next search starts at 0. When none is ready the start index stays as
// it was.
bool KavrinAdSystem::show() {
    const int n = static_cast<int>(providers.size());
    if (n == 0) return false;
    // The remainder keeps the index valid if the list has become shorter since the last ad.
    int index = lookupStartIndex % n;
    for (int visited = 0; visited < n; ++visited) {
        AdProvider* p = providers[static_cast<size_t>(index)];
        const int next = (index + 1) % n;
        if (p && p->hasAdPreloaded()) {
            lookupStartIndex = next;
            p->showAndTell();
            return true;
        }
        index = next;
    }
    return false;
}

void KavrinAdSystem::adShown() {
    // A second opened report must not overwrite the remembered switches.
    if (isAdCurrentlyShown_) return;
    AudioManager* m = AudioManager::instance();
    sfxMutedOriginal = m ? m->isSoundMuted() : true;
    musicMutedOriginal = m ? m->isMusicMuted() : true;
    engine::trace::event("adSilence", {{"sfxMuted", sfxMutedOriginal}, {"musicMuted", musicMutedOriginal}});
    // Silence without touching the switches: nothing muted is ever saved for an ad.
    AudioManager::setAdSilence(true);
    isAdCurrentlyShown_ = true;
    // A network that never reports the close must not leave the game silent for good.
    EventManager::StopListening(KavrinEvent::StateChangeComplete, &kOwner, &KavrinAdSystem::adHidden);
    EventManager::StartListening(KavrinEvent::StateChangeComplete, &kOwner, &KavrinAdSystem::adHidden);
}

void KavrinAdSystem::adHidden() {
    // Done before the check, so the listener goes away even when no ad is marked as shown.
    EventManager::StopListening(KavrinEvent::StateChangeComplete, &kOwner, &KavrinAdSystem::adHidden);
    if (!isAdCurrentlyShown_) return;
    AudioManager::setAdSilence(false);
    // The switches were never changed; if something did change them meanwhile, put back
    // what the player had.
    if (AudioManager* m = AudioManager::instance()) {
        if (m->isSoundMuted() != sfxMutedOriginal) m->setSoundMuted(sfxMutedOriginal);
        if (m->isMusicMuted() != musicMutedOriginal) m->setMusicMuted(musicMutedOriginal);
    }
    isAdCurrentlyShown_ = false;
}

void KavrinAdSystem::resetForTests() {
    // Lifts the silence before the flag that records it is cleared.
    if (isAdCurrentlyShown_) AudioManager::setAdSilence(false);
    EventManager::StopListening(KavrinEvent::StateChangeComplete, &kOwner, &KavrinAdSystem::adHidden);
    providers.clear();
    lookupStartIndex = 0;
    initialized_ = false;
    isAdCurrentlyShown_ = false;
    sfxMutedOriginal = musicMutedOriginal = false;
    AdProvider::resetForTests();
}

}  // namespace slopes
