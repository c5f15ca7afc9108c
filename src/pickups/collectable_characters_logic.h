// When and where the run places pickups: a buddy every 150 to 250 units, tested each time
// the course lays a piece; while a daily letter challenge is open, more often and
// alternating letter and buddy. A chance that falls in a head start, or when every buddy
// kind is already skiing, is lost, not postponed.
#pragma once

#include "platform/engine/math.h"

namespace slopes {

class CollectableCharactersLogic {
public:
    static constexpr float DEFAULT_MIN = -150, DEFAULT_MAX = -250;
    static constexpr float LETTERS_MIN = -90, LETTERS_MAX = 180;
    static constexpr const char* LETTER_POOL = "LetterObject";

    static inline float nextCollectableDistance = 0;
    static inline float minCollectableDistance = DEFAULT_MIN;
    static inline float maxCollectableDistance = DEFAULT_MAX;
    static inline float minDefaultCollectableDistance = DEFAULT_MIN;
    static inline float maxDefaultCollectableDistance = DEFAULT_MAX;
    static inline float minDistanceWithLetters = LETTERS_MIN;
    static inline float maxDistanceWithLetters = LETTERS_MAX;
    // Lasts across runs: the alternation carries over.
    static inline bool lastWasLetter = false;

    static void initialize() { resetDistance(); }
    // A new run: the next pickup between the bounds (an absolute z).
    static void resetDistance();
    // Called with the skier's z each time the course lays a piece.
    static bool checkPowerup(float z);
    static void triggerCollectablePowerup(const engine::Vec3& position);
    static void setDistances();
    static bool dailyChallengeOpen();
    // A float between two bounds in either order.
    static float drawBetween(float a, float b);

    static void resetForTests();
};

}  // namespace slopes
