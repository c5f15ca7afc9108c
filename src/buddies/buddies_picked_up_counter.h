// Counts the buddies found in a run: every rise of the alive count above one while a
// round runs. Losing a buddy and picking up another counts the new one too.
#pragma once

namespace slopes {

class BuddiesPickedUpCounter {
public:
    static int buddiesFound() { return buddiesFound_; }

    // Subscribes to the level reset; idempotent. The skier forwards every change of the
    // alive count to onPlayersAliveChanged.
    static void install();
    static void uninstall();
    static void onLevelReset();
    static void onPlayersAliveChanged(int aliveNow, bool roundRunning);
    // After a continue the chain is rebuilt with every skier still listed: count from
    // there, so skiers returning to the chain are not found a second time.
    static void resync(int aliveNow) { previousSkiierCount_ = lastAlive_ = aliveNow; }

private:
    static inline int buddiesFound_ = 0;
    static inline int previousSkiierCount_ = 1;
    static inline int lastAlive_ = 1;
};

}  // namespace slopes
