// The one seeded random source that gameplay draws from. Integer ranges exclude the
// upper bound, float ranges include both bounds. Kept behind these two functions so
// game code never depends on how the engine produces its numbers.
#pragma once

namespace slopes {

// Uniform integer in [minInclusive, maxExclusive); the bounds are ordered first and
// equal bounds return that bound.
int sharedRange(int minInclusive, int maxExclusive);
// Uniform float in [minInclusive, maxInclusive].
float sharedRange(float minInclusive, float maxInclusive);

}  // namespace slopes
