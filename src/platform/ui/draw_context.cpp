/*
 * Turns widget rectangles into coloured, textured quads in a draw list. DrawContext::quad maps the
 * corners to the screen, drops what cannot be seen, and hands the rest to appendQuad, which
 * extends the last command or starts a new one.
 */
#include "platform/ui/draw_context.h"

namespace ui {

Color DrawContext::finalColor(Color c) const {
    // Blends towards the colour's luminance, then darkens by up to 35%. Pure red at grey 0.85 has
    // luma 0.299 and dim 0.7025, and comes out near (0.28, 0.18, 0.18).
    if (grey > 0) {
        float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        float dim = 1.0f - 0.35f * grey;
        c.r = (c.r + (luma - c.r) * grey) * dim;
        c.g = (c.g + (luma - c.g) * grey) * dim;
        c.b = (c.b + (luma - c.b) * grey) * dim;
    }
    // Clamped before the inherited opacity is applied, so an alpha above 1 cannot cancel a
    // parent's fade.
    c.a = std::clamp(c.a, 0.0f, 1.0f) * alpha;
    return c;
}

void DrawContext::quad(const Rect& local, Vec2 uv0, Vec2 uv1, Color color) const {
    if (!list || local.width <= 0 || local.height <= 0) return;
    Color c = finalColor(color);
    if (c.a <= 0) return;
    Vec2 corners[4] = {toScreen.apply({local.x, local.y}), toScreen.apply({local.x + local.width, local.y}),
                       toScreen.apply({local.x + local.width, local.y + local.height}),
                       toScreen.apply({local.x, local.y + local.height})};
    // The transform may turn the quad, so the test uses the box around all four corners. It can
    // keep a quad that just misses the clip, but never drops one that touches it inside.
    if (clip) {
        Vec2 lo = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
        Vec2 hi = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
        if (!overlaps(Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, *clip)) return;
    }
    Vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    appendQuad(*list, corners, uvs, c, texture, clip);
}

static bool sameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void appendQuad(engine::DrawList2D& list, const Vec2 corners[4], const Vec2 uvs[4], Color color,
                engine::TextureId texture, const Rect* clip) {
    // Only the last command is compared: joining an earlier one would change the drawing order.
    // Alternating textures therefore cost one command per quad.
    bool needNew = list.commands.empty() || list.commands.back().texture != texture ||
                   list.commands.back().clip != (clip != nullptr) ||
                   (clip && !sameRect(list.commands.back().clipRect, *clip));
    if (needNew) {
        engine::DrawCommand2D cmd;
        cmd.texture = texture;
        // Taken before this quad's indices are added, so the command starts at them.
        cmd.firstIndex = static_cast<uint32_t>(list.indices.size());
        cmd.clip = clip != nullptr;
        if (clip) cmd.clipRect = *clip;
        list.commands.push_back(cmd);
    }
    // Indices count from the start of the whole list. With 8 vertices present, the quad adds 8, 9,
    // 10 and 8, 10, 11.
    uint32_t base = static_cast<uint32_t>(list.vertices.size());
    for (int i = 0; i < 4; ++i) list.vertices.push_back({corners[i], uvs[i], color});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + k);
    list.commands.back().indexCount += 6;
}

}  // namespace ui
