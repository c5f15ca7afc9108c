// The GL ES 3.0 renderer: the scene's mesh renderers through Camera::main() with
// hemispheric ambient light, one directional light with an optional shadow map, distance
// fog, instanced batches by mesh and material, a transparent pass, particle billboards,
// then the 2D overlay on top.
//
// Until initialize() succeeds (no GL context: headless runs, tests) render() draws nothing
// and fails nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/draw2d.h"
#include "platform/engine/math.h"

namespace engine {
class World;
}

namespace render {

using engine::Color;
using engine::Vec3;

struct RenderSettings {
    // Hemispheric ambient light: faces looking up get the sky, sideways the equator, down the ground.
    Color ambientSky{0.72f, 0.80f, 0.95f};
    Color ambientEquator{0.60f, 0.66f, 0.78f};
    Color ambientGround{0.42f, 0.44f, 0.52f};
    // The sun: the direction its light travels, and its colour times intensity.
    Vec3 lightDirection{-0.35f, -0.85f, -0.40f};
    Color lightColor{0.55f, 0.52f, 0.46f};

    // Projected: every caster's shadow falls on the ground plane, y = shadowPlaneHeight (the
    //   slope), drawn on the CPU into a mask that the ground and its banks (receivers that
    //   cast nothing) sample: one lookup per ground pixel, whatever the number of casters.
    // Map: a shadow map; objects shade each other and the banks too, at a per-pixel lookup.
    enum class ShadowTechnique { Projected, Map };
    bool shadows = true;
    ShadowTechnique shadowTechnique = ShadowTechnique::Projected;
    float shadowPlaneHeight = 0.02f;
    int shadowMapSize = 1024;
    float shadowDistance = 36.0f;  // from the camera; shadows fade out over its last 15%
    // Projected shadows of casters beyond this distance come from coarser stand-ins (lod.h).
    float shadowDetailDistance = 12.0f;
    float shadowStrength = 0.75f;  // share of the sunlight a shadow takes away
    // How far the ground's bumps rise above the shadow plane: the projected shadows are
    // drawn over the ground this high, so no bump hides them.
    float shadowReceiverRoughness = 0.08f;

    bool fog = true;
    Color fogColor{0.80f, 0.87f, 0.96f};
    float fogStart = 35.0f;
    float fogEnd = 110.0f;

    // Beyond this distance from the camera, meshes with a far stand-in (lod.h) draw that.
    // 0 draws full detail everywhere.
    float detailDistance = 30.0f;

    // One instanced draw per batch; off draws every object on its own (for comparison).
    bool instancing = true;

    friend bool operator==(const RenderSettings&, const RenderSettings&) = default;
};

struct FrameStats {
    int drawCalls = 0;
    int instances = 0;
    int culled = 0;
    int shadowCasters = 0;
    int64_t shadowTriangles = 0;  // drawn into the shadow map
    int particles = 0;
    int64_t triangles = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current OpenGL ES 3.0 context; false (and logged) when there is none or the
    // programs do not build. Safe to call again after shutdown().
    bool initialize();
    bool ready() const;
    // Releases the GL objects; the context must still be current.
    void shutdown();
    // The context was lost, and its GL objects with it: forgets them without deleting
    // anything. initialize() on the restored context builds them again, and the frames
    // after it upload the meshes and textures the game holds.
    void contextLost();

    // Draws one frame into the default framebuffer (through a kept copy, see below).
    void render(engine::World& world, const engine::DrawList2D& overlay, int width, int height);
    // The last rendered frame, top row first, opaque; false unless frames are kept.
    bool readPixels(engine::Image& out) const;
    // Whether each frame is also kept for readPixels (screenshots). On by default; off saves
    // a full-screen copy per frame, which a software rasterizer feels.
    void setKeepLastFrame(bool on) { keepLastFrame_ = on; }
    bool keepsLastFrame() const { return keepLastFrame_; }

    RenderSettings& settings() { return settings_; }
    const RenderSettings& settings() const { return settings_; }
    void setShadows(bool on) { settings_.shadows = on; }
    // The hemispheric ambient light (sky, equator, ground).
    void setAmbient(Color sky, Color equator, Color ground);
    // The engine's quality level: at 1 and below far detail starts nearer and the shadow
    // map is smaller; 2 and above draw the full settings.
    void setQualityLevel(int level);
    int qualityLevel() const { return qualityLevel_; }
    void setInstancing(bool on) { settings_.instancing = on; }
    const FrameStats& stats() const { return stats_; }

    // GL-side state, opaque outside renderer.cpp.
    struct Gpu;

private:
    RenderSettings settings_;
    FrameStats stats_;
    bool keepLastFrame_ = true;
    int qualityLevel_ = 2;
    std::unique_ptr<Gpu> gpu_;
};

}  // namespace render
