/*
 * Shows ads from one fixed placement and signals a close for whatever result the SDK reports.
 */
#include "services/kavrin_video_ads.h"

#include "services/service_settings.h"

namespace slopes {

void KavrinVideoAds::initialize() {
    serviceName = "KavrinVideoAds";
    sdk.script = ServiceSettings::current().video;
}

void KavrinVideoAds::show() {
    sdk.show(DEFAULT_PLACEMENT, [this](const std::string&) { signalClose(); });
}

}  // namespace slopes
