// Laying out label text: UTF-8, inline colour tags, wrapping and alignment.
//
// Colour tags: <color=#rrggbb> or <color=#rrggbbaa> ... </color>, and the short forms [rrggbb]
// or [rrggbbaa] (sets the colour) and [-] (back to the previous colour). Tags nest. Anything
// that is not a well-formed tag is shown as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/widget.h"

namespace ui {

struct PlacedGlyph {
    int glyph = -1;     // index into the font
    Vec2 pen{0};        // pen position on the baseline, from the block's top-left corner, y up
    Color color{1, 1, 1, 1};
    bool tagged = false;  // colour set by a tag (else the label's colour applies)
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    Vec2 size{0};   // width of the widest line, height of all lines
    int lines = 0;
    bool brokeWord = false;  // a word longer than the line was broken inside
};

struct TextOptions {
    float fontSize = 40;
    float maxWidth = 0;      // wrap longer lines when > 0
    float alignWidth = 0;    // lines are aligned within this width
    float lineSpacing = 1;   // multiplies the font's line advance
    HAlign align = HAlign::Left;
};

// Lays out `text` into `out` (its buffers are reused).
void layoutText(const Font& font, std::string_view text, const TextOptions& options, TextLayout& out);
// Size of the laid-out text without keeping the glyphs.
Vec2 measureText(const Font& font, std::string_view text, const TextOptions& options, int* lines = nullptr);
// The text without its colour tags.
std::string stripTags(std::string_view text);

// Right-to-left text in the order it is drawn, left to right: Arabic letters take their
// joined forms (initial, medial, final, the lam-alef ligature) and each run of right-to-left
// letters (with the spaces between them) is reversed within its line. Digits, Latin text and
// colour tags keep their places. Text without right-to-left letters is returned as it is;
// otherwise the result is built in `scratch`. Lines are reordered before wrapping, so a
// right-to-left sentence that wraps keeps its words in drawing order per line.
std::string_view toVisualOrder(std::string_view text, std::string& scratch);

// One step of a UTF-8 decode; malformed bytes decode as U+FFFD, one byte at a time.
uint32_t decodeUtf8(std::string_view text, size_t& index);

}  // namespace ui
