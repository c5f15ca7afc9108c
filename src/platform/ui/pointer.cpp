/*
 * Keeps a widget's handler_ slot in step with its handlers being enabled and disabled, and drops a
 * disabled or destroyed handler from pointer routing.
 */
#include "platform/ui/pointer.h"

#include "platform/ui/widget.h"

namespace ui {

void forgetPointerHandler(PointerHandler* h);  // ui_root.cpp

PointerHandler::~PointerHandler() {
    forgetPointerHandler(this);
}

Widget* PointerHandler::widget() const { return widgetOf(gameObject()); }

void PointerHandler::awake() {
    if (Widget* w = widget(); w && !w->handler_) w->handler_ = this;
}

void PointerHandler::onEnable() {
    if (Widget* w = widget()) w->handler_ = this;
}

void PointerHandler::onDisable() {
    // Another handler may hold the slot by now; leave that one in place.
    if (Widget* w = widget(); w && w->handler_ == this) w->handler_ = nullptr;
    forgetPointerHandler(this);
}

}  // namespace ui
