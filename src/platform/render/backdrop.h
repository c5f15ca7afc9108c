// The backdrop of a full-screen menu: while a menu covers the play area, the scene behind it
// is drawn once into a texture, softened (blurred, dimmed, a little cooler) and that picture
// is shown every frame instead of the scene. A menu then costs the same over any slope, and
// reads as a sheet laid over a paused world rather than a panel over a live one.
//
// The game says when a menu covers the scene (setCovered) and when what stands behind it
// changed (refresh). The renderer draws the scene again by itself when the screen size or
// the render settings change and after a lost context comes back. When the cover lifts, the
// soft picture dissolves into the live scene; while nothing covers it nothing changes.
//
// Backdrop is plain data, no GL: headless runs set it and nothing ever draws it.
// BackdropPass is the renderer's side (GL, opaque outside backdrop.cpp).
#pragma once

#include <cstdint>
#include <memory>

namespace render {

struct RenderSettings;

class Backdrop {
public:
    static Backdrop& get();

    // A full-screen menu covers the scene (or stops covering it). Traced when it changes.
    void setCovered(bool covered);
    bool covered() const { return covered_; }
    // What stands behind the menu changed: draw the scene again at the next frame.
    void refresh() { ++refreshes_; }
    uint32_t refreshes() const { return refreshes_; }

    // The scene is paused under an overlay that must read above all of it (the pause
    // screen): the live scene is darkened edge to edge before the overlay is drawn.
    void setDimmed(bool dimmed);
    bool dimmed() const { return dimmed_; }

    // The look. The soft picture comes in over `fadeInSeconds` after a menu covers the
    // scene and dissolves into the live scene over `fadeOutSeconds`; the pause's darkening
    // comes and goes over `dimFadeSeconds` (all unscaled time).
    float fadeInSeconds = 0.25f;
    float fadeOutSeconds = 0.25f;
    float softBrightness = 0.86f;   // light kept under a menu
    float softSaturation = 0.8f;    // colour kept under a menu
    float veil = 0.14f;             // share of the sky's blue laid over it
    float pauseBrightness = 0.55f;  // light kept under the pause screen
    float dimFadeSeconds = 0.2f;

    // Filled by the renderer, for tests and benchmarks; not traced, so windowed and
    // headless runs trace alike.
    int captures = 0;               // times the scene was drawn into the backdrop
    const char* lastReason = "";    // why: "covered", "refresh", "size", "settings", "context"
    bool showing = false;           // the last frame showed the soft picture, wholly or fading

    // The renderer's bookkeeping of the fades, in the world's unscaled seconds; -1 none.
    double coveredAt = -1;    // first frame drawn under the current cover
    double uncoveredAt = -1;  // first frame drawn live after a cover
    float dimLevel = 0;       // how far the pause's darkening has come in, 0..1
    double dimClock = -1;     // the frame it was last moved at

    // Back to the first launch's state (tests).
    void reset() { *this = Backdrop{}; }

private:
    bool covered_ = false;
    bool dimmed_ = false;
    uint32_t refreshes_ = 0;
};

// The renderer's side: the textures and programs, built on first use.
class BackdropPass {
public:
    BackdropPass();
    ~BackdropPass();
    BackdropPass(const BackdropPass&) = delete;
    BackdropPass& operator=(const BackdropPass&) = delete;

    enum class Mode {
        Live,     // draw the scene as always
        Capture,  // draw the scene into sceneTarget(), then call finish()
        Show,     // skip the scene, call finish()
        Over,     // draw the scene as always, then call finish() to lay the fades over it
    };
    // What this frame does, from the backdrop's state, the frame's size and settings and
    // the world's unscaled time. Capture comes back only when the pass could build its
    // targets (false on a GL error: the frame is then Live).
    Mode begin(int width, int height, const RenderSettings& settings, double now);
    // The framebuffer the scene goes into on a Capture frame.
    unsigned sceneTarget() const;
    // After the scene (Capture: softens what was drawn, once): draws the backdrop into
    // `target` over the whole frame and leaves `target` bound with the frame's viewport.
    // Returns the draw calls made.
    int finish(unsigned target, int width, int height);

    // Deletes the GL objects; the context must be current. Destroying the pass without
    // this deletes nothing (a lost context took its objects with it).
    void release();

    struct Gpu;

private:
    std::unique_ptr<Gpu> gpu_;
};

}  // namespace render
