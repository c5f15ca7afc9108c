#include "platform/ui/text_layout.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace ui {

// Needs i < s.size(). Every path moves i forward by at least one byte, which is what lets the
// caller's loop end on malformed text.
uint32_t decodeUtf8(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The high bits of the lead byte give the sequence length: 0xE2 gives 3. A stray continuation
    // byte such as 0x82 gives 0 and is replaced, as is a sequence cut off by the end of the text.
    int len = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask drops the length bits, then each further byte adds six bits. E2 82 AC: 0xE2 & 0x0F
    // = 2, then 0x82, then 0x20AC.
    uint32_t cp = b0 & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        uint8_t b = byte(i + static_cast<size_t>(k));
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh and
        // a plain letter there is not lost.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(len);
    return cp;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses 6 or 8 hex digits.
bool parseHex(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    std::array<float, 4> ch{1, 1, 1, 1};
    // Six digits leave the fourth channel at 1, so the colour is opaque: "ff8000" gives 1, 0.502,
    // 0, 1. The result is written only once all digits have proved valid.
    for (size_t k = 0; k < hex.size() / 2; ++k) {
        int hi = hexDigit(hex[k * 2]), lo = hexDigit(hex[k * 2 + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

enum class TagKind { None, Push, Pop };

// Recognises a tag at `i`; on success sets its length and colour.
TagKind readTag(std::string_view s, size_t i, size_t& length, Color& color) {
    if (s[i] == '<') {
        if (s.substr(i, 8) == "</color>") {
            length = 8;
            return TagKind::Pop;
        }
        if (s.substr(i, 8) == "<color=#") {
            size_t close = s.find('>', i + 8);
            if (close == std::string_view::npos) return TagKind::None;
            if (!parseHex(s.substr(i + 8, close - (i + 8)), color)) return TagKind::None;
            // Counts from the opening to the closing bracket inclusive: <color=#ff0000> has its
            // '>' at i + 14, so the length is 15.
            length = close + 1 - i;
            return TagKind::Push;
        }
        return TagKind::None;
    }
    if (s[i] == '[') {
        if (s.substr(i, 3) == "[-]") {
            length = 3;
            return TagKind::Pop;
        }
        size_t close = s.find(']', i + 1);
        // The length test keeps ordinary bracketed text such as "[ok]" from being taken as a tag.
        if (close == std::string_view::npos || (close - i - 1 != 6 && close - i - 1 != 8)) return TagKind::None;
        if (!parseHex(s.substr(i + 1, close - i - 1), color)) return TagKind::None;
        length = close + 1 - i;
        return TagKind::Push;
    }
    return TagKind::None;
}

// Depth goes on counting past the 16 stored colours, so each closing tag still matches its own
// opening tag. Colours pushed beyond the sixteenth are not stored, and text inside them takes the
// sixteenth.
struct ColorStack {
    std::array<Color, 16> colors;
    int depth = 0;  // 0: the label's colour
    void push(Color c) {
        if (depth < static_cast<int>(colors.size())) colors[static_cast<size_t>(depth)] = c;
        ++depth;
    }
    void pop() {
        if (depth > 0) --depth;
    }
    bool tagged() const { return depth > 0; }
    // Needs depth > 0, else the index would be -1; layoutText asks tagged() first.
    Color top() const { return colors[static_cast<size_t>(std::min(depth, static_cast<int>(colors.size())) - 1)]; }
};

// ---- right-to-left ----

bool isRtl(uint32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFC);
}

// Arabic letters U+0621..U+064A: the first presentation form (isolated) and how the letter
// joins: 0 not at all, 1 to the letter before it only (two forms), 2 both ways (four forms:
// isolated, final, initial, medial), 3 joins both ways but has no forms of its own (tatweel).
struct ArabicLetter {
    uint16_t isolated;
    uint8_t joining;
};
constexpr ArabicLetter kArabic[] = {
    {0xFE80, 0}, {0xFE81, 1}, {0xFE83, 1}, {0xFE85, 1}, {0xFE87, 1}, {0xFE89, 2}, {0xFE8D, 1},  // 0621-0627
    {0xFE8F, 2}, {0xFE93, 1}, {0xFE95, 2}, {0xFE99, 2}, {0xFE9D, 2}, {0xFEA1, 2}, {0xFEA5, 2},  // 0628-062E
    {0xFEA9, 1}, {0xFEAB, 1}, {0xFEAD, 1}, {0xFEAF, 1}, {0xFEB1, 2}, {0xFEB5, 2}, {0xFEB9, 2},  // 062F-0635
    {0xFEBD, 2}, {0xFEC1, 2}, {0xFEC5, 2}, {0xFEC9, 2}, {0xFECD, 2}, {0, 0},      {0, 0},       // 0636-063C
    {0, 0},      {0, 0},      {0, 0},      {0, 3},      {0xFED1, 2}, {0xFED5, 2}, {0xFED9, 2},  // 063D-0643
    {0xFEDD, 2}, {0xFEE1, 2}, {0xFEE5, 2}, {0xFEE9, 2}, {0xFEED, 1}, {0xFEEF, 1}, {0xFEF1, 2},  // 0644-064A
};
static_assert(std::size(kArabic) == 0x064A - 0x0621 + 1);

const ArabicLetter* arabicLetter(uint32_t cp) {
    if (cp < 0x0621 || cp > 0x064A) return nullptr;
    const ArabicLetter& l = kArabic[cp - 0x0621];
    return l.isolated || l.joining ? &l : nullptr;
}
// Harakat and other marks sit on a letter without breaking its joins.
bool isArabicMark(uint32_t cp) { return (cp >= 0x064B && cp <= 0x065F) || cp == 0x0670; }

// A lam-alef pair's ligature (isolated form; +1 is the final form), 0 if not a pair.
uint32_t lamAlef(uint32_t alef) {
    switch (alef) {
        case 0x0622: return 0xFEF5;
        case 0x0623: return 0xFEF7;
        case 0x0625: return 0xFEF9;
        case 0x0627: return 0xFEFB;
        default: return 0;
    }
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// One piece of a line: a codepoint, or a colour tag kept as its bytes.
struct Piece {
    uint32_t cp = 0;  // 0: a tag
    size_t tagStart = 0, tagLength = 0;
};

}  // namespace

std::string_view toVisualOrder(std::string_view text, std::string& scratch) {
    // Fast path: right-to-left letters all have UTF-8 lead bytes D6..E0 or EF (presentation forms).
    bool any = false;
    for (char c : text) {
        const auto b = static_cast<uint8_t>(c);
        if ((b >= 0xD6 && b <= 0xDF) || b == 0xEF) {
            any = true;
            break;
        }
    }
    if (!any) return text;

    static thread_local std::vector<Piece> pieces;
    scratch.clear();
    size_t i = 0;
    while (i <= text.size()) {
        // One line at a time.
        pieces.clear();
        while (i < text.size() && text[i] != '\n') {
            size_t length = 0;
            Color c;
            if ((text[i] == '<' || text[i] == '[') && readTag(text, i, length, c) != TagKind::None) {
                pieces.push_back({0, i, length});
                i += length;
                continue;
            }
            pieces.push_back({decodeUtf8(text, i)});
        }
        // Joined forms. A letter joins the one before when that one joins forwards, and
        // the one after when both it and the next join that way; marks are skipped over.
        auto neighbour = [&](size_t k, int step) -> const Piece* {
            for (long j = static_cast<long>(k) + step; j >= 0 && j < static_cast<long>(pieces.size()); j += step) {
                const Piece& p = pieces[static_cast<size_t>(j)];
                if (p.cp != 0 && isArabicMark(p.cp)) continue;
                return p.cp != 0 && arabicLetter(p.cp) ? &p : nullptr;
            }
            return nullptr;
        };
        // Decided on the letters as written, then applied, so each choice sees the original
        // neighbours.
        static thread_local std::vector<uint32_t> forms;
        forms.assign(pieces.size(), 0);
        for (size_t k = 0; k < pieces.size(); ++k) {
            forms[k] = pieces[k].cp;
            const ArabicLetter* self = pieces[k].cp ? arabicLetter(pieces[k].cp) : nullptr;
            if (!self || self->joining == 0 || self->joining == 3) continue;
            const Piece* before = neighbour(k, -1);
            const Piece* after = neighbour(k, +1);
            const bool joinsBefore = before && arabicLetter(before->cp)->joining >= 2;
            // Lam followed by alef: one ligature.
            if (pieces[k].cp == 0x0644 && after && lamAlef(after->cp)) {
                forms[k] = lamAlef(after->cp) + (joinsBefore ? 1u : 0u);
                const size_t a = static_cast<size_t>(after - pieces.data());
                pieces[a].tagLength = 1;  // marks the alef as taken by the ligature
                continue;
            }
            const bool joinsAfter = self->joining >= 2 && after && arabicLetter(after->cp)->joining >= 1;
            uint32_t form = self->isolated;
            if (joinsBefore && joinsAfter) form += 3;
            else if (joinsAfter) form += 2;
            else if (joinsBefore) form += 1;
            forms[k] = form;
        }
        {
            size_t w = 0;
            for (size_t k = 0; k < pieces.size(); ++k) {
                if (pieces[k].cp != 0 && pieces[k].tagLength == 1) continue;  // an alef in a ligature
                Piece p = pieces[k];
                if (p.cp != 0) p.cp = forms[k];
                pieces[w++] = p;
            }
            pieces.resize(w);
        }
        // Reverse each right-to-left run; spaces and marks inside a run go with it.
        for (size_t k = 0; k < pieces.size();) {
            if (pieces[k].cp == 0 || !isRtl(pieces[k].cp)) {
                ++k;
                continue;
            }
            size_t end = k + 1, lastRtl = k;
            while (end < pieces.size() && pieces[end].cp != 0 &&
                   (isRtl(pieces[end].cp) || pieces[end].cp == ' ' || isArabicMark(pieces[end].cp))) {
                if (isRtl(pieces[end].cp)) lastRtl = end;
                ++end;
            }
            std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(k), pieces.begin() + static_cast<std::ptrdiff_t>(lastRtl + 1));
            k = lastRtl + 1;
        }
        for (const Piece& p : pieces) {
            if (p.cp == 0) scratch.append(text.substr(p.tagStart, p.tagLength));
            else appendUtf8(scratch, p.cp);
        }
        if (i >= text.size()) break;
        scratch.push_back('\n');
        ++i;
    }
    return scratch;
}

void layoutText(const Font& font, std::string_view text, const TextOptions& opt, TextLayout& out) {
    out.glyphs.clear();
    out.lineWidths.clear();
    out.size = Vec2(0);
    out.lines = 0;
    out.brokeWord = false;
    if (!font.loaded() || text.empty()) return;
    static thread_local std::string visual;
    text = toVisualOrder(text, visual);

    const float size = opt.fontSize;
    const float lineHeight = font.lineAdvance() * size * opt.lineSpacing;
    const bool wrap = opt.maxWidth > 0;
    const float alignFactor = opt.align == HAlign::Left ? 0.0f : opt.align == HAlign::Center ? 0.5f : 1.0f;
    const int space = font.glyphIndex(' ');

    size_t lineStart = 0;        // first glyph of the current line
    float pen = 0;               // pen x on the current line
    float lineEnd = 0;           // right edge of the last glyph placed on the line
    size_t breakGlyph = SIZE_MAX;  // glyphs from here move down if the line breaks at the last space
    float breakWidth = 0, breakPen = 0;
    int prev = -1;
    int line = 0;
    float widest = 0;
    ColorStack colors;

    auto finishLine = [&](size_t endGlyph, float width) {
        out.lineWidths.push_back(width);
        widest = std::max(widest, width);
        ++line;
        lineStart = endGlyph;
        breakGlyph = SIZE_MAX;
        prev = -1;
    };

    size_t i = 0;
    while (i < text.size()) {
        size_t tagLength = 0;
        Color tagColor;
        if (text[i] == '<' || text[i] == '[') {
            TagKind kind = readTag(text, i, tagLength, tagColor);
            if (kind == TagKind::Push) {
                colors.push(tagColor);
                i += tagLength;
                continue;
            }
            if (kind == TagKind::Pop) {
                colors.pop();
                i += tagLength;
                continue;
            }
        }
        uint32_t cp = decodeUtf8(text, i);
        if (cp == '\r') continue;
        if (cp == '\n') {
            finishLine(out.glyphs.size(), lineEnd);
            pen = lineEnd = 0;
            continue;
        }
        if (cp == '\t') cp = ' ';
        if (cp == ' ') {
            // A break opportunity; the space itself is not drawn.
            breakGlyph = out.glyphs.size();
            breakWidth = lineEnd;
            if (space >= 0) pen += font.glyph(space).advance * size;
            breakPen = pen;
            prev = space;
            continue;
        }
        int g = font.glyphIndex(cp);
        if (g < 0) continue;
        float advance = font.glyph(g).advance * size;
        float kern = prev >= 0 ? font.kerning(prev, g) * size : 0.0f;
        if (wrap && out.glyphs.size() > lineStart && pen + kern + advance > opt.maxWidth + 0.01f) {
            if (breakGlyph != SIZE_MAX && breakGlyph > lineStart) {
                // Break at the last space: the word so far moves to the next line.
                size_t moved = breakGlyph;
                finishLine(moved, breakWidth);
                for (size_t k = moved; k < out.glyphs.size(); ++k) {
                    out.glyphs[k].pen.x -= breakPen;
                    out.glyphs[k].pen.y = static_cast<float>(line);
                }
                pen -= breakPen;
                lineEnd = pen;
            } else {
                // One word longer than the line: break inside it.
                out.brokeWord = true;
                finishLine(out.glyphs.size(), lineEnd);
                pen = lineEnd = 0;
            }
            kern = 0;
        }
        pen += kern;
        PlacedGlyph pg;
        pg.glyph = g;
        pg.pen = Vec2(pen, static_cast<float>(line));  // y holds the line until the end
        pg.tagged = colors.tagged();
        if (pg.tagged) pg.color = colors.top();
        out.glyphs.push_back(pg);
        pen += advance;
        lineEnd = pen;
        prev = g;
    }
    if (out.glyphs.size() > lineStart) finishLine(out.glyphs.size(), lineEnd);

    out.lines = line;
    const float ascent = font.ascent() * size;
    // Align each line within alignWidth, or within the widest line when there is none.
    const float alignWidth = opt.alignWidth > 0 ? opt.alignWidth : widest;
    for (PlacedGlyph& pg : out.glyphs) {
        size_t ln = static_cast<size_t>(pg.pen.y);
        pg.pen.x += (alignWidth - out.lineWidths[ln]) * alignFactor;
        pg.pen.y = -(ascent + pg.pen.y * lineHeight);
    }
    out.size = Vec2(widest, line > 0 ? size + static_cast<float>(line - 1) * lineHeight : 0.0f);
}

Vec2 measureText(const Font& font, std::string_view text, const TextOptions& options, int* lines) {
    // One buffer per thread is reused, so repeated measuring need not allocate again once it has
    // grown.
    static thread_local TextLayout scratch;
    layoutText(font, text, options, scratch);
    if (lines) *lines = scratch.lines;
    return scratch.size;
}

std::string stripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<' || text[i] == '[') {
            size_t len = 0;
            Color c;
            if (readTag(text, i, len, c) != TagKind::None) {
                i += len;
                continue;
            }
        }
        // Copying single bytes is enough: no byte of a multi-byte UTF-8 character can equal '<' or
        // '['.
        out.push_back(text[i++]);
    }
    return out;
}

}  // namespace ui
