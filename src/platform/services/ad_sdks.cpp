/*
 * Plays three ad networks from their scripts. A request or show changes flags at once and queues
 * the rest on calls_, so loads, closes and results arrive from a later tick(). An interstitial
 * must have loaded before a show has any effect, and showing uses it up, so the next one needs a
 * new request. Script fields read inside a queued callback count as they stand when it runs.
 */
#include "platform/services/ad_sdks.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace services {

// ---- AppLovin ----

void AppLovinSdk::start(const std::string& sdkKey) {
    started_ = true;
    keyGiven_ = !sdkKey.empty();
    engine::log::info(keyGiven_ ? "applovin: started" : "applovin: started without an SDK key");
}

void AppLovinSdk::setEventReceiver(std::string objectName, std::function<void(const std::string&)> receiver) {
    receiverName_ = std::move(objectName);
    receiver_ = std::move(receiver);
}

void AppLovinSdk::send(const std::string& message) {
    if (receiver_) receiver_(message);
}

void AppLovinSdk::preloadInterstitial() {
    // Repeated requests count too, though they start nothing while an ad is loading or cached.
    ++preloadRequests_;
    if (loading_ || cached_) return;
    loading_ = true;
    calls_.after(script.loadSeconds, [this] {
        loading_ = false;
        if (script.ready && keyGiven_) {
            cached_ = true;
            send("LOADEDINTER");
        } else {
            send("LOADINTERFAILED");
        }
    });
}

void AppLovinSdk::showInterstitial() {
    if (!cached_ || showing_) return;
    cached_ = false;
    showing_ = true;
    send("DISPLAYEDINTER");
    for (const std::string& e : script.extraEvents) send(e);
    calls_.after(script.closeAfterSeconds, [this] {
        // Cleared before the reports, so a receiver reacting to HIDDENINTER can already show a
        // cached ad. With closeReports 0 the close is still reported once.
        showing_ = false;
        for (int i = 0; i < std::max(1, script.closeReports); ++i) send("HIDDENINTER");
    });
}

// ---- AdMob ----

void AdMobSdk::requestInterstitial(const std::string& androidAdUnitId, const std::string& iosAdUnitId) {
    ++requests_;
    adUnitGiven_ = !androidAdUnitId.empty() || !iosAdUnitId.empty();
    if (loading_ || ready_) return;
    loading_ = true;
    calls_.after(script.loadSeconds, [this] {
        loading_ = false;
        ready_ = script.ready && adUnitGiven_;
    });
}

void AdMobSdk::showInterstitial() {
    if (!ready_) return;
    ready_ = false;
    interstitialPresenting.invoke();
    calls_.after(script.closeAfterSeconds, [this] {
        // A second report comes as "left the application" after the dismissal, as the
        // network does when the player taps through.
        interstitialDismissed.invoke();
        for (int i = 1; i < script.closeReports; ++i) leftApplication.invoke();
    });
}

// ---- video ----

bool VideoAdSdk::isReady() const { return script.ready && !showing_ && coolDown_ <= 0; }

void VideoAdSdk::show(const std::string& placement, std::function<void(const std::string&)> onResult) {
    (void)placement;
    if (showing_) return;
    // Taken before showing_ is set, since isReady() is false while an ad shows. When not ready,
    // the delay of 0 still leaves "failed" to a later tick().
    const bool ready = isReady();
    showing_ = true;
    calls_.after(ready ? script.closeAfterSeconds : 0.0f, [this, ready, onResult = std::move(onResult)] {
        showing_ = false;
        coolDown_ = 0;
        if (onResult) onResult(ready ? script.result : std::string("failed"));
    });
}

}  // namespace services
