/*
 * Follows the SDK's event strings to know whether an ad is ready, and asks for the next one once
 * the current ad is hidden.
 */
#include "services/kavrin_applovin.h"

#include "services/service_settings.h"

namespace slopes {

void KavrinAppLovin::initialize() {
    serviceName = "KavrinAppLovin";
    const ServiceSettings& s = ServiceSettings::current();
    sdk.script = s.appLovin;
    sdk.start(s.appLovinSdkKey);
    // Registered before the preload, so its result is not missed.
    sdk.setEventReceiver(serviceName, [this](const std::string& m) { onSdkEvent(m); });
    sdk.preloadInterstitial();
}

bool KavrinAppLovin::hasAdPreloaded() {
    // The SDK is asked only while the state is unknown; after that the events keep it current.
    if (state == AdPreloadState::Unknown)
        state = sdk.hasPreloadedInterstitial() ? AdPreloadState::HasCache : AdPreloadState::NoCache;
    return state == AdPreloadState::HasCache;
}

void KavrinAppLovin::show() { sdk.showInterstitial(); }

void KavrinAppLovin::onSdkEvent(const std::string& message) {
    if (message == "DISPLAYEDINTER") {
        state = AdPreloadState::NoCache;
    } else if (message == "HIDDENINTER") {
        signalClose();
        sdk.preloadInterstitial();
    } else if (message == "LOADEDINTER") {
        state = AdPreloadState::HasCache;
    } else if (message == "LOADINTERFAILED") {
        // A failed load makes a known cache doubtful, so the next hasAdPreloaded() asks the SDK
        // again. NoCache stays.
        if (state != AdPreloadState::NoCache) state = AdPreloadState::Unknown;
    }
}

}  // namespace slopes
