// The browser's pads and comfort wishes: the Gamepad API read once a frame (all pads act
// as one, as on the desktop), and the system's prefers-reduced-motion.
#pragma once

#include "platform/engine/input.h"

namespace web {

// Presses and releases since the last call, and the left stick as it stands.
void pollGamepads(engine::Input& input);
// True when the page's system asks for reduced motion.
bool prefersReducedMotion();

}  // namespace web
