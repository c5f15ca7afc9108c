#include "util/shared_random.h"

#include <cstdint>

namespace slopes {

namespace {
// Stand-in until the engine's shared source is available: a fixed-seed generator so
// runs still repeat.
uint64_t state = 0x9E3779B97F4A7C15ull;
uint32_t next32() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}
}  // namespace

int sharedRange(int minInclusive, int maxExclusive) {
    int lo = minInclusive < maxExclusive ? minInclusive : maxExclusive;
    int hi = minInclusive < maxExclusive ? maxExclusive : minInclusive;
    if (lo == hi) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>((static_cast<uint64_t>(next32()) * span) >> 32));
}

float sharedRange(float minInclusive, float maxInclusive) {
    float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    double u = next32() / 4294967295.0;  // [0, 1] so the upper bound can come out
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
}

}  // namespace slopes
