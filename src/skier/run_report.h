// Reports each finished run to the run summary (--summary, --runs): the distance skied,
// coins collected, sets finished and what ended it; the scoring adds the score, coins and
// near misses through a hook.
#pragma once

#include <functional>

#include "platform/engine/trace.h"

namespace slopes {

class RunReport {
public:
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
