// Touch handling of widgets. The UIRoot routes the first finger only: it goes down on the
// topmost widget with a handler (or a touch blocker) and stays with it until it lifts. A press
// is a down and an up over the same handler. When a handler that wants drags (a scroll list,
// a drag area) sits above the pressed one, moving further than UIRoot::dragThreshold turns the
// gesture into a drag: the pressed handler is cancelled and the drag handler takes over.
#pragma once

#include "platform/engine/object.h"
#include "platform/ui/geometry.h"

namespace ui {

class Widget;

struct PointerEvent {
    Vec2 screenPosition{0};   // pixels, origin bottom left
    Vec2 screenDelta{0};      // pixels since the previous event of this gesture
    Vec2 position{0};         // root space, design units
    Vec2 delta{0};            // design units since the previous event
    Vec2 pressPosition{0};    // root space, where the finger went down
};

class PointerHandler : public engine::Component {
public:
    ~PointerHandler() override;

    virtual void pointerDown(const PointerEvent& /*e*/) {}
    // `inside`: the finger is over this handler (nothing else on top).
    virtual void pointerMove(const PointerEvent& /*e*/, bool /*inside*/) {}
    virtual void pointerUp(const PointerEvent& /*e*/, bool /*inside*/) {}
    // The gesture was taken over by a drag, or the handler was disabled while held.
    virtual void pointerCancel() {}

    virtual bool wantsDrag() const { return false; }
    virtual void dragBegin(const PointerEvent& /*e*/) {}
    virtual void dragMove(const PointerEvent& /*e*/) {}
    virtual void dragEnd(const PointerEvent& /*e*/) {}

    // A click without a finger (scripts, tests); true when it did something.
    virtual bool press() { return false; }

    Widget* widget() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace ui
