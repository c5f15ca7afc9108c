// The few widget-kit operations the game's own UI pieces need, in one place.
#pragma once

#include "platform/engine/object.h"

namespace slopes {

struct WidgetBridge {
    // Opacity of the object's widget, if it has one.
    static void setAlpha(engine::GameObject& object, float alpha);
    // Whether the object's widget swallows touches.
    static void setBlocking(engine::GameObject& object, bool blocking);
};

}  // namespace slopes
