#include "util/composite_format.h"

#include <gtest/gtest.h>

namespace slopes {
namespace {

TEST(CompositeFormat, FillsNumbersAndWords) {
    struct Case {
        const char* text;
        std::string expected;
        std::string got;
    };
    const Case cases[] = {
        {"Collect {0} {1}.", "Collect 500 coins.", formatArgs("Collect {0} {1}.", {500, "coins"})},
        // An index used twice, out of order, and one left unused.
        {"{2} {1} left of {0} {1}", "120 coins left of 500 coins",
         formatArgs("{2} {1} left of {0} {1}", {500, "coins", 120, "unused"})},
        // Number formats per placeholder; a format on a word is ignored.
        {"{0:#}X", "2X", formatArgs("{0:#}X", {2.0})},
        {"{0:#,##0} / {1:0.0}", "12,345 / 1.5", formatArgs("{0:#,##0} / {1:0.0}", {12345, 1.5})},
        {"{0:D3}", "007", formatArgs("{0:D3}", {7})},
        {"{0:#} {1:0.0}", "x y", formatArgs("{0:#} {1:0.0}", {"x", "y"})},
        // Five arguments, as the buddy missions use.
        {"Set off the {1} {0} {2}.\\n{3} {4} left.", "Set off the coin magnet 3 times.\\n1 time left.",
         formatArgs("Set off the {1} {0} {2}.\\n{3} {4} left.", {3, "coin magnet", "times", 1, "time"})},
        // Alignment pads to the width, right or left.
        {"[{0,4}][{1,-4}]", "[  42][ab  ]", formatArgs("[{0,4}][{1,-4}]", {42, "ab"})},
        // Escaped braces.
        {"{{{0}}}", "{5}", formatArgs("{{{0}}}", {5})},
        // A missing argument or a broken placeholder is kept as written, never a crash.
        {"{0} and {3}", "1 and {3}", formatArgs("{0} and {3}", {1})},
        {"{x} {0", "{x} {0", formatArgs("{x} {0", {1})},
        {"{}", "{}", formatArgs("{}", {1})},
        {"", "", formatArgs("", {})},
        {"{-1}", "{-1}", formatArgs("{-1}", {1})},
        {"{0:}", "-3", formatArgs("{0:}", {-3})},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.text;
}

// A mission's text is written into one kept string, completion after completion: each text
// must come out whole, whatever the one before it left there (longer, aligned, broken).
TEST(CompositeFormat, AKeptStringGivesEachTextAsAFreshOneWould) {
    struct Case {
        const char* text;
        std::initializer_list<FormatArg> args;
    };
    const std::string longWord(40, 'w');
    const Case cases[] = {
        {"Collect {0} {1} in one run.\\n{2} {1} left.", {500, longWord, 120}},
        {"{0}", {1}},
        {"[{0,6}][{1,-6}]", {42, "ab"}},
        {"[{1,6}]", {0, "ab"}},
        {"{0} and {3}", {1}},
        {"", {}},
        {"{0:#,##0}", {1234567}},
    };
    std::string kept;
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            formatArgsInto(kept, c.text, c.args);
            EXPECT_EQ(kept, formatArgs(c.text, c.args)) << c.text;
        }
    formatArgsInto(kept, "[{1,6}]", {0, "ab"});
    EXPECT_EQ(kept, "[    ab]");
}

}  // namespace
}  // namespace slopes
