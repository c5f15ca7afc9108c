// The video-ad network: a readiness answer and one result callback per ad, whatever the
// result (finished, skipped or failed) the ad has gone away.
#pragma once

#include "platform/services/ad_sdks.h"
#include "services/ad_provider.h"

namespace slopes {

class KavrinVideoAds : public AdProvider {
public:
    static constexpr const char* DEFAULT_PLACEMENT = "defaultZone";
    services::VideoAdSdk sdk;

    void initialize() override;
    bool hasAdPreloaded() override { return sdk.isReady(); }
    void show() override;

    void update() override { sdk.tick(unscaledDelta()); }
};

}  // namespace slopes
