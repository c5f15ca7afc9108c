// The browser display: the page's canvas (#canvas) with a WebGL2 context, its touch,
// mouse and key events (html5.h) turned into engine input, and the renderer drawing
// each frame into it.
//
// Positions are in canvas pixels, origin bottom left, as on the desktop. The canvas is
// kept at its on-page size times the device pixel ratio (at most 2). The mouse is
// finger 0; touches take the lowest free finger number. Escape arrives as Key::Escape,
// the browser's back gesture (pageBack()) as Key::Back; F11 and F12 stay the browser's.
// A hidden page is suspended: everything held is let go, one frame runs at once so the
// game can save, and the preferences are stored.
#pragma once

#include <memory>

#include "platform/engine/presenter.h"

namespace render {
class Renderer;
}

namespace web {

// Null (and logged) when the page has no canvas or no WebGL2.
std::unique_ptr<engine::Presenter> createCanvasPresenter();

// The open canvas's renderer, for the game's graphics settings; null while none is open.
render::Renderer* canvasRenderer();

// The page's back gesture: a Back key press in the next frame.
void pageBack();

}  // namespace web
