#include "platform/ui/label.h"

#include "platform/engine/trace.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/draw_context.h"
#include "platform/ui/kit.h"

namespace ui {

void Label::setText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    dirty_ = true;
}

void Label::refresh(float width, float height) {
    const float scale = Accessibility::textScale();
    Key key{fontSize, width, height, lineSpacing, bold, align, overflow, scale};
    if (!dirty_ && key == key_) return;
    key_ = key;
    dirty_ = false;
    const Font& font = Kit::get().font(bold);
    TextOptions opt;
    opt.fontSize = fontSize * scale;
    opt.lineSpacing = lineSpacing;
    opt.align = align;
    opt.maxWidth = overflow == Overflow::ResizeFreely ? 0 : width;
    opt.alignWidth = overflow == Overflow::ResizeFreely ? 0 : width;
    layoutText(font, text_, opt, layout_);
    usedSize_ = opt.fontSize;
    // Large text still fits: a wrapping label grows only as far as its rect allows (and
    // never ends up smaller than at the normal size); a shrinking label shrinks as before.
    const bool grown = scale > 1 && overflow == Overflow::Wrap;
    // Shrinking text fits when it stays inside the rect without breaking a word apart.
    auto fits = [&] {
        return !(height > 0 && (layout_.size.y > height + 0.01f || layout_.size.x > width + 0.01f)) &&
               !layout_.brokeWord;
    };
    if ((overflow == Overflow::Shrink || grown) && !fits()) {
        // Largest size that fits, by bisection; the text is short so a few passes are cheap.
        float lo = grown ? fontSize : 1, hi = opt.fontSize;
        for (int i = 0; i < 12; ++i) {
            float mid = (lo + hi) * 0.5f;
            opt.fontSize = mid;
            layoutText(font, text_, opt, layout_);
            if (fits())
                lo = mid;
            else
                hi = mid;
        }
        opt.fontSize = lo;
        layoutText(font, text_, opt, layout_);
        usedSize_ = lo;
        // Said once per change (the layout is cached), for the tests that walk every screen.
        if (!fits() && engine::trace::enabled())
            engine::trace::event("labelOverflow", {{"name", gameObject().name}, {"text", plainText()}, {"size", usedSize_}});
    }
    // The resizing modes make the rect follow the text (on axes that do not stretch).
    if (overflow == Overflow::ResizeFreely) size.x = layout_.size.x;
    if (overflow == Overflow::ResizeFreely || overflow == Overflow::ResizeHeight) size.y = layout_.size.y;
}

Vec2 Label::textSize() {
    Rect r = localRect();
    refresh(r.width, r.height);
    return layout_.size;
}

int Label::lineCount() {
    Rect r = localRect();
    refresh(r.width, r.height);
    return layout_.lines;
}

float Label::effectiveFontSize() {
    Rect r = localRect();
    refresh(r.width, r.height);
    return usedSize_;
}

void Label::draw(DrawContext& ctx) {
    Rect r = laidOutRect();
    refresh(r.width, r.height);
    if (layout_.glyphs.empty()) return;
    const Font& font = Kit::get().font(bold);
    const int bake = Font::bakeFor(usedSize_ * ctx.pixelsPerUnit);
    const float k = usedSize_ / static_cast<float>(FONT_BAKE_SIZES[static_cast<size_t>(bake)]);

    float top;
    switch (verticalAlign) {
        // y points up. Centring 40 units of text in a rect from 0 to 100 puts the top at 70.
        case VAlign::Top: top = r.y + r.height; break;
        case VAlign::Bottom: top = r.y + layout_.size.y; break;
        default: top = r.y + (r.height + layout_.size.y) * 0.5f; break;
    }
    float left = r.x;
    // The rect was read before refresh resized it, so centre the text on it: 140 units in a width
    // of 100 start 20 to the left.
    if (overflow == Overflow::ResizeFreely) left = r.x + (r.width - layout_.size.x) * 0.5f;

    auto emit = [&](Vec2 offset, bool effectPass) {
        for (const PlacedGlyph& pg : layout_.glyphs) {
            const GlyphBitmap& bm = font.glyph(pg.glyph).bitmaps[static_cast<size_t>(bake)];
            if (bm.size.x <= 0) continue;
            Rect q{left + pg.pen.x + bm.offset.x * k + offset.x, top + pg.pen.y + bm.offset.y * k + offset.y,
                   bm.size.x * k, bm.size.y * k};
            Color c;
            if (effectPass) {
                c = effectColor;
                // Tagged text fades its shadow too: 0.6 on a label at half alpha gives 0.3.
                c.a *= (pg.tagged ? pg.color.a : 1.0f) * color.a;
            } else if (pg.tagged) {
                c = Color(pg.color.r, pg.color.g, pg.color.b, pg.color.a * color.a);
            } else {
                c = color;
            }
            ctx.quad(q, bm.uv0, bm.uv1, c);
        }
    };
    if (effect == TextEffect::Shadow) {
        emit(effectDistance, true);
    } else if (effect == TextEffect::Outline) {
        float d = std::max(std::fabs(effectDistance.x), std::fabs(effectDistance.y));
        // The diagonals use 0.7 so that all eight copies lie about equally far out.
        static const Vec2 dirs[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (const Vec2& dir : dirs) emit(dir * d, true);
    }
    emit(Vec2(0), false);
}

}  // namespace ui
