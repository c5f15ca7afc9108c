// Buttons: a press is a finger down and up on the button. While held the button shrinks a
// little; a disabled button looks greyed and reports taps through onDisabledClick instead.
// Game code adds its own behaviour by adding to onClick, or by deriving and overriding
// click() (which by default runs onClick) to gate or extend every click.
#pragma once

#include <string_view>

#include "platform/ui/callbacks.h"
#include "platform/ui/pointer.h"

namespace ui {

class Label;
class Sprite;

class Button : public PointerHandler {
public:
    Callbacks<> onClick;
    Callbacks<> onPress;    // finger down on an interactable button
    Callbacks<> onRelease;  // finger up after onPress, inside or not
    Callbacks<> onDisabledClick;

    // Scale of the target while held, and how long the shrink takes (unscaled seconds).
    float pressScale = 0.92f;
    float pressSeconds = 0.06f;
    // Scale of the target while it has the keyboard or pad focus (a small lift).
    float focusScale = 1.06f;
    // What shrinks and greys: the button's own widget unless set.
    Widget* target = nullptr;

    void setInteractable(bool on);
    bool interactable() const { return interactable_; }
    bool isHeld() const { return held_ && over_; }

    // Shows `text` on the child "Label", or, when the atlas has a sprite of exactly that name
    // (such as "UI-Icon-Check"), that sprite on the child "Icon" with the label hidden.
    void setText(std::string_view text);
    Label* label() const;
    Sprite* icon() const;

    // A click: runs onClick. Override to gate or extend clicks.
    virtual void click();
    // Scripted press: the same callbacks as a finger's down and up.
    bool press() override;

    void pointerDown(const PointerEvent& e) override;
    void pointerMove(const PointerEvent& e, bool inside) override;
    void pointerUp(const PointerEvent& e, bool inside) override;
    void pointerCancel() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    Widget* targetWidget() const;
    bool interactable_ = true;
    bool held_ = false;
    bool over_ = false;
};

// Reports drags over its rect, in screen pixels (turning a preview, custom sliders).
class DragArea : public PointerHandler {
public:
    Callbacks<Vec2> onDrag;  // screen delta since the last move, pixels
    Callbacks<> onDragStart;
    Callbacks<> onDragEnd;

    bool wantsDrag() const override { return true; }
    void dragBegin(const PointerEvent& e) override;
    void dragMove(const PointerEvent& e) override;
    void dragEnd(const PointerEvent& e) override;
    bool dragging() const { return dragging_; }

private:
    bool dragging_ = false;
};

}  // namespace ui
