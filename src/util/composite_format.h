// Texts with several placeholders, as the mission and reward texts are authored:
// "{0}" … "{9}", with an optional alignment "{0,5}" / "{0,-5}" and number format "{1:#,##0}".
// Arguments are numbers or words; a number format applied to a word is ignored.
//
//   formatArgs("Collect {0} {1}.\n{2} {1} left.", {500, "coins", 120})
//      -> "Collect 500 coins.\n120 coins left."
//
// "{{" and "}}" are braces. A placeholder whose index has no argument, or that is not
// closed, is kept as written and logged: a bad authored text shows; it never
// throws or shifts the other arguments.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace slopes {

struct FormatArg {
    std::variant<int64_t, double, std::string_view> value;
    FormatArg(int v) : value(static_cast<int64_t>(v)) {}
    FormatArg(int64_t v) : value(v) {}
    FormatArg(double v) : value(v) {}
    FormatArg(float v) : value(static_cast<double>(v)) {}
    FormatArg(const char* v) : value(std::string_view(v)) {}
    FormatArg(std::string_view v) : value(v) {}
    FormatArg(const std::string& v) : value(std::string_view(v)) {}
};

std::string formatArgs(std::string_view text, std::initializer_list<FormatArg> args);
// The same text into `out` (cleared first, its room reused). `out` must not be an argument.
void formatArgsInto(std::string& out, std::string_view text, std::initializer_list<FormatArg> args);
// Whether every placeholder of the text is well formed and names one of `argumentCount`
// arguments: what an authored text is checked with when it loads.
bool placeholdersFit(std::string_view text, size_t argumentCount);

}  // namespace slopes
