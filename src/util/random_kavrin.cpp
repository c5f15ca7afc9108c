/*
 * Draws ints, floats and coin flips from one generator state held in static members. setSeed fills
 * that state from a seed; if a draw comes first, verifyInstance fills it from the clock and logs a
 * warning. The plain Range overloads therefore call verifyInstance before next64, while forced
 * settings return without touching the generator.
 */
#include "util/random_kavrin.h"

#include <chrono>

#include "platform/engine/log.h"
#include "util/shared_random.h"

namespace slopes {

namespace {
// Advances x on each call, so four calls in a row fill the four state words with different values.
// That rules out the all-zero state, from which xoshiro would produce only zeros.
uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must lie between 1 and 63, because a shift by 64 is undefined; the calls here pass 7 and 45.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomKavrin::setSeed(int32_t value) {
    m_seed = value;
    // Going through uint32_t avoids sign extension: seed -1 becomes 0xFFFFFFFF, not 64 set bits.
    uint64_t x = static_cast<uint64_t>(static_cast<uint32_t>(value));
    for (auto& word : random.s) word = splitMix(x);
    hasGenerator = true;
}

void RandomKavrin::verifyInstance() {
    if (hasGenerator) return;
    uint64_t x = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (auto& word : random.s) word = splitMix(x);
    hasGenerator = true;
    engine::log::warning("random is now initialized without seed");
}

// xoshiro256**
uint64_t RandomKavrin::next64() {
    uint64_t* s = random.s;
    const uint64_t result = rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

int RandomKavrin::Range(int minInclusive, int maxExclusive) {
    verifyInstance();
    int lo = minInclusive < maxExclusive ? minInclusive : maxExclusive;
    int hi = minInclusive < maxExclusive ? maxExclusive : minInclusive;
    // Returns before drawing, so an empty range does not advance the sequence.
    if (lo == hi) return lo;
    // Widened to 64 bits because the distance between two ints can exceed an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    uint64_t r = next64() >> 32;
    // Scales a 32-bit draw to the span without a division: with span 6, r = 2^31 gives offset 3,
    // and the largest r gives 5.
    return static_cast<int>(lo + static_cast<int64_t>((r * span) >> 32));
}

float RandomKavrin::Range(float minInclusive, float maxInclusive) {
    verifyInstance();
    double lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    double hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    // The top 53 bits divided by 2^53 fill a double's precision and stay below 1. The final cast
    // to float can still round up to hi.
    double u = static_cast<double>(next64() >> 11) * (1.0 / 9007199254740992.0);
    return static_cast<float>(lo + (hi - lo) * u);
}

int RandomKavrin::Range(int minInclusive, int maxExclusive, DebugRangeSetting setting) {
    switch (setting) {
        case DebugRangeSetting::ForcedMinimum: return minInclusive;
        // The upper bound is exclusive, so the largest possible draw from 0 to 10 is 9.
        case DebugRangeSetting::ForcedMaximum: return maxExclusive - 1;
        case DebugRangeSetting::Random: break;
    }
    return Range(minInclusive, maxExclusive);
}

float RandomKavrin::Range(float minInclusive, float maxInclusive, DebugRangeSetting setting) {
    switch (setting) {
        case DebugRangeSetting::ForcedMinimum: return minInclusive;
        case DebugRangeSetting::ForcedMaximum: return maxInclusive;
        case DebugRangeSetting::Random: break;
    }
    return Range(minInclusive, maxInclusive);
}

bool RandomKavrin::boolean(bool useEngineSource) {
    int v = useEngineSource ? sharedRange(0, 2) : Range(0, 2);
    return v > 0;
}

void RandomKavrin::resetForTests() {
    // Clearing the flag is enough; the old state words are overwritten before the next draw.
    hasGenerator = false;
    m_seed = 0;
}

}  // namespace slopes
