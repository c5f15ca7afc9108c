/*
 * Replaces each byte that does not begin a valid UTF-8 sequence with U+FFFD and keeps the valid
 * sequences as they are. The text is first scanned in place; only when a bad byte turns up is a
 * second string built, from the valid prefix onward, and moved over the caller's.
 */
#include "persistence/nrbf/utf8.h"

#include <cstddef>
#include <cstdint>

namespace slopes::nrbf {
namespace {

// Length of the valid sequence starting at `i`, or 0 (RFC 3629: no overlong forms,
// no surrogates, nothing above U+10FFFF).
std::size_t validSequence(const std::string& s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = at(i);
    const std::size_t left = s.size() - i;
    const auto cont = [&](std::size_t k) { return (at(i + k) & 0xc0) == 0x80; };
    if (b0 < 0x80) return 1;
    // c0 and c1 are left out because they could only encode values below 0x80, which would be
    // overlong.
    if (b0 >= 0xc2 && b0 <= 0xdf) return left >= 2 && cont(1) ? 2 : 0;
    if (b0 >= 0xe0 && b0 <= 0xef) {
        if (left < 3 || !cont(1) || !cont(2)) return 0;
        const std::uint8_t b1 = at(i + 1);
        if (b0 == 0xe0 && b1 < 0xa0) return 0;  // overlong
        if (b0 == 0xed && b1 > 0x9f) return 0;  // surrogate
        return 3;
    }
    if (b0 >= 0xf0 && b0 <= 0xf4) {
        if (left < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
        const std::uint8_t b1 = at(i + 1);
        if (b0 == 0xf0 && b1 < 0x90) return 0;  // overlong
        if (b0 == 0xf4 && b1 > 0x8f) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

void sanitizeUtf8(std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t n = validSequence(text, i);
        if (n == 0) break;
        i += n;
    }
    if (i == text.size()) return;  // the usual case: nothing to copy

    std::string clean = text.substr(0, i);
    while (i < text.size()) {
        const std::size_t n = validSequence(text, i);
        if (n == 0) {
            clean += "\xef\xbf\xbd";
            // Only one byte is skipped, so e2 82 41 becomes two replacement characters and then A:
            // 82 cannot begin a sequence either.
            ++i;
        } else {
            clean.append(text, i, n);
            i += n;
        }
    }
    text = std::move(clean);
}

}  // namespace slopes::nrbf
