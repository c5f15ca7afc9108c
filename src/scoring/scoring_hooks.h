// The run counters the scoring reads, owned by folders that cannot include the scoring
// (pickups, hazards, buddies). Boot fills each hook from the folder that owns the answer;
// an unset hook reads as zero (no coins, no near misses, ...) and the coin multiplier
// as 1, so the scoring works before those folders exist.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace slopes {

struct ScoringHooks {
    // pickups: CollectedCoins.totalCollected (coins of this run, multiplier included).
    static inline std::function<float()> coinsCollected;
    // pickups: CollectedCoins.multiplier (the in-game coin multiplier readout).
    static inline std::function<float()> coinMultiplier;
    // hazards: NearMissCounter.nearMisses and TreeCutCounter.treesCut.
    static inline std::function<int()> nearMisses;
    static inline std::function<int()> treesCut;
    // buddies: BuddiesPickedUpCounter.buddiesFound.
    static inline std::function<int()> buddiesFound;

    // services: GameServiceBridge.submitScore(score). Unset: no leaderboard.
    static inline std::function<void(int64_t)> submitScore;

    // services: the signed-in leaderboard player's name, marked on the score board. Unset: none.
    static inline std::function<std::string()> playerName;

    static float coins() { return coinsCollected ? coinsCollected() : 0.0f; }
    static float coinMultiplierNow() { return coinMultiplier ? coinMultiplier() : 1.0f; }
    static int nearMissCount() { return nearMisses ? nearMisses() : 0; }
    static int treesCutCount() { return treesCut ? treesCut() : 0; }
    static int buddiesFoundCount() { return buddiesFound ? buddiesFound() : 0; }

    static void resetForTests() {
        coinsCollected = nullptr;
        coinMultiplier = nullptr;
        nearMisses = treesCut = buddiesFound = nullptr;
        submitScore = nullptr;
        playerName = nullptr;
    }
};

}  // namespace slopes
