// Reports each finished run to the run summary (--summary, --runs): the distance skied,
// coins collected, sets finished and what ended it; the scoring adds the score, coins and
// near misses through a hook.
#pragma once

#include <functional>
#include <string_view>

#include "platform/engine/trace.h"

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
    // Hook: the scoring fills in the run's score, coins and near misses. Unset: the score
    // is the distance.
    static inline std::function<void(engine::trace::RunSummary&)> fillResults;

private:
    static void onRoundStarted();
    static void onPlayerDead();
    static void onGameEnded();
};

}  // namespace slopes
