// Who calls the app's frames. The desktop loops until a frame says stop. A browser page
// must get control back between frames, so there every frame is an animation-frame
// callback and runFrames returns before the first one.
#pragma once

#include <functional>

namespace engine {

// Runs `frame` once per displayed frame until it returns false, then `finished` once.
// Returns true when all of that is over by the time it returns (the desktop), false
// when the frames go on after it (the browser).
bool runFrames(std::function<bool()> frame, std::function<void()> finished);

}  // namespace engine
