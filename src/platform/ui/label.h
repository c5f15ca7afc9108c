// Text in a widget's rect: DejaVu Sans (regular or bold), alignment, wrapping, colour tags
// (see text_layout.h), an optional shadow or outline, and overflow handling.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/text_layout.h"
#include "platform/ui/widget.h"

namespace ui {

enum class Overflow {
    Wrap,          // wrap at the rect's width; text may run past the rect's height
    Shrink,        // wrap, and make the font smaller until the text fits the rect
    ResizeFreely,  // no wrapping; the rect takes the text's size
    ResizeHeight,  // wrap at the width; the rect's height takes the text's height
};

enum class TextEffect { None, Shadow, Outline };

class Label : public Widget {
public:
    void setText(std::string_view text);
    // Room for a text this long, made now: a label whose text changes in play (a toast's)
    // keeps it.
    void reserveText(size_t size) { text_.reserve(size); }
    const std::string& text() const { return text_; }
    // Text without colour tags, as a player reads it.
    std::string plainText() const { return stripTags(text_); }

    float fontSize = 48;  // design units: the height from the font's descent to its ascent
    bool bold = false;
    HAlign align = HAlign::Center;
    VAlign verticalAlign = VAlign::Middle;
    Overflow overflow = Overflow::Wrap;
    float lineSpacing = 1;
    TextEffect effect = TextEffect::None;
    Color effectColor{0, 0, 0, 0.6f};
    Vec2 effectDistance{3, -3};

    // Laid out on demand: the size the text takes, its line count and, with Shrink, the font
    // size actually used.
    Vec2 textSize();
    int lineCount();
    float effectiveFontSize();

    void draw(DrawContext& ctx) override;

private:
    void refresh(float width, float height);
    std::string text_;
    TextLayout layout_;
    // What the cached layout was made for.
    struct Key {
        float fontSize = -1, width = -1, height = -1, lineSpacing = -1;
        bool bold = false;
        HAlign align = HAlign::Left;
        Overflow overflow = Overflow::Wrap;
        float textScale = 1;
        bool operator==(const Key&) const = default;
    } key_;
    bool dirty_ = true;
    float usedSize_ = 0;
};

}  // namespace ui
