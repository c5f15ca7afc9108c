#include "app/display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#if SLOPES_TEST_HAS_SDL
#include <SDL.h>
#endif

#if SLOPES_TEST_HAS_SDL
// The GL driver keeps a little memory from its once-per-load setup; the leak checker is
// told that is not ours (it stays loaded: see below).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n";
}
#endif

namespace {

// The frame rate shows in the window's title (the driver sets it once a second): the
// window the game opens must pass the title on to the real window.
TEST(Display, TheOpenedWindowTakesTheTitleItIsGiven) {
#if SLOPES_TEST_HAS_SDL
    if (!app::displaySupportBuilt()) GTEST_SKIP() << "no display support built";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LP_NUM_THREADS", "0", 0);
    // Video stays up to the end, so the driver is not unloaded with the window (its setup
    // would then be a leak from nowhere).
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
    std::string error;
    auto window = app::openWindow(64, 96, "Slopes", false, error);
    if (!window) GTEST_SKIP() << "no window offscreen: " << error;
    window->setTitle("Slopes - 59 fps");
    SDL_Window* shown = SDL_GL_GetCurrentWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(shown), "Slopes - 59 fps");
#else
    GTEST_SKIP() << "no SDL in this build";
#endif
}

}  // namespace
