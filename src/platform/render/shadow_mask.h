// Shadows projected onto the ground plane, drawn on the CPU: each caster's stand-in is cast
// along the light onto the plane and its outline filled, with soft edges, into a coverage
// mask over the patch of ground the shadows fall on. The ground samples the mask once per
// pixel; shadow polygons rasterized on the GPU would cost their whole area once per caster,
// hidden or not, and on a software rasterizer that was a sixth of the frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/mesh.h"

namespace render {

class RenderQueue;

struct ShadowMaskSettings {
    engine::Vec3 lightDirection{0, -1, 0};  // the way the light travels
    float planeHeight = 0;
    float texelSize = 0.05f;               // metres; grows when the patch would not fit
    int maxTexels = 1024;                  // along either side
    // Shadows fade out with their caster's distance from the camera between these.
    float fadeStart = 0, fadeEnd = 0;      // fadeEnd 0: no fade
};

class ShadowMask {
public:
    // Casts the queue's shadow batches (their stand-in meshes and instances).
    void build(const RenderQueue& queue, const engine::Vec3& cameraPosition, const ShadowMaskSettings& settings);

    bool empty() const { return width_ == 0; }
    int width() const { return width_; }    // texels along +x
    int height() const { return height_; }  // rows along +z
    // Shadow per texel, 0 (lit) to 255 (full shadow), row by row from the lowest z.
    const std::vector<uint8_t>& texels() const { return texels_; }
    engine::Vec2 origin() const { return origin_; }  // world x, z of the first texel's outer corner
    float texelSize() const { return texel_; }
    // The shadow at a point of the plane, 0 to 1, nearest texel (for tests).
    float at(float x, float z) const;

    // Where any shadow fell, in tiles of kTile x kTile texels, row by row from the lowest z:
    // the ground is drawn plain and only these tiles are shaded over it, so pixels of open
    // snow never sample the mask.
    static constexpr int kTile = 8;
    int tileColumns() const { return tileColumns_; }
    int tileRows() const { return tileRows_; }
    const std::vector<uint8_t>& tiles() const { return tiles_; }

private:
    // What a caster's mesh casts from: a convex solid, its corners' hull; anything else
    // (a fence, a figure) is cut into the parts its triangles join up into, and each convex
    // part casts its own hull; what is left casts face by face, or the gaps would fill in.
    // Its flat faces are cast whole: neighbouring triangles in one plane are joined while
    // they stay convex, as a convex piece of a plane casts a convex shadow.
    struct Caster {
        std::vector<engine::Vec3> corners;
        std::vector<uint32_t> faces;        // into corners, the convex faces of the parts not convex
        std::vector<uint32_t> faceEnds;     // where each face's corners end in faces
        std::vector<uint32_t> partCorners;  // into corners, the convex parts one after another
        std::vector<uint32_t> partEnds;     // where each part's corners end in partCorners
        bool convex = false;
        bool known = false;
    };
    void splitIntoParts(Caster& c, const std::vector<uint32_t>& triangles, std::vector<uint32_t>& rest);
    static void joinFlatFaces(Caster& c, const std::vector<uint32_t>& triangles);
    // How far inside its whole hull a convex part's (or caster's) thinned-out corners may
    // leave its shadow's outline: two fifths of a texel.
    static constexpr float kCornerTolerance = 0.02f;
    static void thinOut(Caster& c);
    struct Footprint {
        uint32_t first, count;  // into hullPoints_
        uint32_t caster;        // footprints of one caster follow each other
        float strength;
    };
    const Caster& casterOf(engine::MeshId mesh);
    void add(std::span<const engine::Vec2> points, uint32_t caster, float strength, engine::Vec2& lo,
             engine::Vec2& hi);
    void fill(std::span<const Footprint> caster);
    // Texels [from, to) of a row took shadow: their tiles, and those of the texels round
    // them that filtering blends them into, are shaded.
    void markTiles(int row, int from, int to) {
        const int r0 = std::max(row - 1, 0) / kTile, r1 = std::min(row + 1, height_ - 1) / kTile;
        const int c0 = std::max(from - 1, 0) / kTile, c1 = std::min(to, width_ - 1) / kTile;
        for (int r = r0; r <= r1; ++r) {
            uint8_t* t = &tiles_[static_cast<size_t>(r) * static_cast<size_t>(tileColumns_)];
            for (int c = c0; c <= c1; ++c) t[c] = 1;
        }
    }
    size_t index(int row, int column) const {
        return static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column);
    }

    std::vector<Caster> casters_;  // by mesh id, worked out on first use
    uint32_t libraryRevision_ = 0;
    std::vector<Footprint> footprints_;
    std::vector<engine::Vec2> points_, hullPoints_, polygon_, partPoints_;
    std::vector<float> shares_;  // an open caster's coverage before it joins the mask
    std::vector<int> rowFrom_, rowTo_;  // per row, the texels of shares_ in use (empty: from > to)
    std::vector<uint8_t> texels_;
    std::vector<uint8_t> tiles_;  // 1 where a tile holds shadow
    int tileColumns_ = 0, tileRows_ = 0;
    engine::Vec2 origin_{0};
    float texel_ = 0;
    int width_ = 0, height_ = 0;
};

// The triangles that shade exactly the marked tiles of a grid, in tile units (x along the
// columns, y along the rows). Runs of marked tiles are joined into rectangles, so the
// rasterizer sets up and shades fewer, larger triangles. Where a rectangle's corner meets
// the side of another, that side takes the corner too: meshes that meet in T-junctions
// are not watertight, and a pixel missed or shaded twice would show as a speck.
class ShadeMesh {
public:
    void build(std::span<const uint8_t> tiles, int columns, int rows);
    const std::vector<engine::Vec2>& corners() const { return corners_; }
    const std::vector<uint32_t>& indices() const { return indices_; }  // three a triangle

private:
    uint32_t corner(int x, int y);
    std::vector<engine::Vec2> corners_;
    std::vector<uint32_t> indices_;
    std::vector<uint8_t> taken_;        // tiles already in a rectangle
    std::vector<uint8_t> isCorner_;     // grid points that are some rectangle's corner
    std::vector<uint32_t> cornerIndex_; // grid point to its index in corners_, +1 (0: none yet)
    std::vector<int> rectangles_;       // x0, y0, x1, y1 each
    std::vector<uint32_t> outline_;     // one rectangle's boundary, reused
    int columns_ = 0;
};

// The convex hull of points in a plane, counter-clockwise, without repeated or collinear
// points; fewer than three points in general position give what is left of them.
void convexHull2D(std::vector<engine::Vec2>& points);
// Whether every corner of the mesh lies on or behind the plane of every one of its faces.
bool isConvex(const engine::MeshData& mesh);

}  // namespace render
