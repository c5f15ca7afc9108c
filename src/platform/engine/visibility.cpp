/*
 * Tests listed renderers against the main camera's frustum and calls the components of a
 * renderer's object when the answer changes. Each renderer remembers its own slot, so removal
 * needs no search. While update runs, a removal only leaves a null slot, and the list is packed
 * afterwards, so callbacks can remove renderers without shifting the loop's indices.
 */
#include "platform/engine/visibility.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/mesh.h"
#include "platform/engine/world.h"

namespace engine {

Frustum Frustum::fromViewProjection(const Mat4& m) {
    // Rows of the matrix (glm stores columns): clip space is -w..w on every axis.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    // The planes are not normalised: intersects needs only a sign, and both of its terms scale
    // alike.
    Frustum f;
    f.planes[0] = row(3) + row(0);
    f.planes[1] = row(3) - row(0);
    f.planes[2] = row(3) + row(1);
    f.planes[3] = row(3) - row(1);
    f.planes[4] = row(3) + row(2);
    f.planes[5] = row(3) - row(2);
    return f;
}

bool Frustum::intersects(const Bounds& b) const {
    for (const Vec4& p : planes) {
        Vec3 n(p);
        // How far the box extends along the normal: extents (1, 2, 3) with normal (0, -1, 0) reach
        // 2.
        float reach = glm::dot(b.extents, glm::abs(n));
        if (glm::dot(n, b.center) + p.w + reach < 0) return false;
    }
    return true;
}

void Visibility::add(MeshRenderer* r) {
    if (r->visibilitySlot_ >= 0) return;
    r->visibilitySlot_ = static_cast<int>(renderers_.size());
    r->visible_ = false;
    renderers_.push_back(r);
    ++count_;
}

void Visibility::remove(MeshRenderer* r) {
    if (r->visibilitySlot_ < 0) return;
    renderers_[static_cast<size_t>(r->visibilitySlot_)] = nullptr;
    r->visibilitySlot_ = -1;
    --count_;
    holes_ = true;
    if (!updating_) compact();
    if (r->visible_) {
        r->visible_ = false;
        send(r, false);
    }
}

void Visibility::compact() {
    if (!holes_) return;
    size_t out = 0;
    for (MeshRenderer* r : renderers_)
        if (r) {
            r->visibilitySlot_ = static_cast<int>(out);
            renderers_[out++] = r;
        }
    renderers_.resize(out);
    holes_ = false;
}

void Visibility::send(MeshRenderer* r, bool visible) {
    GameObject& o = r->gameObject();
    const auto& comps = o.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        // Checked before each call, since a handler may destroy the object; news of becoming
        // hidden still goes to every component.
        if (o.destroyed() && visible) return;
        if (visible)
            comps[i]->onBecameVisible();
        else
            comps[i]->onBecameInvisible();
    }
}

void Visibility::update() {
    Camera* cam = Camera::main();
    bool haveCamera = cam && cam->isActiveAndEnabled();
    Frustum frustum{};
    if (haveCamera) frustum = Frustum::fromViewProjection(cam->viewProjection());
    updating_ = true;
    // Renderers added by callbacks land past n and wait for the next pass.
    size_t n = renderers_.size();
    for (size_t i = 0; i < n; ++i) {
        MeshRenderer* r = renderers_[i];
        if (!r) continue;
        bool visible = haveCamera && !r->gameObject().destroyed() && MeshLibrary::get().data(r->mesh) &&
                       frustum.intersects(r->worldBounds());
        if (visible == r->visible_) continue;
        // Stored before sending, so a handler that removes r makes remove send the matching
        // onBecameInvisible.
        r->visible_ = visible;
        send(r, visible);
    }
    updating_ = false;
    compact();
}

}  // namespace engine
