// The browser's frame loop (engine::runFrames) as the other browser backends see it.
#pragma once

#include <cstdint>

namespace web {

// Runs one frame right away, outside the animation frames (which stop for a hidden page).
void runFrameNow();
// Frames run so far.
uint64_t frameCount();

}  // namespace web
