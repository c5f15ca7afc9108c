// The frame driver: sets the engine up from the options, boots the game and runs frames
// until a stop condition, then shuts down in order (quitting notification, trace, summary).
//
// Headless: a fixed step (--dt), as fast as the machine goes. Windowed: the real clock,
// clamped to 0.1 s a frame (or the fixed step when --dt is given, for reproducible
// screenshots), presented through the window. In the browser the page calls each frame
// (engine::runFrames), so runApp returns before the first one and the game goes on.
#pragma once

#include "app/options.h"

namespace app {

// Returns the process exit code: 0 normal end, 2 bad script or unusable flag, 1 internal error.
int runApp(const Options& options);

}  // namespace app
