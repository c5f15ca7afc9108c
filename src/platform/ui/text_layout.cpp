#include "platform/ui/text_layout.h"

#include <array>

namespace ui {

uint32_t decodeUtf8(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = b0 & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        uint8_t b = byte(i + static_cast<size_t>(k));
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
        if (close == std::string_view::npos || (close - i - 1 != 6 && close - i - 1 != 8)) return TagKind::None;
        if (!parseHex(s.substr(i + 1, close - i - 1), color)) return TagKind::None;
        length = close + 1 - i;
        return TagKind::Push;
    }
    return TagKind::None;
}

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
    Color top() const { return colors[static_cast<size_t>(std::min(depth, static_cast<int>(colors.size())) - 1)]; }
};

}  // namespace

void layoutText(const Font& font, std::string_view text, const TextOptions& opt, TextLayout& out) {
    out.glyphs.clear();
    out.lineWidths.clear();
    out.size = Vec2(0);
    out.lines = 0;
    out.brokeWord = false;
    if (!font.loaded() || text.empty()) return;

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
        out.push_back(text[i++]);
    }
    return out;
}

}  // namespace ui
