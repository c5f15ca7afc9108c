// What the frame driver needs of a display: events in, the frame out. The headless
// driver runs without one; the SDL window and the browser canvas each provide one.
#pragma once

#include <string>

#include "platform/engine/draw2d.h"
#include "platform/engine/input.h"

namespace engine {

class World;

class Presenter {
public:
    virtual ~Presenter() = default;
    // Feeds this frame's touches, mouse and keys into input; false once the user closed the window.
    virtual bool pollEvents(Input& input) = 0;
    // Draws the scene through Camera::main(), then the overlay, and shows the frame.
    virtual void present(World& world, const DrawList2D& overlay) = 0;
    // Writes the last presented frame as PNG.
    virtual bool screenshot(const std::string& pngPath) = 0;
    // Window size in pixels.
    virtual Vec2 size() const = 0;
    // True while the window is minimised or has lost focus (the game suspends).
    virtual bool suspended() const { return false; }
    // The window's caption, where the desktop has one.
    virtual void setTitle(const char* /*title*/) {}
};

}  // namespace engine
