/*
 * Pins down a seeded random source: its raw 32-bit output, the ranges built on it, and the unit
 * shapes. The generators have fixed seeds, so even the statistical checks give the same result on
 * each run. Each draw advances the generator's state, so adding, removing or reordering draws
 * changes the values that follow.
 */
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>

using engine::Random;

namespace {

TEST(RandomTest, MatchesThePcg32ReferenceSequence) {
    // pcg32_srandom(42, 54) from the PCG reference implementation: the algorithm, and so
    // every seeded run, is the same on every platform.
    Random r(42, 54);
    // Raw outputs in order. A change to the seeding or to the step function shows up here first,
    // and would alter each seeded sequence.
    const uint32_t want[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t w : want) EXPECT_EQ(r.nextUInt(), w);
}

TEST(RandomTest, SameSeedSameSequenceAcrossEveryDraw) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
        EXPECT_EQ(a.range(-2.0f, 3.0f), b.range(-2.0f, 3.0f));
        EXPECT_EQ(a.onUnitSphere(), b.onUnitSphere());
        EXPECT_EQ(a.insideUnitCircle(), b.insideUnitCircle());
        // This extra draw from a is matched by a discarded one from b on the next line; without it
        // the two would fall out of step and the next round would fail. One difference from c in
        // 200 rounds is enough.
        differs |= a.nextUInt() != c.nextUInt();
        b.nextUInt();
    }
    EXPECT_TRUE(differs);
    // Reseeding restarts the sequence; a saved state resumes it.
    a.setSeed(7);
    Random fresh(7);
    EXPECT_EQ(a.nextUInt(), fresh.nextUInt());
    // The state is taken before the draw kept in next. One more draw moves a further on, so only a
    // true rewind can produce next again.
    Random::State s = a.state();
    uint32_t next = a.nextUInt();
    a.nextUInt();
    a.setState(s);
    EXPECT_EQ(a.nextUInt(), next);
}

TEST(RandomTest, IntegerRangeExcludesTheUpperBound) {
    struct Case {
        // lo and hi are the arguments, min and max the values that must turn up. {7, 3} is treated
        // as {3, 7}, giving 3 to 6, and the empty range {5, 5} returns 5 itself.
        int lo, hi, min, max;  // expected extremes of the draws
    };
    const Case cases[] = {
        {0, 2, 0, 1}, {3, 10, 3, 9}, {-5, 5, -5, 4}, {7, 3, 3, 6},  // bounds are ordered
        {5, 5, 5, 5}, {-1, 0, -1, -1}, {INT_MIN, INT_MIN + 3, INT_MIN, INT_MIN + 2},
    };
    Random r(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        // Starting from the opposite extremes lets the first draw replace both.
        int seenMin = INT_MAX, seenMax = INT_MIN;
        // The widest case has ten possible values, so 2000 draws are ample to hit both ends.
        for (int i = 0; i < 2000; ++i) {
            int v = r.range(c.lo, c.hi);
            seenMin = std::min(seenMin, v);
            seenMax = std::max(seenMax, v);
        }
        EXPECT_EQ(seenMin, c.min);
        EXPECT_EQ(seenMax, c.max);
    }
    // The widest span stays in bounds.
    for (int i = 0; i < 1000; ++i) {
        // The span here is 4294967295, which overflows an int, so the width has to be computed
        // unsigned. No int lies below INT_MIN, which leaves only the top to check.
        int v = r.range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, IntegerRangeIsUniform) {
    Random r(3);
    std::map<int, int> counts;
    const int n = 60000;
    for (int i = 0; i < n; ++i) ++counts[r.range(0, 6)];
    // A value that was never drawn has no entry in the map, so the loop below would not notice it;
    // the size check does.
    ASSERT_EQ(counts.size(), 6u);
    // Each value is expected 10000 times, give or take 500, which is more than five standard
    // deviations.
    for (auto [v, k] : counts) EXPECT_NEAR(k, n / 6, n / 6 * 0.05) << v;
}

TEST(RandomTest, FloatRangeIncludesBothBounds) {
    Random r(9);
    for (int i = 0; i < 10000; ++i) {
        float v = r.range(2.0f, 5.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 5.0f);
        // Reversed bounds must give the same interval as ordered ones.
        float w = r.range(5.0f, 2.0f);
        ASSERT_GE(w, 2.0f);
        ASSERT_LE(w, 5.0f);
        float u = r.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(r.range(1.5f, 1.5f), 1.5f);
    // Between two neighbouring floats both come out: the upper bound is really reachable.
    float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 200; ++i) {
        float v = r.range(lo, hi);
        sawLo |= v == lo;
        sawHi |= v == hi;
    }
    EXPECT_TRUE(sawLo);
    EXPECT_TRUE(sawHi);
}

TEST(RandomTest, UnitShapes) {
    Random r(11);
    float maxR = 0;
    for (int i = 0; i < 5000; ++i) {
        engine::Vec2 c = r.insideUnitCircle();
        // The small allowance covers rounding in the length computation.
        EXPECT_LE(glm::length(c), 1.0f + 1e-6f);
        maxR = std::max(maxR, glm::length(c));
        EXPECT_LE(glm::length(r.insideUnitSphere()), 1.0f + 1e-6f);
        EXPECT_NEAR(glm::length(r.onUnitSphere()), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(r.rotationUniform()), 1.0f, 1e-5f);
    }
    EXPECT_GT(maxR, 0.99f);  // reaches the rim, not a smaller disc
}

// Comparing addresses proves it is the same object, so draws made through any caller advance one
// common state.
TEST(RandomTest, SharedSourceIsOneInstance) { EXPECT_EQ(&Random::shared(), &Random::shared()); }

}  // namespace
