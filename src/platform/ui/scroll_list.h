// A list that scrolls along one axis inside its (clipping) widget: drag with the finger, let go
// with momentum, spring to a position, centre on a child at once or with a spring, snap to
// the nearest child. Items go under content(), whose Grid lays them out in one line by default.
// Motion runs in unscaled time, so lists work while the game is paused.
//
// The scroll position is the content's offset from the list's centre along the axis: a child
// whose centre is at x in the content sits at the list's centre when the position is -x.
#pragma once

#include "platform/ui/callbacks.h"
#include "platform/ui/pointer.h"

namespace ui {

class Grid;

class ScrollList : public PointerHandler {
public:
    enum class Axis { Horizontal, Vertical };
    // How far it scrolls: until the first and last child can sit at the centre, or until
    // the content's edges meet the list's edges.
    enum class Limits { ChildCentres, ContentEdges };

    Axis axis = Axis::Horizontal;
    Limits limits = Limits::ChildCentres;
    // Fraction of the fling speed left after one second.
    float decelerationRate = 0.135f;
    // Share of a drag that moves the list past its limits.
    float elasticity = 0.4f;
    bool snapToChildren = false;
    float snapStrength = 10;
    // A spring towards a child ended there.
    Callbacks<engine::GameObject*> onCentered;

    engine::GameObject& content();
    Grid& grid();

    float scrollPosition();
    void setScrollPosition(float position);
    float velocity() const { return velocity_; }
    // Back to the start: the first child centred (ChildCentres) or the content's start edge.
    void resetPosition();
    void scrollLimits(float& minPosition, float& maxPosition);
    bool canScroll();
    bool isMoving() const { return dragging_ || springing_ || velocity_ != 0; }

    // Moves towards `position` by 1 - e^(-strength * dt) of the way each frame.
    void springTo(float position, float strength = 8);
    void centerOn(engine::GameObject& child, float strength = 8);
    void centerOnImmediate(engine::GameObject& child);
    // Brings a child into view: a snapping list centres it, another moves no further than
    // it must (both with a spring, within the limits). False when it is already there.
    bool scrollIntoView(engine::GameObject& child, float strength = 8);
    // The active child nearest the centre, counting where the momentum would carry the list.
    engine::GameObject* nearestChild(bool allowForMomentum = true);
    void snapToNearest(float strength);
    engine::GameObject* centeredChild() const { return centered_; }
    // Position of a child's centre along the axis, in the content's frame.
    float childPosition(engine::GameObject& child);

    bool wantsDrag() const override { return true; }
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool inside) override;
    void dragBegin(const PointerEvent& e) override;
    void dragMove(const PointerEvent& e) override;
    void dragEnd(const PointerEvent& e) override;
    void update() override;
    void onDisable() override;

private:
    float along(Vec2 v) const { return axis == Axis::Horizontal ? v.x : v.y; }
    void settle();
    engine::GameObject* content_ = nullptr;
    Grid* grid_ = nullptr;
    float velocity_ = 0;
    bool dragging_ = false;
    bool springing_ = false;
    float springTarget_ = 0;
    float springStrength_ = 8;
    engine::GameObject* springChild_ = nullptr;
    engine::GameObject* centered_ = nullptr;
};

}  // namespace ui
