#include "util/number_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace slopes {
namespace {

TEST(NumberFormat, FormatsDoubles) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    // Some rows are easy to misread. 1.25 is an exact tie in binary and must give 1.3, where
    // rounding to even would give 1.2. -0.4 rounds to zero and loses its minus sign. In "#,##0,K"
    // the last comma divides by 1000, so 1234567 becomes 1234.567 and then 1,235K.
    const Case cases[] = {
        // The multiplier labels: up to two decimals, no leading zero, nothing for zero.
        {"##.##", 1.5, "1.5"},
        {"##.##", 1.0, "1"},
        {"##.##", 2.25, "2.25"},
        {"##.##", 2.256, "2.26"},
        {"##.##", 0.5, ".5"},
        {"##.##", 0.0, ""},
        {"##.##", 123.0, "123"},
        // Halves round away from zero on the value's decimal form.
        {"0.0", 1.25, "1.3"},
        {"0.0", 1.35, "1.4"},
        {"0.0", -1.25, "-1.3"},
        {"0.0", 2.0, "2.0"},
        {"0", 123.5, "124"},
        {"0", 123.4, "123"},
        {"0", 0.4, "0"},
        {"0", -0.4, "0"},
        {"#", 13.0, "13"},
        {"#", 0.0, ""},
        {"00.00", 1.5, "01.50"},
        // Grouping, and commas that scale.
        {"#,##0", 1234567.0, "1,234,567"},
        {"#,##0", 12.0, "12"},
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0,K", 1234567.0, "1,235K"},
        {"0%", 0.25, "25%"},
        // Literals, quoted and escaped.
        {"0.0X", 1.25, "1.3X"},
        {"'x'0", 3.0, "x3"},
        {"\\#0", 3.0, "#3"},
        // Standard formats.
        {"D", 42.0, "42"},
        {"D5", 42.0, "00042"},
        {"N0", 1234567.4, "1,234,567"},
        {"N", 1234.5, "1,234.50"},
        {"F1", 0.05, "0.1"},
        {"", 2.5, "2.5"},
        // Values whose shortest form has an exponent.
        {"0", 1e20, "100000000000000000000"},
        {"0.0000000", 2.5e-7, "0.0000003"},
        {"#,##0", 1.5e9, "1,500,000,000"},
        {"##.##", 1e-5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.format), c.expected) << "format \"" << c.format << "\" of " << c.value;
}

TEST(NumberFormat, FormatsIntegersWithAllTheirBits) {
    struct Case {
        const char* format;
        int64_t value;
        const char* expected;
    };
    // The integers must not pass through a double: 9007199254740993 is 2^53 + 1 and would come out
    // ending in 992. The minimum has no positive counterpart in int64_t, so its sign can't be
    // removed by plain negation.
    const Case cases[] = {
        {"D", 0, "0"},
        {"D", -17, "-17"},
        {"D", std::numeric_limits<int64_t>::max(), "9223372036854775807"},
        {"D", std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
        {"0", 9007199254740993, "9007199254740993"},  // past what a double holds exactly
        {"#,##0", 9007199254740993, "9,007,199,254,740,993"},
        {"#", 0, ""},
        {"##.##", 7, "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.format), c.expected) << "format \"" << c.format << "\" of " << c.value;
}

// Short formats keep their tokens in place, longer ones on the heap: both sides of the line,
// and a format that crosses it in its literals, format alike.
TEST(NumberFormat, FormatsLongerThanTheInPlaceTokensFormatAlike) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"000000000000000000000000", 42, "000000000000000000000042"},    // 24 tokens, in place
        {"0000000000000000000000000", 42, "0000000000000000000000042"},  // 25, on the heap
        {"#,##0.00 \\p\\o\\i\\n\\t\\s \\l\\e\\f\\t \\o\\f \\a\\l\\l", 1234.5, "1,234.50 points left of all"},
        {"'a very long quoted literal of its own'0", 7, "a very long quoted literal of its own7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.format), c.expected) << "format \"" << c.format << "\" of " << c.value;
}

TEST(NumberFormat, CompositeTextsWrapTheValue) {
    struct Case {
        const char* text;
        double value;
        const char* expected;
    };
    // A placeholder may appear more than once and formats the same value anew: 1.5 gives "1.5"
    // under ##.## and "2" under 0. Doubled braces stand for one literal brace. A zero under #
    // leaves nothing, so just the X remains.
    const Case cases[] = {
        {"{0:0.0}X", 1.25, "1.3X"},
        {"{0:#}X", 2.0, "2X"},
        {"{0:#}X", 0.0, "X"},
        {"{0:D}", 1234.0, "1234"},
        {"{0:0}", 305.4, "305"},
        {"{0}", 2.5, "2.5"},
        {"x{0:##.##} and {0:0}", 1.5, "x1.5 and 2"},
        {"{{0}} {0}", 3.0, "{0} 3"},
        {"{0:0", 1.0, "{0:0"},  // unclosed: written as it stands
    };
    for (const Case& c : cases) EXPECT_EQ(formatComposite(c.text, c.value), c.expected) << c.text;
    // The integer overload has to keep the last digit as well, which a conversion to double would
    // lose.
    EXPECT_EQ(formatComposite("{0:D}", int64_t{9007199254740993}), "9007199254740993");
}

}  // namespace
}  // namespace slopes
