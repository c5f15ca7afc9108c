/*
 * Calls frames back to back until one returns false, then finishes.
 */
#include "platform/engine/frame_loop.h"

namespace engine {

bool runFrames(std::function<bool()> frame, std::function<void()> finished) {
    while (frame()) {
    }
    finished();
    return true;
}

}  // namespace engine
