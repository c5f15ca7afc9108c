// The services settings ("slopes.services.json", or the file --services names): no crash
// or escaping exception; settings taken without a word name only networks, results and
// rows the stand-in services can play, with values in their ranges.
#include <string>

#include "fuzz_support.h"
#include "services/service_settings.h"

// Parses the input as settings text and sorts the outcome three ways. A refusal must have logged
// something, settings taken with a message are left unchecked, and settings taken silently have
// their names and ranges checked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace slopes;
    fuzz::useScratchResources();
    // The log decides which way the input goes, so an old message would hide a silent refusal or
    // skip the range checks.
    fuzz::clearLogged();
    const std::string text(reinterpret_cast<const char*>(data), size);
    ServiceSettings s;
    const bool taken = ServiceSettings::parse(text, "fuzz.services.json", s);
    if (!taken) {
        if (fuzz::logged().empty()) fuzz::finding("refused without a word");
        return 0;
    }
    if (!fuzz::logged().empty()) return 0;
    for (const std::string& a : s.ads)
        if (a != "fake" && a != "applovin" && a != "admob" && a != "video") fuzz::finding("an unknown ad network taken");
    if (s.gameService != "fake" && s.gameService != "play") fuzz::finding("an unknown game service taken");
    for (const services::AdNetworkScript* n : {&s.appLovin, &s.adMob, &s.video}) {
        // Written as negated ranges because comparisons with NaN are false, so a NaN time becomes
        // a finding too. Both 0 and 600 pass.
        if (!(n->loadSeconds >= 0 && n->loadSeconds <= 600) || !(n->closeAfterSeconds >= 0 && n->closeAfterSeconds <= 600))
            fuzz::finding("an ad's seconds out of range");
        if (n->closeReports < 1 || n->closeReports > 5) fuzz::finding("close reports out of range");
    }
    // Only the video script has its result checked; the loop above covers what all three networks
    // share.
    if (s.video.result != "finished" && s.video.result != "skipped" && s.video.result != "failed")
        fuzz::finding("a video result the stand-in cannot report: " + s.video.result);
    if (!(s.play.answerSeconds >= 0 && s.play.answerSeconds <= 600)) fuzz::finding("an answer time out of range");
    for (const auto& row : s.play.scores)
        if (row.value < 0) fuzz::finding("a leaderboard row with a negative score");
    for (const auto& a : s.play.achievements)
        if (a.totalSteps < 1 || a.totalSteps > 1000000) fuzz::finding("an achievement's steps out of range");
    return 0;
}
