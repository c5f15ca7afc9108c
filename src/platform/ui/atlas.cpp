/*
 * Gathers images, gives each a spot on shelves across one texture, and copies them there. Images
 * go in through add or addCoverage, then pack assigns positions and the atlas size, which placed,
 * uvOf and build read. An image added after pack has no position until pack runs again. Handles
 * are indices into items_, whose order is kept, so they hold from add onwards.
 */
#include "platform/ui/atlas.h"

#include <algorithm>
#include <numeric>

namespace ui {

int AtlasBuilder::add(engine::Image image) {
    items_.push_back({std::move(image), 0, 0});
    return static_cast<int>(items_.size() - 1);
}

// Leaves red, green and blue at 255 from the fill and writes only every fourth byte, the alpha.
// The stride is the byte distance between source rows, so it may exceed width when the coverage is
// cut from a larger bitmap.
int AtlasBuilder::addCoverage(int width, int height, const uint8_t* coverage, int stride) {
    engine::Image img;
    img.width = width;
    img.height = height;
    img.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] =
                coverage[y * stride + x];
    return add(std::move(img));
}

void AtlasBuilder::pack(int width) {
    width_ = width;
    // Indices are sorted instead of items_ itself, because handles given out earlier point into
    // items_.
    std::vector<size_t> order(items_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tallest first keeps shelves tight.
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return items_[a].image.height > items_[b].image.height; });
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        Item& it = items_[i];
        int w = it.image.width + PADDING * 2, h = it.image.height + PADDING * 2;
        // The shelf is full, so the next starts below its tallest image. At width 64, images of
        // 30x20 and 30x10 take cells of 34x24 and 34x14; the first lands at (2, 2), and since 34 +
        // 34 passes 64 the second lands at (2, 26).
        if (x + w > width_) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        it.x = x + PADDING;
        it.y = y + PADDING;
        x += w;
        shelf = std::max(shelf, h);
    }
    // The last shelf has not been added to y yet. In the example above 24 + 14 = 38 rows are used,
    // and the height doubles up to 64.
    int used = y + shelf;
    height_ = 1;
    while (height_ < used) height_ *= 2;
}

Rect AtlasBuilder::placed(int handle) const {
    const Item& it = items_[static_cast<size_t>(handle)];
    return Rect{static_cast<float>(it.x), static_cast<float>(it.y), static_cast<float>(it.image.width),
                static_cast<float>(it.image.height)};
}

// In a 64x64 atlas a 30x20 image at (2, 2) gets uv0 (0.03125, 0.65625) and uv1 (0.5, 0.96875).
void AtlasBuilder::uvOf(int handle, Vec2& uv0, Vec2& uv1) const {
    Rect r = placed(handle);
    float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // Rows count from the image's top; v counts from its bottom, as the renderer samples.
    uv0 = Vec2(r.x / w, 1.0f - (r.y + r.height) / h);
    uv1 = Vec2((r.x + r.width) / w, 1.0f - r.y / h);
}

engine::Image AtlasBuilder::build() const {
    engine::Image out;
    out.width = width_;
    out.height = height_;
    out.rgba.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    // Transparent texels stay white so filtering at glyph edges does not darken them.
    for (size_t i = 0; i < out.rgba.size(); i += 4) out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;
    for (const Item& it : items_) {
        for (int row = 0; row < it.image.height; ++row) {
            // Rows are copied one by one because an atlas row is longer than an image row.
            const uint8_t* src = &it.image.rgba[static_cast<size_t>(row) * static_cast<size_t>(it.image.width) * 4];
            uint8_t* dst = &out.rgba[(static_cast<size_t>(it.y + row) * static_cast<size_t>(width_) +
                                      static_cast<size_t>(it.x)) * 4];
            std::copy(src, src + it.image.width * 4, dst);
        }
    }
    return out;
}

// Scans in order, so the first of two sprites with the same name wins; -1 means there is none.
int Atlas::indexOf(std::string_view name) const {
    for (size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer goes into the sprites vector, so adding sprites can invalidate it.
const SpriteInfo* Atlas::find(std::string_view name) const {
    int i = indexOf(name);
    return i < 0 ? nullptr : &sprites[static_cast<size_t>(i)];
}

}  // namespace ui
