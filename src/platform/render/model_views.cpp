/*
 * Hands out numbered slots for model views, each with its own texture, and collects what is to be
 * drawn in them. add() gives a slot, at() finds its request while it is in use, and remove() frees
 * it for a later add(). gather() lists the renderers under a content transform, and
 * modelInContent() places each relative to it.
 */
#include "platform/render/model_views.h"

#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/mesh.h"
#include "platform/engine/object.h"

namespace render {

ModelViews& ModelViews::get() {
    // Never destroyed: a widget left in the world until static destruction at exit still
    // gives its slot back to a live registry.
    static ModelViews* views = new ModelViews;
    return *views;
}

int ModelViews::add() {
    for (size_t i = 0; i < requests_.size(); ++i)
        if (!requests_[i].inUse) {
            ModelViewRequest& r = requests_[i];
            // A reused slot keeps its texture and resets the rest, so textures grow only with the
            // most slots in use at once.
            const engine::TextureId texture = r.texture;
            r = ModelViewRequest{};
            r.texture = texture;
            r.inUse = true;
            return static_cast<int>(i);
        }
    ModelViewRequest r;
    // An empty image: the renderer fills the texture itself, the overlay never uploads it.
    r.texture = engine::TextureLibrary::get().add("ModelView-" + std::to_string(requests_.size()), engine::Image{});
    r.inUse = true;
    requests_.push_back(r);
    return static_cast<int>(requests_.size() - 1);
}

void ModelViews::remove(int slot) {
    // at() returns null for a freed slot, so removing twice does nothing.
    if (ModelViewRequest* r = at(slot)) {
        r->inUse = false;
        r->wantedPass = 0;
        r->content = nullptr;
    }
}

ModelViewRequest* ModelViews::at(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= requests_.size() || !requests_[static_cast<size_t>(slot)].inUse)
        return nullptr;
    return &requests_[static_cast<size_t>(slot)];
}

static void gatherInto(engine::Transform& t, std::vector<engine::MeshRenderer*>& out) {
    engine::GameObject& o = t.gameObject();
    // An inactive or destroyed object hides its whole subtree.
    if (o.destroyed() || !o.activeSelf()) return;
    const size_t first = out.size();
    o.getComponents<engine::MeshRenderer>(out);
    // Drop what draws nothing, keeping the order.
    size_t kept = first;
    for (size_t i = first; i < out.size(); ++i)
        if (out[i]->enabled() && out[i]->mesh >= 0) out[kept++] = out[i];
    out.resize(kept);
    for (engine::Transform* c : t.children()) gatherInto(*c, out);
}

// The content's own transform is left out, so the content itself gives the identity.
engine::Mat4 ModelViews::modelInContent(const engine::Transform& t, const engine::Transform& content) {
    engine::Mat4 m(1);
    for (const engine::Transform* p = &t; p && p != &content; p = p->parent()) {
        engine::Mat4 local = glm::translate(engine::Mat4(1), p->localPosition()) * glm::mat4_cast(p->localRotation()) *
                             glm::scale(engine::Mat4(1), p->localScale());
        // Parents multiply from the left: a child at x = 1 under a parent at x = 2 lands at 3.
        m = local * m;
    }
    return m;
}

void ModelViews::gather(engine::Transform& content, std::vector<engine::MeshRenderer*>& out) {
    out.clear();
    gatherInto(content, out);
}

}  // namespace render
