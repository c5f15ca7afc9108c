// Reports each finished run to the run summary (--summary, --runs) until the scoring
// layer computes the real result set: distance skied, coins collected, sets finished and
// what ended it.
#pragma once

#include <functional>
#include <string_view>

namespace slopes {

class RunReport {
public:
    // hazards: NearMissCounter.nearMisses. Unset: 0.
    static inline std::function<int()> nearMisses;
    // What last hit a skier of the chain, as the summary names it ("tree1", "Snowcat",
    // "yeti"); kept from the moment the player dies. `cause` must outlive the run (a
    // literal or an object id's name).
    static void noteHitCause(std::string_view cause);

    // Subscribes to the round notifications; idempotent.
    static void install();
    static void uninstall();

private:
    static void onRoundStarted();
    static void onPlayerDead();
    static void onGameEnded();
};

}  // namespace slopes
