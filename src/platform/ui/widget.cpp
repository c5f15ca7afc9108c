/*
 * Works out where a UI object sits by recursing up its transform parents to the UIRoot, then
 * composing frames and rects on the way back down. The geometry queries start from that recursion
 * and map its result to screen pixels or into another object's frame. They compute afresh on each
 * call and neither read nor update frame_ and rect_, which belong to the layout pass.
 */
#include "platform/ui/widget.h"

#include "platform/ui/pointer.h"
#include "platform/ui/ui_root.h"

namespace ui {

Widget::~Widget() = default;

void Widget::awake() {
    // A handler that is already set is kept; otherwise the first enabled PointerHandler in
    // component order wins, and handler_ stays null when there is none.
    if (!handler_) {
        for (auto& c : gameObject().components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->enabled()) {
                handler_ = h;
                break;
            }
    }
}

Vec2 Widget::position() const {
    const Vec3& p = transform().localPosition();
    return {p.x, p.y};
}

void Widget::setPosition(Vec2 p) {
    Vec3 cur = transform().localPosition();
    transform().setLocalPosition({p.x, p.y, cur.z});
}

Vec2 Widget::scale() const {
    const Vec3& s = transform().localScale();
    return {s.x, s.y};
}

void Widget::setScale(Vec2 s) {
    Vec3 cur = transform().localScale();
    transform().setLocalScale({s.x, s.y, cur.z});
}

void Widget::setAnchor(Vec2 a) {
    anchorMin = anchorMax = pivot = a;
}

void Widget::stretchToParent(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // The margins' sum comes off the parent's size, and half their difference shifts the centre.
    // In a parent 1080 wide, left 20 and right 10 give a width of 1050 centred at +5: from -520 to
    // 530.
    size = {-(left + right), -(bottom + top)};
    setPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

Rect Widget::localRect() const {
    Affine2 f;
    Rect r;
    layoutOf(gameObject(), f, r);
    return r;
}

Vec2 Widget::currentSize() const {
    Rect r = localRect();
    return {r.width, r.height};
}

Affine2 Widget::frameInRoot() const {
    Affine2 f;
    Rect r;
    layoutOf(gameObject(), f, r);
    return f;
}

Rect Widget::screenRect() const {
    Affine2 f;
    Rect r;
    layoutOf(gameObject(), f, r);
    UIRoot* ro = root();
    // With no root above there is no pixel mapping, so the bounds stay in the units of the topmost
    // frame.
    Affine2 toScreen = ro ? ro->rootToScreenFrame() * f : f;
    return boundsOf(toScreen, r);
}

Vec2 Widget::localToScreen(Vec2 local) const {
    UIRoot* ro = root();
    Affine2 f = frameInRoot();
    return ro ? (ro->rootToScreenFrame() * f).apply(local) : f.apply(local);
}

Vec2 Widget::screenToLocal(Vec2 screen) const {
    UIRoot* ro = root();
    Affine2 f = frameInRoot();
    return (ro ? ro->rootToScreenFrame() * f : f).inverse().apply(screen);
}

Vec2 Widget::centerIn(const engine::GameObject& other) const {
    Affine2 mine, theirs;
    Rect myRect, theirRect;
    layoutOf(gameObject(), mine, myRect);
    layoutOf(other, theirs, theirRect);
    Vec2 c{myRect.x + myRect.width * 0.5f, myRect.y + myRect.height * 0.5f};
    // Goes out through this widget's frame into root space and back in through the other's. The
    // centre is the local origin only when the pivot is in the middle.
    return theirs.inverse().apply(mine.apply(c));
}

UIRoot* Widget::root() const {
    for (const engine::Transform* t = &transform(); t; t = t->parent())
        if (auto* r = t->gameObject().getComponent<UIRoot>()) return r;
    return nullptr;
}

Widget* widgetOf(const engine::GameObject& object) {
    for (auto& c : object.components())
        if (auto* w = dynamic_cast<Widget*>(c.get())) return w;
    return nullptr;
}

static Affine2 localAffine(const engine::Transform& t, float extraScale) {
    const engine::Quat& q = t.localRotation();
    const Vec3& s = t.localScale();
    // The scaled axes are rotated in 3D and then lose their z, so a turn about x or y shows as a
    // shortened axis.
    Vec3 ax = q * Vec3(s.x * extraScale, 0, 0);
    Vec3 ay = q * Vec3(0, s.y * extraScale, 0);
    return Affine2{{ax.x, ax.y}, {ay.x, ay.y}, {t.localPosition().x, t.localPosition().y}};
}

void childLayout(const engine::GameObject& object, const Affine2& parentFrame, const Rect& parentRect,
                 Affine2& frame, Rect& rect) {
    const Widget* w = widgetOf(object);
    if (!w) {
        // A plain object passes its parent's rect through, moved and scaled by its transform.
        frame = parentFrame * localAffine(object.transform(), 1);
        rect = parentRect;
        return;
    }
    Vec2 parentMin{parentRect.x, parentRect.y};
    Vec2 parentSize{parentRect.width, parentRect.height};
    Vec2 span = w->anchorMax - w->anchorMin;
    Vec2 size = parentSize * span + w->size;
    // Margins larger than the parent would make the extent negative; it stops at zero.
    size = glm::max(size, Vec2(0));
    Vec2 anchorPoint = parentMin + parentSize * (w->anchorMin + span * w->pivot);
    Affine2 local = localAffine(object.transform(), w->effectScale);
    local.origin += anchorPoint;
    frame = parentFrame * local;
    // Puts the pivot at the local origin, which rotation and scale turn about: pivot 0.25 with
    // width 200 spans -50 to 150.
    rect = Rect{-w->pivot.x * size.x, -w->pivot.y * size.y, size.x, size.y};
}

// Stops at the nearest UIRoot, whose own transform is not used: its frame is the identity. Both
// outputs are filled even when the result is false.
bool layoutOf(const engine::GameObject& object, Affine2& frame, Rect& rect) {
    if (auto* r = object.getComponent<UIRoot>()) {
        frame = Affine2{};
        rect = r->rootRect();
        return true;
    }
    const engine::Transform* parent = object.transform().parent();
    if (!parent) {
        // Not under a root: lay out inside an empty rect at the origin.
        childLayout(object, Affine2{}, Rect{0, 0, 0, 0}, frame, rect);
        return false;
    }
    Affine2 pf;
    Rect pr;
    bool ok = layoutOf(parent->gameObject(), pf, pr);
    childLayout(object, pf, pr, frame, rect);
    return ok;
}

}  // namespace ui
