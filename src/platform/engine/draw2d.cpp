/*
 * Stores textures by name in one shared table and turns rectangles into batched vertex and index
 * data. A texture's id is its position in the table; entries are replaced in place and not erased,
 * so ids stay valid while the revision shows that the pixels changed. Quads keep their call order,
 * because only the last draw command is ever extended.
 */
#include "platform/engine/draw2d.h"

namespace engine {

TextureLibrary& TextureLibrary::get() {
    static TextureLibrary lib;
    return lib;
}

TextureId TextureLibrary::add(std::string name, Image image) {
    for (size_t i = 0; i < textures_.size(); ++i)
        if (textures_[i].name == name) {
            textures_[i].image = std::move(image);
            ++textures_[i].revision;
            return static_cast<TextureId>(i);
        }
    textures_.push_back({std::move(name), std::move(image), 1});
    return static_cast<TextureId>(textures_.size() - 1);
}

TextureId TextureLibrary::find(const std::string& name) const {
    for (size_t i = 0; i < textures_.size(); ++i)
        if (textures_[i].name == name) return static_cast<TextureId>(i);
    return -1;
}

const Image* TextureLibrary::image(TextureId id) const {
    if (id < 0 || static_cast<size_t>(id) >= textures_.size()) return nullptr;
    // Points into the vector, so a later add that grows the table can invalidate it.
    return &textures_[static_cast<size_t>(id)].image;
}

uint32_t TextureLibrary::revision(TextureId id) const {
    if (id < 0 || static_cast<size_t>(id) >= textures_.size()) return 0;
    return textures_[static_cast<size_t>(id)].revision;
}

void DrawList2D::addQuad(const Rect& r, const Vec2& uv0, const Vec2& uv1, Color color, TextureId texture,
                         const Rect* clip) {
    // A change of texture or clip state starts a new command; going back to an earlier texture
    // does too, which preserves the drawing order.
    bool needNew = commands.empty() || commands.back().texture != texture || commands.back().clip != (clip != nullptr);
    if (!needNew && clip) {
        const Rect& c = commands.back().clipRect;
        needNew = c.x != clip->x || c.y != clip->y || c.width != clip->width || c.height != clip->height;
    }
    if (needNew) {
        DrawCommand2D cmd;
        cmd.texture = texture;
        cmd.firstIndex = static_cast<uint32_t>(indices.size());
        cmd.clip = clip != nullptr;
        if (clip) cmd.clipRect = *clip;
        commands.push_back(cmd);
    }
    // Indices are absolute within the vertex list: for the second quad base is 4, giving triangles
    // 4, 5, 6 and 4, 6, 7.
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({{r.x, r.y}, {uv0.x, uv0.y}, color});
    vertices.push_back({{r.x + r.width, r.y}, {uv1.x, uv0.y}, color});
    vertices.push_back({{r.x + r.width, r.y + r.height}, {uv1.x, uv1.y}, color});
    vertices.push_back({{r.x, r.y + r.height}, {uv0.x, uv1.y}, color});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + k);
    commands.back().indexCount += 6;
}

}  // namespace engine
