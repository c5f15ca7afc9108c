// Renderer visibility against the game camera's frustum. Every enabled MeshRenderer on
// an active object is listed here; each frame's visibility phase tests its world bounds
// against Camera::main() and tells every component of the renderer's object (disabled ones
// too) onBecameVisible or onBecameInvisible when that changes. Without an active main
// camera nothing is visible. A renderer that is disabled, deactivated or destroyed while
// visible becomes hidden at once. Works the same headless.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class MeshRenderer;

// The six planes of a view-projection's frustum, pointing inwards.
struct Frustum {
    Vec4 planes[6];
    static Frustum fromViewProjection(const Mat4& viewProjection);
    bool intersects(const Bounds& b) const;
};

class Visibility {
public:
    void add(MeshRenderer* r);
    // Sends onBecameInvisible first when it was visible.
    void remove(MeshRenderer* r);
    // Sends became-visible and became-hidden callbacks; called by the frame loop.
    void update();

    // The enabled renderers, in the order they were enabled (null slots are skipped
    // while a pass is running); the renderer draws from this list.
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    size_t rendererCount() const { return count_; }

private:
    void send(MeshRenderer* r, bool visible);
    void compact();

    std::vector<MeshRenderer*> renderers_;
    size_t count_ = 0;
    bool updating_ = false;
    bool holes_ = false;
};

}  // namespace engine
