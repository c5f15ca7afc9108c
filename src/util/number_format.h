// Numbers as the game's texts print them, in the .NET-style format strings the screens
// use: standard ("D", "D5", "N0", "F1") and custom ("##.##", "#", "0", "#,##0", "0.0X"),
// and composite texts that wrap one ("{0:0.0}X", "{0:D}", "{0}").
//
//   formatNumber(1.5, "##.##")      -> "1.5"      formatNumber(0.0, "#") -> ""
//   formatComposite("{0:#}X", 2.0) -> "2X"       formatNumber(1234567, "#,##0") -> "1,234,567"
//
// Custom formats round half away from zero on the shortest decimal form of the value
// (1.25 with "0.0" is "1.3"). A value that rounds to zero prints without a minus sign.
// Integers keep all 64 bits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace slopes {

std::string formatNumber(double value, std::string_view format);
std::string formatNumber(int64_t value, std::string_view format);
inline std::string formatNumber(int value, std::string_view format) {
    return formatNumber(static_cast<int64_t>(value), format);
}

// Replaces each "{0}" or "{0:format}" in `text` with the value; "{{" and "}}" are braces.
std::string formatComposite(std::string_view text, double value);
std::string formatComposite(std::string_view text, int64_t value);
inline std::string formatComposite(std::string_view text, int value) {
    return formatComposite(text, static_cast<int64_t>(value));
}

}  // namespace slopes
