// The browser's frame loop (engine::runFrames) as the other browser backends see it.
#pragma once

#include <cstdint>

namespace web {

// Runs one frame right away, outside the animation frames (which stop for a hidden page).
void runFrameNow();
// Holds the game to at most `perSecond` frames a second (0 or less: one per animation
// frame), in whole animation frames of a 60 Hz display.
void setFrameRate(int perSecond);
// Frames run so far.
uint64_t frameCount();
// Stops the animation frames while held (the page cannot draw) and starts them again
// when let go; runFrameNow() still runs one.
void holdFrames(bool held);

}  // namespace web
