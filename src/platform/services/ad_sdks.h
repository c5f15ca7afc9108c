// Stand-ins for the ad networks' SDKs. No ad network can be reached from here and none may be
// linked in, so each class offers the calls the game makes into a network's SDK and delivers
// that SDK's reports (event strings, events, result callbacks) later from tick(), as the
// settings script them: whether an ad loads, how long it takes, how long an ad stays up, how
// often its close is reported. Keys and ad unit ids are taken, never logged or shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/services/scheduled_calls.h"

namespace services {

// How one stand-in network behaves.
struct AdNetworkScript {
    bool ready = true;               // a requested ad loads
    float loadSeconds = 0.5f;        // from a request to the ad being ready (or failing)
    float closeAfterSeconds = 2.0f;  // how long a shown ad stays up
    int closeReports = 1;            // how many times the close is reported (networks double up)
    std::string result = "finished";  // the video network's result: finished, skipped, failed
    std::vector<std::string> extraEvents;  // further event strings sent while an ad shows
};

// An interstitial network that reports by event strings sent to a named receiver.
class AppLovinSdk {
public:
    AdNetworkScript script;

    void start(const std::string& sdkKey);
    bool started() const { return started_; }
    bool keyGiven() const { return keyGiven_; }
    // The receiver's name and its message handler (the SDK's "send message to object").
    void setEventReceiver(std::string objectName, std::function<void(const std::string&)> receiver);
    void preloadInterstitial();
    bool hasPreloadedInterstitial() const { return cached_; }
    void showInterstitial();
    void tick(float seconds) { calls_.tick(seconds); }

    int preloadRequests() const { return preloadRequests_; }

private:
    void send(const std::string& message);
    ScheduledCalls calls_;
    std::function<void(const std::string&)> receiver_;
    std::string receiverName_;
    bool started_ = false, keyGiven_ = false, cached_ = false, loading_ = false, showing_ = false;
    int preloadRequests_ = 0;
};

// An interstitial network that reports by events.
class AdMobSdk {
public:
    AdNetworkScript script;

    engine::Event<> interstitialPresenting;
    engine::Event<> leftApplication;
    engine::Event<> interstitialDismissed;

    void requestInterstitial(const std::string& androidAdUnitId, const std::string& iosAdUnitId);
    bool isInterstitialReady() const { return ready_; }
    void showInterstitial();
    void tick(float seconds) { calls_.tick(seconds); }

    int requests() const { return requests_; }
    bool adUnitGiven() const { return adUnitGiven_; }

private:
    ScheduledCalls calls_;
    bool ready_ = false, loading_ = false, adUnitGiven_ = false;
    int requests_ = 0;
};

// A video network: a readiness answer and a result callback.
class VideoAdSdk {
public:
    AdNetworkScript script;

    bool isReady() const;
    void show(const std::string& placement, std::function<void(const std::string& result)> onResult);
    void tick(float seconds) { calls_.tick(seconds); }

private:
    ScheduledCalls calls_;
    bool showing_ = false;
    float coolDown_ = 0;
};

}  // namespace services
