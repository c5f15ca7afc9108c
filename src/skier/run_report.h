// Reports each finished run to the run summary (--summary, --runs) until the scoring
// layer computes the real result set: distance skied, coins collected, sets finished and
// what ended it.
#pragma once

namespace slopes {

class RunReport {
public:
    // Subscribes to the round notifications; idempotent.
    static void install();
    static void uninstall();

private:
    static void onRoundStarted();
    static void onPlayerDead();
    static void onGameEnded();
};

}  // namespace slopes
