// Opening the window, when this build has display support.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/input.h"
#include "platform/engine/presenter.h"

namespace render {
class SdlPresenter;
}

namespace app {

// False when the renderer was not built in.
bool displaySupportBuilt();
// True when a window could open here: SDL_VIDEODRIVER is set, or an X or Wayland display is.
bool displayAvailable();
// The window presenter; null with the reason in `error` when it cannot open. Frames are
// kept for screenshots only when `keepFrames`: otherwise they go straight to the window,
// a full-screen copy a frame less (and at start, the copy's set-up before the first).
std::unique_ptr<engine::Presenter> openWindow(int width, int height, const std::string& title, bool keepFrames,
                                              std::string& error);
// Sets the SDL hints the window sets, before any thread that reads hints starts (SDL's
// hint list has no lock). Nothing without the renderer built in.
void setWindowHints();
// The window openWindow opened, while it is open; null in headless runs.
render::SdlPresenter* openedWindow();

// The window's virtual gamepad, for scripts: plugged in on first use and read like a real
// pad. False without a window (the caller then feeds the input itself).
bool setScriptedPadButton(engine::PadButton b, bool down);
bool setScriptedPadStick(engine::Vec2 stick);

// Settings of the open window's renderer; without a window they do nothing.
void setWindowShadows(bool on);
void setWindowQuality(int level, int targetFrameRate);
void setWindowAmbient(engine::Color sky, engine::Color equator, engine::Color ground);
// The sun (the way its light travels, its colour) and the distance fog.
void setWindowSunAndFog(engine::Vec3 sunDirection, engine::Color sun, engine::Color fog, float fogStart, float fogEnd);

// A phone's extras, where the display is a browser page (elsewhere they do nothing):
// keep the screen on while a run is skied, and a short vibration.
void keepScreenOn(bool on);
void buzz(int milliseconds);

}  // namespace app
