// Opening the window, when this build has display support.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/presenter.h"

namespace app {

// False when the renderer was not built in.
bool displaySupportBuilt();
// True when a window could open here: SDL_VIDEODRIVER is set, or an X or Wayland display is.
bool displayAvailable();
// The window presenter; null with the reason in `error` when it cannot open.
std::unique_ptr<engine::Presenter> openWindow(int width, int height, const std::string& title, std::string& error);

}  // namespace app
