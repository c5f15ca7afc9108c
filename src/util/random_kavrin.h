// A process-wide seedable random source of its own, for tools and debugging; it can be
// told to return the extremes of a range. Gameplay uses the shared source instead
// (util/shared_random.h).
#pragma once

#include <cstdint>

namespace slopes {

class RandomKavrin {
public:
    enum class DebugRangeSetting : int32_t { Random = 0, ForcedMaximum = 1, ForcedMinimum = 2 };

    // The last seed set; 0 until one is set.
    static int32_t seed() { return m_seed; }
    // Stores the seed and replaces the generator, so equal seeds repeat their draws.
    static void setSeed(int32_t value);
    static void Initialize(int32_t value) { setSeed(value); }

    // Uniform in [lower, upper) of the ordered bounds; equal bounds give that bound.
    static int Range(int minInclusive, int maxExclusive);
    // lower + (upper - lower) * u with u in [0, 1), in double precision.
    static float Range(float minInclusive, float maxInclusive);
    // Forced settings return a bound as given, without ordering and without drawing.
    static int Range(int minInclusive, int maxExclusive, DebugRangeSetting setting);
    static float Range(float minInclusive, float maxInclusive, DebugRangeSetting setting);

    // A fair coin, from the shared source when useEngineSource, else from this one.
    static bool boolean(bool useEngineSource);

    // Drops the generator and the seed (tests).
    static void resetForTests();

private:
    static void verifyInstance();
    static uint64_t next64();

    struct Generator {
        uint64_t s[4];
    };
    static inline bool hasGenerator = false;
    static inline Generator random{};
    static inline int32_t m_seed = 0;
};

}  // namespace slopes
