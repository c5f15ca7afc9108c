// The UI's one RGBA texture, made at start: procedurally drawn sprites and the font glyphs
// packed together so that a screen of panels, icons and text batches into few draws.
//
// Texture conventions for the renderer: row 0 of the image is the top of the picture and the
// v coordinate is the row fraction (v = row / height); colours are straight (not
// premultiplied) alpha, blended source-alpha over one-minus-source-alpha.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/draw2d.h"
#include "platform/ui/geometry.h"

namespace ui {

// Collects images and shelf-packs them into one atlas.
class AtlasBuilder {
public:
    // Returns a handle for placed(); `padding` transparent pixels are kept around it.
    int add(engine::Image image);
    // Alpha coverage as white pixels (glyphs).
    int addCoverage(int width, int height, const uint8_t* coverage, int stride);
    void pack(int width);
    // Where an image went, in atlas pixels from the top-left corner.
    Rect placed(int handle) const;
    // uv of the placed image's bottom-left and top-right corners.
    void uvOf(int handle, Vec2& uv0, Vec2& uv1) const;
    engine::Image build() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Item {
        engine::Image image;
        int x = 0, y = 0;
    };
    std::vector<Item> items_;
    int width_ = 0, height_ = 0;
    static constexpr int PADDING = 2;
};

struct SpriteInfo {
    std::string name;
    Vec2 uv0{0}, uv1{0};  // bottom-left and top-right corners
    Vec2 pixelSize{0};
    // 9-slice borders in atlas pixels: left, bottom, right, top.
    float border[4] = {0, 0, 0, 0};
    bool sliced() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

struct Atlas {
    engine::TextureId texture = -1;
    int width = 0, height = 0;
    Vec2 whiteUv{0};  // a texel of solid white, for untinted fills
    std::vector<SpriteInfo> sprites;

    int indexOf(std::string_view name) const;
    const SpriteInfo* find(std::string_view name) const;
    bool has(std::string_view name) const { return indexOf(name) >= 0; }
};

}  // namespace ui
