/*
 * Passes opacity and touch blocking on to an object's widget, and does nothing when the object has
 * none.
 */
#include "ui/widget_bridge.h"

#include "platform/ui/widget.h"

namespace slopes {

void WidgetBridge::setAlpha(engine::GameObject& object, float alpha) {
    if (::ui::Widget* w = ::ui::widgetOf(object)) w->alpha = alpha;
}

void WidgetBridge::setBlocking(engine::GameObject& object, bool blocking) {
    if (::ui::Widget* w = ::ui::widgetOf(object)) w->blocksTouches = blocking;
}

}  // namespace slopes
