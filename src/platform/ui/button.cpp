/*
 * Turns pointer input into press, release and click events, and eases the target widget's scale to
 * match. held_ says that a press began here and is still on, over_ that the pointer is inside, and
 * lateUpdate() picks the scale from both. Of the calls that end a held press, only pointerUp() can
 * make it a click. DragArea passes drags on as events.
 */
#include "platform/ui/button.h"

#include "platform/engine/world.h"
#include "platform/ui/focus.h"
#include "platform/ui/kit.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

namespace ui {

Widget* Button::targetWidget() const { return target ? target : widget(); }

void Button::setInteractable(bool on) {
    interactable_ = on;
    if (Widget* w = targetWidget()) w->grey = on ? 0.0f : 0.85f;
    if (!on) held_ = false;
}

Label* Button::label() const {
    engine::Transform* t = transform().find("Label");
    return t ? t->gameObject().getComponent<Label>() : nullptr;
}

Sprite* Button::icon() const {
    engine::Transform* t = transform().find("Icon");
    return t ? t->gameObject().getComponent<Sprite>() : nullptr;
}

void Button::setText(std::string_view text) {
    Kit::get().init();
    // Text that names an atlas sprite is shown as the icon if there is an Icon child, otherwise as
    // plain text.
    bool isIcon = !text.empty() && Kit::get().atlas().has(text);
    Label* l = label();
    Sprite* s = icon();
    if (isIcon && s) {
        s->setSprite(text);
        s->gameObject().setActive(true);
        if (l) l->gameObject().setActive(false);
        return;
    }
    if (s) s->gameObject().setActive(false);
    if (l) {
        l->setText(text);
        l->gameObject().setActive(true);
    }
}

void Button::click() { onClick.invoke(); }

bool Button::press() {
    if (!isActiveAndEnabled()) return false;
    if (!interactable_) {
        onDisabledClick.invoke();
        return false;
    }
    onPress.invoke();
    onRelease.invoke();
    click();
    return true;
}

void Button::pointerDown(const PointerEvent&) {
    held_ = true;
    over_ = true;
    if (interactable_) onPress.invoke();
}

void Button::pointerMove(const PointerEvent&, bool inside) { over_ = inside; }

void Button::pointerUp(const PointerEvent&, bool inside) {
    bool wasHeld = held_;
    // Cleared before any event is raised, so handlers find no press left over.
    held_ = over_ = false;
    if (!wasHeld) return;
    if (!interactable_) {
        if (inside) onDisabledClick.invoke();
        return;
    }
    onRelease.invoke();
    if (inside) click();
}

void Button::pointerCancel() {
    bool wasHeld = held_;
    held_ = over_ = false;
    if (wasHeld && interactable_) onRelease.invoke();
}

void Button::onDisable() {
    held_ = over_ = false;
    // Set at once rather than eased, so the button does not come back still shrunk or enlarged.
    if (Widget* w = targetWidget()) w->effectScale = 1;
    PointerHandler::onDisable();
}

void Button::lateUpdate() {
    Widget* w = targetWidget();
    if (!w) return;
    float goal = (held_ && over_ && interactable_) ? pressScale : Focus::get().showsOn(this) ? focusScale : 1.0f;
    // The speed that covers the gap from 1 to pressScale in pressSeconds: 0.9 and 0.1 s give 1 per
    // second, so a 0.02 s frame moves 0.02. With pressSeconds 0 the huge rate makes the change
    // practically immediate.
    float rate = pressSeconds > 0 ? std::fabs(1.0f - pressScale) / pressSeconds : 1e9f;
    float step = rate * world().time().unscaledDeltaTime;
    if (w->effectScale < goal)
        w->effectScale = std::min(goal, w->effectScale + step);
    else
        w->effectScale = std::max(goal, w->effectScale - step);
}

void DragArea::dragBegin(const PointerEvent&) {
    dragging_ = true;
    onDragStart.invoke();
}

void DragArea::dragMove(const PointerEvent& e) { onDrag.invoke(e.screenDelta); }

void DragArea::dragEnd(const PointerEvent&) {
    dragging_ = false;
    onDragEnd.invoke();
}

}  // namespace ui
