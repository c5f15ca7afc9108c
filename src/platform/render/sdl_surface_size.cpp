#include "platform/render/surface_size.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <epoxy/egl.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <epoxy/glx.h>
#endif

namespace render {

// What SDL reports can run ahead of the surface: without a window manager a fullscreen
// switch gives the window the screen's size on paper while the window, and so its surface,
// keeps its own.
bool currentSurfaceSize(SDL_Window* window, int& w, int& h) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && epoxy_has_glx(info.info.x11.display) &&
        glXGetCurrentContext()) {
        unsigned int gw = 0, gh = 0;
        glXQueryDrawable(info.info.x11.display, glXGetCurrentDrawable(), GLX_WIDTH, &gw);
        glXQueryDrawable(info.info.x11.display, glXGetCurrentDrawable(), GLX_HEIGHT, &gh);
        if (gw > 0 && gh > 0) {
            w = static_cast<int>(gw);
            h = static_cast<int>(gh);
            return true;
        }
    }
#else
    (void)window;
#endif
    if (!epoxy_has_egl()) return false;
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    EGLint sw = 0, sh = 0;
    if (!eglQuerySurface(display, surface, EGL_WIDTH, &sw) || !eglQuerySurface(display, surface, EGL_HEIGHT, &sh)) return false;
    if (sw <= 0 || sh <= 0) return false;
    w = sw;
    h = sh;
    return true;
}

}  // namespace render
