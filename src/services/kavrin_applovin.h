// The AppLovin interstitial network: preload state tracked from the SDK's event strings.
#pragma once

#include <string>

#include "platform/services/ad_sdks.h"
#include "services/ad_provider.h"

namespace slopes {

class KavrinAppLovin : public AdProvider {
public:
    enum class AdPreloadState { Unknown = 0, NoCache = 1, HasCache = 2 };

    AdPreloadState state = AdPreloadState::Unknown;
    services::AppLovinSdk sdk;

    void initialize() override;
    bool hasAdPreloaded() override;
    void show() override;
    // The SDK's event strings, delivered to the object named serviceName.
    void onSdkEvent(const std::string& message);

    void update() override { sdk.tick(unscaledDelta()); }
};

}  // namespace slopes
