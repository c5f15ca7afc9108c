// The AdMob interstitial network. Its SDK may report one close twice (the player leaving
// the app from the ad, then the dismissal): only the first counts.
#pragma once

#include "platform/services/ad_sdks.h"
#include "services/ad_provider.h"

namespace slopes {

class KavrinAdMob : public AdProvider {
public:
    bool isAdMobAdShowing = false;
    services::AdMobSdk sdk;

    void initialize() override;
    bool hasAdPreloaded() override { return sdk.isInterstitialReady(); }
    void show() override { sdk.showInterstitial(); }
    void onPresent() { isAdMobAdShowing = true; }
    void onClose();

    void update() override { sdk.tick(unscaledDelta()); }
    void onDestroy() override;

private:
    void request();
};

}  // namespace slopes
