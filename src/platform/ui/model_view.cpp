/*
 * Connects a widget to a slot in render::ModelViews whose texture shows the widget's 3D content.
 * awake() takes the slot and makes the content object; draw() writes texture size, camera and
 * light into the slot's request and then queues a quad with the slot's texture. draw() marks the
 * request dirty by itself only when the size or camera differs or `continuous` is set; other
 * changes, such as a new light colour, need markDirty().
 */
#include "platform/ui/model_view.h"

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/mesh.h"
#include "platform/engine/world.h"
#include "platform/render/model_views.h"
#include "platform/ui/draw_context.h"

namespace ui {

void setLayerRecursively(engine::GameObject& object, int layer) {
    object.layer = layer;
    for (engine::Transform* c : object.transform().children()) setLayerRecursively(c->gameObject(), layer);
}

void ModelView::awake() {
    Widget::awake();
    content();
    if (slot_ < 0) slot_ = render::ModelViews::get().add();
}

ModelView::~ModelView() { render::ModelViews::get().remove(slot_); }

void ModelView::onDestroy() {
    render::ModelViews::get().remove(slot_);
    // The destructor runs later and calls remove() as well; -1 keeps it from giving back the same
    // slot number twice.
    slot_ = -1;
}

engine::GameObject& ModelView::content() {
    // Made on first request, so adopt() does not depend on awake() having run.
    if (!content_) {
        content_ = gameObject().world().createObject("Content3D", &gameObject().transform());
        content_->layer = render::kModelViewLayer;
    }
    return *content_;
}

void ModelView::adopt(engine::GameObject& object) {
    engine::Transform& t = object.transform();
    t.setParent(&content().transform(), false);
    t.setLocalPosition(Vec3(0));
    t.setLocalRotation(engine::Quat(1, 0, 0, 0));
    t.setLocalScale(Vec3(1));
    setLayerRecursively(object, render::kModelViewLayer);
    markDirty();
}

// The content object itself stays, ready for the next adopt().
void ModelView::clearContent() {
    if (!content_) return;
    for (engine::Transform* c : content_->transform().children()) gameObject().world().destroy(&c->gameObject());
    markDirty();
}

void ModelView::frameContent(float margin, float elevationDegrees) {
    if (!content_) return;
    std::vector<engine::MeshRenderer*> renderers;
    render::ModelViews::gather(content_->transform(), renderers);
    // Starts inside out, so the first corner sets both ends. If no renderer has mesh data it stays
    // that way, and the check after the loop leaves the camera as it was.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const engine::MeshRenderer* r : renderers) {
        const engine::MeshData* d = engine::MeshLibrary::get().data(r->mesh);
        if (!d) continue;
        const engine::Mat4 m = render::ModelViews::modelInContent(r->transform(), content_->transform());
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the signs: i = 5 gives +x, -y, +z. All eight corners are needed
            // because a rotated box can have any of them outermost.
            Vec3 corner = d->bounds.center + d->bounds.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            Vec3 p = Vec3(m * engine::Vec4(corner, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    if (lo.x > hi.x) return;
    const Vec3 centre = (lo + hi) * 0.5f;
    const Vec3 half = (hi - lo) * 0.5f;
    const Rect rect = localRect();
    const float aspect = rect.height > 0 ? rect.width / rect.height : 1;
    const float tanY = std::tan(fieldOfView * 0.5f * engine::kDeg2Rad);
    // Far enough that the box's height and width both fit, measured to its front face.
    const float fill = std::max(1.0f - 2 * margin, 0.1f);
    // With a 28 degree view, margin 0.12 and a square rect, a box of half size (0.5, 1, 0.5) needs
    // 1 / (0.249 * 0.76) = 5.28 for its height and 2.64 for its width; the larger plus half.z
    // gives 5.78. The floor on `fill` keeps a margin of 0.5 or more from dividing by zero or going
    // negative.
    const float distance = std::max(half.y / (tanY * fill), half.x / (tanY * aspect * fill)) + half.z;
    const float e = elevationDegrees * engine::kDeg2Rad;
    target = centre;
    eye = centre + Vec3(0, std::sin(e), std::cos(e)) * distance;
    markDirty();
}

void ModelView::markDirty() {
    if (render::ModelViewRequest* r = render::ModelViews::get().at(slot_)) r->dirty = true;
}

// The frame check matters when draw() was not called at all, as wanted_ then still holds an older
// answer.
bool ModelView::wantedLastFrame() const { return wanted_ && drawnFrame_ == engine::time().frameCount; }

void ModelView::draw(DrawContext& ctx) {
    // Stays false through each early return below; only a draw that gets as far as its quad sets
    // it.
    wanted_ = false;
    drawnFrame_ = engine::time().frameCount;
    render::ModelViewRequest* r = render::ModelViews::get().at(slot_);
    if (!r || !content_ || !ctx.list) return;
    const Rect rect = laidOutRect();
    if (rect.width <= 0 || rect.height <= 0) return;
    const Rect onScreen = boundsOf(ctx.toScreen, rect);
    if (ctx.clip && !overlaps(onScreen, *ctx.clip)) return;
    if (ctx.finalColor(color).a <= 0) return;

    // Sized by the widget's own size, not its animated scale, so a pop-in does not
    // reallocate the texture every frame.
    const float k = std::max(ctx.pixelsPerUnit, 0.01f) * std::clamp(supersample, 0.25f, 4.0f);
    // A 200 by 100 rect at 1 pixel per unit and supersample 1.5 gives 300 by 150; at least one
    // pixel each way.
    const int w = std::max(1, static_cast<int>(std::ceil(rect.width * k)));
    const int h = std::max(1, static_cast<int>(std::ceil(rect.height * k)));
    const float aspect = rect.width / rect.height;
    // The x mirror reverses the winding of triangles, and viewFlips is set to go with it, so
    // change the two together.
    const engine::Mat4 view = glm::scale(engine::Mat4(1), Vec3(-1, 1, 1)) * glm::lookAt(eye, target, Vec3(0, 1, 0));
    const engine::Mat4 projection = glm::perspective(fieldOfView * engine::kDeg2Rad, aspect, 0.05f, 100.0f);
    const engine::Mat4 vp = projection * view;
    // Compares with the values of the last draw, so it has to come before they are overwritten.
    if (w != r->width || h != r->height || vp != r->viewProjection || continuous) r->dirty = true;
    r->width = w;
    r->height = h;
    r->viewProjection = vp;
    r->eye = eye;
    r->viewFlips = true;
    r->content = &content_->transform();
    r->lightDirection = lightDirection;
    r->lightColor = lightColor;
    r->ambientSky = ambientSky;
    r->ambientEquator = ambientEquator;
    r->ambientGround = ambientGround;
    r->wantedPass = render::ModelViews::get().pass();
    wanted_ = true;

    // Works on a copy, so the texture change does not reach widgets drawn later with the caller's
    // context.
    DrawContext c = ctx;
    c.texture = r->texture;
    c.quad(rect, Vec2(0, 0), Vec2(1, 1), color);
}

}  // namespace ui
