/*
 * Keeps one interstitial requested ahead: the first request goes out at initialization and the
 * next after each counted close. isAdMobAdShowing is set when an ad is presented and cleared by
 * the first close report.
 */
#include "services/kavrin_admob.h"

#include "services/service_settings.h"

namespace slopes {

void KavrinAdMob::initialize() {
    serviceName = "KavrinAdMob";
    sdk.script = ServiceSettings::current().adMob;
    sdk.interstitialPresenting.remove(this, &KavrinAdMob::onPresent);
    sdk.interstitialPresenting.add(this, &KavrinAdMob::onPresent);
    sdk.leftApplication.remove(this, &KavrinAdMob::onClose);
    sdk.leftApplication.add(this, &KavrinAdMob::onClose);
    sdk.interstitialDismissed.remove(this, &KavrinAdMob::onClose);
    sdk.interstitialDismissed.add(this, &KavrinAdMob::onClose);
    request();
}

void KavrinAdMob::request() {
    const ServiceSettings& s = ServiceSettings::current();
    sdk.requestInterstitial(s.adMobAndroidAdUnitId, s.adMobIosAdUnitId);
}

void KavrinAdMob::onClose() {
    // Leaving the app and then dismissing the ad gives two calls; the second stops here, so one ad
    // causes one close signal and one new request.
    if (!isAdMobAdShowing) return;
    isAdMobAdShowing = false;
    signalClose();
    request();
}

void KavrinAdMob::onDestroy() {
    sdk.interstitialPresenting.removeOwner(this);
    sdk.leftApplication.removeOwner(this);
    sdk.interstitialDismissed.removeOwner(this);
    AdProvider::onDestroy();
}

}  // namespace slopes
