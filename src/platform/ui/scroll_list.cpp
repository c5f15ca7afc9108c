/*
 * Moves a content object along one axis by drag, momentum or spring, and derives the allowed range
 * from the layout of its active children. Dragging moves the content directly and keeps a velocity
 * estimate; on release the list springs to a child or a limit, or leaves the velocity for update()
 * to decay. In update() a drag suspends all motion and a spring takes precedence over momentum.
 * The range and the centring calls let the grid lay out changed children first, because they
 * measure that layout.
 */
#include "platform/ui/scroll_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/world.h"
#include "platform/ui/grid.h"
#include "platform/ui/widget.h"

namespace ui {

engine::GameObject& ScrollList::content() {
    // Built on first use and again after the object is destroyed. content_ and grid_ are set
    // together, which is why grid() calls this before reading grid_.
    if (!content_ || content_->destroyed()) {
        content_ = world().createObject("Content", &transform());
        auto* w = content_->addComponent<Widget>();
        w->size = Vec2(0);
        grid_ = content_->addComponent<Grid>();
        grid_->perLine = 0;
        // The axis is read only when the content is built, so set it before the first call that
        // reaches content().
        grid_->arrangement = axis == Axis::Horizontal ? Grid::Arrangement::Rows : Grid::Arrangement::Columns;
    }
    return *content_;
}

Grid& ScrollList::grid() {
    content();
    return *grid_;
}

float ScrollList::scrollPosition() { return along(Vec2(content().transform().localPosition())); }

void ScrollList::setScrollPosition(float position) {
    engine::Transform& t = content().transform();
    Vec3 p = t.localPosition();
    if (axis == Axis::Horizontal)
        p.x = position;
    else
        p.y = position;
    t.setLocalPosition(p);
}

float ScrollList::childPosition(engine::GameObject& child) {
    Affine2 f;
    Rect r;
    Widget* cw = widgetOf(content());
    childLayout(child, Affine2{}, cw ? cw->localRect() : Rect{}, f, r);
    return along(f.apply({r.x + r.width * 0.5f, r.y + r.height * 0.5f}));
}

void ScrollList::scrollLimits(float& lo, float& hi) {
    grid().repositionIfChanged();
    float cmin = std::numeric_limits<float>::max(), cmax = -std::numeric_limits<float>::max();
    bool any = false;
    for (engine::Transform* c : content().transform().children()) {
        engine::GameObject& o = c->gameObject();
        if (o.destroyed() || !o.activeSelf()) continue;
        any = true;
        if (limits == Limits::ChildCentres) {
            float p = childPosition(o);
            cmin = std::min(cmin, p);
            cmax = std::max(cmax, p);
        } else {
            Affine2 f;
            Rect r;
            Widget* cw = widgetOf(content());
            childLayout(o, Affine2{}, cw ? cw->localRect() : Rect{}, f, r);
            Rect b = boundsOf(f, r);
            cmin = std::min(cmin, along({b.x, b.y}));
            cmax = std::max(cmax, along({b.x + b.width, b.y + b.height}));
        }
    }
    if (!any) {
        lo = hi = 0;
        return;
    }
    if (limits == Limits::ChildCentres) {
        // Signs and ends swap because position -x centres a child at x: centres at 0, 100 and 300
        // give a range of -300 to 0.
        lo = -cmax;
        hi = -cmin;
        return;
    }
    Widget* self = widget();
    Rect view = self ? self->localRect() : Rect{};
    Vec2 centre{view.x + view.width * 0.5f, view.y + view.height * 0.5f};
    float vlo = along({view.x, view.y}) - along(centre), vhi = along({view.x + view.width, view.y + view.height}) - along(centre);
    // With view edges at -200 and 200 and content from -50 to 750, the range is -550 to -150; at
    // -150 the content's low edge meets the view's.
    lo = vhi - cmax;
    hi = vlo - cmin;
    if (lo > hi) lo = hi = (axis == Axis::Horizontal) ? vlo - cmin : vhi - cmax;  // short content rests at its start
}

bool ScrollList::canScroll() {
    float lo, hi;
    scrollLimits(lo, hi);
    return hi - lo > 0.5f;
}

void ScrollList::resetPosition() {
    float lo, hi;
    scrollLimits(lo, hi);
    velocity_ = 0;
    springing_ = false;
    // The start is the left (first child) horizontally and the top vertically.
    setScrollPosition(axis == Axis::Horizontal ? hi : lo);
}

void ScrollList::springTo(float position, float strength) {
    springing_ = true;
    springTarget_ = position;
    springStrength_ = strength;
    // Cleared so that a plain spring doesn't report a child from an interrupted centring.
    // centerOn() therefore sets springChild_ after this call, not before.
    springChild_ = nullptr;
    velocity_ = 0;
}

void ScrollList::centerOn(engine::GameObject& child, float strength) {
    grid().repositionIfChanged();
    springTo(-childPosition(child), strength);
    springChild_ = &child;
}

void ScrollList::centerOnImmediate(engine::GameObject& child) {
    grid().repositionIfChanged();
    velocity_ = 0;
    springing_ = false;
    setScrollPosition(-childPosition(child));
    // Recorded at once and without onCentered, which is invoked only when a spring towards a child
    // ends.
    centered_ = &child;
}

bool ScrollList::scrollIntoView(engine::GameObject& child, float strength) {
    grid().repositionIfChanged();
    if (snapToChildren) {
        const float goal = -childPosition(child);
        // Measured from the target of a running spring, so asking again for the same child reports
        // no move.
        const bool moves = std::fabs(goal - (springing_ ? springTarget_ : scrollPosition())) > 0.5f;
        centerOn(child, strength);
        return moves;
    }
    Affine2 f;
    Rect r;
    Widget* cw = widgetOf(content());
    childLayout(child, Affine2{}, cw ? cw->localRect() : Rect{}, f, r);
    const Rect b = boundsOf(f, r);
    const float lo = along({b.x, b.y}), hi = along({b.x + b.width, b.y + b.height});
    Widget* self = widget();
    const Rect view = self ? self->localRect() : Rect{};
    const float half = 0.5f * along({view.width, view.height});
    // Where the child's edges sit from the view's centre at the position the list heads for.
    float pos = springing_ ? springTarget_ : scrollPosition();
    if (hi + pos > half) pos = half - hi;
    // Tested last, so a child longer than the view ends with its low edge aligned: edges 0 and 600
    // with half 200 give -400 above, then -200 here.
    if (lo + pos < -half) pos = -half - lo;
    float minPos, maxPos;
    scrollLimits(minPos, maxPos);
    // std::clamp needs ordered bounds; scrollLimits() guarantees them by collapsing a crossed
    // range to one point.
    pos = std::clamp(pos, minPos, maxPos);
    if (std::fabs(pos - scrollPosition()) <= 0.5f) return false;
    springTo(pos, strength);
    return true;
}

engine::GameObject* ScrollList::nearestChild(bool allowForMomentum) {
    grid().repositionIfChanged();
    float pos = scrollPosition();
    if (allowForMomentum && velocity_ != 0) {
        // Where the fling would stop: v / ln(1/rate) further on.
        float k = -std::log(std::clamp(decelerationRate, 1e-4f, 0.999f));
        // At rate 0.135, k is about 2, so a velocity of 1000 adds about 500. Clamping the rate
        // below 1 keeps k from reaching zero.
        pos += velocity_ / k;
    }
    engine::GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (engine::Transform* c : content().transform().children()) {
        engine::GameObject& o = c->gameObject();
        if (o.destroyed() || !o.activeSelf()) continue;
        float d = std::fabs(childPosition(o) + pos);
        // The strict comparison keeps the earlier child when two are equally near.
        if (d < bestDistance) {
            bestDistance = d;
            best = &o;
        }
    }
    return best;
}

void ScrollList::snapToNearest(float strength) {
    if (engine::GameObject* c = nearestChild(true)) centerOn(*c, strength);
}

void ScrollList::pointerDown(const PointerEvent&) {
    // A finger on the list catches it.
    velocity_ = 0;
    springing_ = false;
}

// The press may have stopped a spring or fling between resting places, so release settles even
// when no drag took place.
void ScrollList::pointerUp(const PointerEvent&, bool) { settle(); }

void ScrollList::dragBegin(const PointerEvent&) {
    dragging_ = true;
    springing_ = false;
    velocity_ = 0;
}

void ScrollList::dragMove(const PointerEvent& e) {
    Widget* self = widget();
    Vec2 localDelta = self ? self->frameInRoot().inverse().applyVector(e.delta) : e.delta;
    float d = along(localDelta);
    float lo, hi;
    scrollLimits(lo, hi);
    float pos = scrollPosition();
    // Only movement further outward is damped: past a limit with elasticity 0.4, a drag of 10
    // moves 4, while dragging back moves the full distance.
    if ((pos > hi && d > 0) || (pos < lo && d < 0)) d *= elasticity;
    setScrollPosition(pos + d);
    float dt = world().time().unscaledDeltaTime;
    if (dt > 0) {
        float instant = d / dt;
        // Smooths uneven frames: 1000 followed by an instant 500 gives 700. A zero velocity takes
        // the first sample whole.
        velocity_ = velocity_ == 0 ? instant : velocity_ * 0.4f + instant * 0.6f;
    }
}

void ScrollList::dragEnd(const PointerEvent&) {
    dragging_ = false;
    settle();
}

void ScrollList::settle() {
    float lo, hi;
    scrollLimits(lo, hi);
    float pos = scrollPosition();
    if (snapToChildren) {
        // The nearest child is chosen with the fling velocity still in place; the spring then
        // clears it. Without snapping, a velocity inside the limits is left to run on.
        snapToNearest(snapStrength);
    } else if (pos < lo || pos > hi) {
        springTo(std::clamp(pos, lo, hi), snapStrength);
    }
}

void ScrollList::onDisable() {
    // update() returns early while this is set, so a drag cut short by disabling could otherwise
    // block later motion.
    dragging_ = false;
    PointerHandler::onDisable();
}

void ScrollList::update() {
    if (dragging_) return;
    float dt = world().time().unscaledDeltaTime;
    if (dt <= 0) return;
    float pos = scrollPosition();
    if (springing_) {
        // The exponential makes progress independent of frame rate: at strength 10, one step of
        // 0.1 s covers about 63% of the way, as do two of 0.05 s.
        float next = pos + (springTarget_ - pos) * (1.0f - std::exp(-springStrength_ * dt));
        if (std::fabs(springTarget_ - next) < 0.5f) {
            next = springTarget_;
            springing_ = false;
            setScrollPosition(next);
            if (springChild_) {
                centered_ = springChild_;
                springChild_ = nullptr;
                // Invoked after the spring state is cleared, so a handler can start a new spring
                // without it being overwritten here.
                onCentered.invoke(centered_);
            }
            return;
        }
        setScrollPosition(next);
        return;
    }
    if (velocity_ != 0) {
        pos += velocity_ * dt;
        // Raising the rate to dt gives the same decay at different frame rates: two half-second
        // steps at 0.135 leave 0.135 of the speed.
        velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        setScrollPosition(pos);
        float lo, hi;
        scrollLimits(lo, hi);
        if (pos < lo || pos > hi) {
            velocity_ = 0;
            springTo(std::clamp(pos, lo, hi), snapStrength);
        } else if (std::fabs(velocity_) < 30) {
            // Decay alone only approaches zero, so a slow fling is ended here; otherwise
            // isMoving() would stay true long after visible motion.
            velocity_ = 0;
            if (snapToChildren) snapToNearest(snapStrength);
        }
    }
}

}  // namespace ui
