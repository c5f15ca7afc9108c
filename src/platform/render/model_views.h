// 3D views drawn into textures of their own for the 2D overlay: a menu's turning character,
// the heads on the select screen's buttons. Each view names a content object whose mesh
// renderers it draws, its own camera and light, and the overlay texture it fills.
//
// Render targets rather than a viewport pass between the overlay's layers: the overlay then
// stays one list of textured quads, so a view is clipped by a scroll panel, moved, scaled and
// faded by tweens, and held by a button exactly like a sprite, and a view that has not
// changed (a head at rest) is drawn once and then reused for free.
//
// Plain data, no GL: the widget kit fills the requests while building the overlay, the
// renderer draws the wanted ones before the scene. Without a renderer (headless) nothing
// ever reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/draw2d.h"
#include "platform/engine/math.h"

namespace engine {
class Transform;
class MeshRenderer;
}  // namespace engine

namespace render {

// Objects on this layer belong to a model view: the game camera's pass leaves them out.
constexpr int kModelViewLayer = 5;

struct ModelViewRequest {
    engine::TextureId texture = -1;  // the overlay texture the view fills
    int width = 0, height = 0;       // its size in pixels
    engine::Transform* content = nullptr;
    // In the content's own frame, so where the UI places the widget does not matter.
    engine::Mat4 viewProjection{1};
    engine::Vec3 eye{0, 0, 3};
    bool viewFlips = true;  // the engine's left-handed view mirrors the picture once
    engine::Vec3 lightDirection{-0.35f, -0.6f, -0.7f};
    engine::Color lightColor{0.55f, 0.52f, 0.46f, 1};
    engine::Color ambientSky{0.78f, 0.82f, 0.92f, 1};
    engine::Color ambientEquator{0.62f, 0.64f, 0.70f, 1};
    engine::Color ambientGround{0.45f, 0.45f, 0.50f, 1};
    // The colour outside the model; its alpha is normally 0 (the widget's background shows).
    engine::Color clearColor{0.9f, 0.9f, 0.9f, 0};
    bool dirty = true;    // draw again at the next pass that wants it
    // On screen in the overlay of this pass: equal to ModelViews::pass(). A request left
    // from an earlier pass (a widget gone with its world) is never drawn.
    uint64_t wantedPass = 0;
    bool inUse = false;
};

class ModelViews {
public:
    static ModelViews& get();

    // A slot for one view with its own texture; slots and their textures are reused.
    int add();
    void remove(int slot);
    ModelViewRequest* at(int slot);
    std::vector<ModelViewRequest>& all() { return requests_; }
    // Renderers below a view's content, in tree order (active objects, enabled renderers).
    // `out` keeps its capacity, so a steady frame allocates nothing.
    static void gather(engine::Transform& content, std::vector<engine::MeshRenderer*>& out);

    // An object's placement in a content's frame: its local transforms multiplied up to the
    // content, so a content whose world placement is degenerate (a screen scaled to 0 while
    // it tweens in) still gives a sound matrix. Identity when `t` is not below `content`.
    static engine::Mat4 modelInContent(const engine::Transform& t, const engine::Transform& content);

    // The pass the overlay being built belongs to; the renderer ends it.
    uint64_t pass() const { return pass_; }
    void endPass() { ++pass_; }

    // Views drawn by the last pass (for benchmarks and tests).
    int lastPassViews = 0;

private:
    std::vector<ModelViewRequest> requests_;
    uint64_t pass_ = 1;
};

}  // namespace render
