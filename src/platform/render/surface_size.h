// The size of the surface GL really draws into, kept apart from the engine's headers: the
// window system's own headers it needs define words (None, Bool) the engine uses.
#pragma once

struct SDL_Window;

namespace render {

// The current context's draw surface, when the context can say (GLX on X11; EGL:
// offscreen, Wayland, X11 through EGL); false otherwise.
bool currentSurfaceSize(SDL_Window* window, int& width, int& height);

}  // namespace render
