// The 2D overlay the widget kit draws each frame, as plain data: textured, tinted
// quads in screen pixels (origin bottom left) grouped by texture and clip rectangle.
// The renderer draws it on top of the scene; headless runs just build it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

// An RGBA8 image on the CPU, top row first. Texture coordinates have v = 0 at the
// image's bottom row and v = 1 at its top, as GL samples an upload flipped to bottom-first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

using TextureId = int32_t;  // -1: untextured (white)

// Textures for the overlay by id; the renderer uploads them when their revision changes.
class TextureLibrary {
public:
    static TextureLibrary& get();
    TextureId add(std::string name, Image image);  // replaces an existing one of that name
    TextureId find(const std::string& name) const;
    const Image* image(TextureId id) const;
    uint32_t revision(TextureId id) const;
    size_t size() const { return textures_.size(); }

private:
    struct Entry {
        std::string name;
        Image image;
        uint32_t revision = 0;
    };
    std::vector<Entry> textures_;
};

struct Vertex2D {
    Vec2 position{0};
    Vec2 uv{0};
    Color color{1, 1, 1, 1};
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

struct DrawCommand2D {
    TextureId texture = -1;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;
    Rect clipRect;
};

class DrawList2D {
public:
    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // Appends a quad; corners in screen pixels, uv rectangle (u0,v0)-(u1,v1).
    void addQuad(const Rect& r, const Vec2& uv0, const Vec2& uv1, Color color, TextureId texture,
                 const Rect* clip = nullptr);
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand2D> commands;
};

}  // namespace engine
