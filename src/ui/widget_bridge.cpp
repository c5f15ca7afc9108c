#include "ui/widget_bridge.h"

namespace slopes {

// Until the widget kit's widgets exist these only keep the game logic going.
void WidgetBridge::setAlpha(engine::GameObject&, float) {}
void WidgetBridge::setBlocking(engine::GameObject&, bool) {}

}  // namespace slopes
