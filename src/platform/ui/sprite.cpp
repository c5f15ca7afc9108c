/*
 * Draws one atlas picture into the widget's laid-out rect. setSprite resolves the name to an atlas
 * index once, and draw turns that index into quads: nine for a sliced sprite with borders,
 * otherwise a single one, cropped for a fill or fitted to the picture's aspect.
 */
#include "platform/ui/sprite.h"

#include "platform/engine/log.h"
#include "platform/ui/draw_context.h"
#include "platform/ui/kit.h"

namespace ui {

bool Sprite::setSprite(std::string_view name) {
    name_.assign(name.data(), name.size());
    // The atlas has to exist before the lookup; repeated calls do nothing.
    Kit::get().init();
    index_ = Kit::get().atlas().indexOf(name);
    // An empty name clears the picture without a warning.
    if (index_ < 0 && !name.empty()) engine::log::warning("ui: no sprite named " + name_);
    return index_ >= 0;
}

void Sprite::draw(DrawContext& ctx) {
    if (index_ < 0) return;
    const Atlas& atlas = Kit::get().atlas();
    // The index may be older than the current atlas, so check it against the list again.
    if (static_cast<size_t>(index_) >= atlas.sprites.size()) return;
    const SpriteInfo& s = atlas.sprites[static_cast<size_t>(index_)];
    Rect r = laidOutRect();
    // Maps fractions of the picture to its part of the atlas; 0 belongs to the rect's left or
    // bottom edge.
    auto uvAt = [&](float fx, float fy) { return Vec2(s.uv0.x + (s.uv1.x - s.uv0.x) * fx, s.uv0.y + (s.uv1.y - s.uv0.y) * fy); };

    if (type == SpriteType::Sliced && s.sliced()) {
        float bl = s.border[0] * borderScale, bb = s.border[1] * borderScale;
        float br = s.border[2] * borderScale, bt = s.border[3] * borderScale;
        // Rects smaller than their borders shrink the borders evenly.
        float sx = (bl + br) > r.width ? r.width / (bl + br) : 1.0f;
        // Borders of 40 and 40 in a height of 60 are scaled by 0.75 to 30 each, leaving no middle.
        float sy = (bb + bt) > r.height ? r.height / (bb + bt) : 1.0f;
        bl *= sx;
        br *= sx;
        bb *= sy;
        bt *= sy;
        const float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
        const float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
        // Texture cuts use the unscaled borders, so shrunken corners still show the whole corner
        // art.
        const float us[4] = {0, s.border[0] / s.pixelSize.x, 1 - s.border[2] / s.pixelSize.x, 1};
        const float vs[4] = {0, s.border[1] / s.pixelSize.y, 1 - s.border[3] / s.pixelSize.y, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                Rect q{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                ctx.quad(q, uvAt(us[i], vs[j]), uvAt(us[i + 1], vs[j + 1]), color);
            }
        return;
    }
    // Rect and texture are cropped alike, so the picture is not squeezed. A quarter of a 200 wide
    // rect is 50 wide and shows u from 0 to 0.25; inverted, it starts at 150 and shows 0.75 to 1.
    if (type == SpriteType::Filled) {
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0) return;
        Rect q = r;
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        if (fillDirection == FillDirection::Horizontal) {
            q.width = r.width * f;
            if (fillInverted) {
                q.x = r.x + r.width - q.width;
                u0 = 1 - f;
            } else {
                u1 = f;
            }
        } else {
            q.height = r.height * f;
            if (fillInverted) {
                q.y = r.y + r.height - q.height;
                v0 = 1 - f;
            } else {
                v1 = f;
            }
        }
        ctx.quad(q, uvAt(u0, v0), uvAt(u1, v1), color);
        return;
    }
    Rect q = r;
    if (preserveAspect && s.pixelSize.y > 0 && r.height > 0) {
        float aspect = s.pixelSize.x / s.pixelSize.y;
        // A 2:1 picture in a 100 by 100 rect becomes 50 high and moves up by 25.
        if (r.width / r.height > aspect) {
            q.width = r.height * aspect;
            q.x = r.x + (r.width - q.width) * 0.5f;
        } else {
            q.height = r.width / aspect;
            q.y = r.y + (r.height - q.height) * 0.5f;
        }
    }
    ctx.quad(q, s.uv0, s.uv1, color);
}

}  // namespace ui
