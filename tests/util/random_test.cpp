/*
 * Checks the seeded random source, the bag that deals its entries in shuffled cycles and the
 * series that steps through its values in order. Random results are tested by what must hold for
 * every draw: bounds, equal sequences from equal seeds, or the sorted content of a full cycle. The
 * random source keeps static state across tests, so a test that depends on its seed sets or resets
 * it first. Warnings and errors are read back through a log sink.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "util/random_kavrin.h"
#include "util/shuffle_bag.h"
#include "util/value_series.h"

using slopes::RandomKavrin;
using Setting = RandomKavrin::DebugRangeSetting;

namespace {
// Collects log messages for as long as it lives. The sink holds this object's address, so the
// object must stay where it was built, and the destructor removes the sink before the messages are
// gone.
struct LogCapture {
    std::vector<std::string> messages;
    int id;
    LogCapture() {
        id = engine::log::addSink([this](engine::LogLevel, std::string_view m) { messages.emplace_back(m); });
    }
    ~LogCapture() { engine::log::removeSink(id); }
    // Counts the messages that contain the text, not how often it occurs within one.
    int count(const std::string& text) const {
        int n = 0;
        for (auto& m : messages) n += m.find(text) != std::string::npos;
        return n;
    }
};
}  // namespace

TEST(RandomKavrin, IntRangesOrderBoundsAndForcedSettingsReturnTheBoundsAsGiven) {
    RandomKavrin::Initialize(7);
    // An empty range returns its bound instead of failing.
    EXPECT_EQ(RandomKavrin::Range(5, 5), 5);
    for (int i = 0; i < 200; ++i) {
        // Reversed bounds are put in order, and the upper one stays exclusive: 3 to 6 can come up.
        int v = RandomKavrin::Range(7, 3);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
    }
    struct Case {
        // Forced settings skip the ordering: with 10 and 3 the forced minimum is 10, the first
        // argument. The forced integer maximum of 3 and 10 is 9, the largest value a draw could
        // give.
        int lo, hi;
        Setting s;
        int expected;
    } cases[] = {
        {3, 10, Setting::ForcedMaximum, 9},
        {10, 3, Setting::ForcedMinimum, 10},
        {3, 10, Setting::ForcedMinimum, 3},
    };
    for (auto& c : cases) EXPECT_EQ(RandomKavrin::Range(c.lo, c.hi, c.s), c.expected);
    // For floats the forced maximum is the upper bound itself, although plain draws stay below it.
    EXPECT_FLOAT_EQ(RandomKavrin::Range(3.0f, 10.0f, Setting::ForcedMaximum), 10.0f);
    EXPECT_FLOAT_EQ(RandomKavrin::Range(3.0f, 10.0f, Setting::ForcedMinimum), 3.0f);
    for (int i = 0; i < 200; ++i) {
        float f = RandomKavrin::Range(2.0f, -1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LT(f, 2.0f);
    }
}

TEST(RandomKavrin, EqualSeedsRepeatAndAnUnseededDrawWarnsOnce) {
    // Another test may have seeded the source already, and then no warning would come.
    RandomKavrin::resetForTests();
    LogCapture log;
    RandomKavrin::Range(0, 100);
    RandomKavrin::Range(0, 100);
    EXPECT_EQ(log.count("random is now initialized without seed"), 1);
    EXPECT_EQ(RandomKavrin::seed(), 0);

    std::vector<int> a, b;
    RandomKavrin::Initialize(1234);
    for (int i = 0; i < 20; ++i) a.push_back(RandomKavrin::Range(0, 1000));
    // Setting the seed restarts the sequence just as Initialize does, so both lists match.
    RandomKavrin::setSeed(1234);
    for (int i = 0; i < 20; ++i) b.push_back(RandomKavrin::Range(0, 1000));
    EXPECT_EQ(a, b);
    EXPECT_EQ(RandomKavrin::seed(), 1234);
}

TEST(ShuffleBag, DealsEveryEntryOncePerCycle) {
    slopes::ShuffleBag<char> bag{'a', 'b', 'c'};
    for (int cycle = 0; cycle < 5; ++cycle) {
        std::string dealt;
        for (int i = 0; i < 3; ++i) dealt += bag.getNext();
        // The order within a cycle is random, so the letters are sorted before comparing.
        std::sort(dealt.begin(), dealt.end());
        EXPECT_EQ(dealt, "abc") << "cycle " << cycle;
    }
    slopes::ShuffleBag<int> one{42};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(one.getNext(), 42);
}

TEST(ShuffleBag, RepeatedEntriesAndAddRemove) {
    // In parentheses the 4 is no entry: the cycle below deals just what Add put in.
    slopes::ShuffleBag<int> bag(4);
    bag.Add(1, 2);
    // Adding zero copies leaves the bag unchanged.
    bag.Add(2, 0);
    bag.Add(3);
    EXPECT_TRUE(bag.Contains(3));
    EXPECT_FALSE(bag.Contains(2));
    std::vector<int> dealt;
    for (int i = 0; i < 3; ++i) dealt.push_back(bag.getNext());
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(dealt, (std::vector<int>{1, 1, 3}));
    bag.remove(1);
    // Of the entries 1, 1 and 3, remove(1) takes a single 1.
    EXPECT_EQ(bag.count(), 2);
}

TEST(ShuffleBag, EmptyBagIsALoggedErrorWithADefaultValue) {
    LogCapture log;
    slopes::ShuffleBag<int> bag;
    EXPECT_EQ(bag.getNext(), 0);
    EXPECT_EQ(log.count("empty bag"), 1);
    // A list shorter than the cursor never reads past its end.
    slopes::ShuffleBag<int> shrunk{1, 2, 3, 4};
    shrunk.setDataNoShuffle({9});
    EXPECT_EQ(shrunk.getNext(), 9);
}

TEST(ValueSeries, StepsCyclically) {
    slopes::ValueSeries<bool> series{false, true};
    // The series starts on its first value and steps before it returns, so the second value comes
    // first.
    EXPECT_TRUE(series.getNext());
    EXPECT_FALSE(series.getNext());
    EXPECT_TRUE(series.getNext());
    series.setCurrentValue(true);
    EXPECT_FALSE(series.getNext());

    slopes::ValueSeries<int> ints{10, 20, 30};
    ints.setCurrentValue(99);
    // An unknown value sets the index to -1. The current value is then the default, and the next
    // step lands on index 0.
    EXPECT_EQ(ints.currentIndex, -1);
    EXPECT_EQ(ints.currentValue(), 0);
    EXPECT_EQ(ints.getNext(), 10);
    slopes::ValueSeries<int> single{5};
    EXPECT_EQ(single.getNext(), 5);
    EXPECT_EQ(single.getNext(), 5);
}

TEST(ValueSeries, EmptySeriesIsALoggedErrorWithADefaultValue) {
    LogCapture log;
    slopes::ValueSeries<int> series;
    EXPECT_EQ(series.getNext(), 0);
    EXPECT_EQ(series.currentValue(), 0);
    // Two calls on the empty series leave one message.
    EXPECT_EQ(log.count("empty series"), 1);
}
