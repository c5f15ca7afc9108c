#include "app/display.h"

#include <cstdlib>
#include <exception>

#if defined(__EMSCRIPTEN__)
#include "platform/web/canvas_presenter.h"
#elif SLOPES_HAS_DISPLAY
#include "platform/render/sdl_presenter.h"
#endif

namespace app {

namespace {
[[maybe_unused]] bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

bool displaySupportBuilt() { return SLOPES_HAS_DISPLAY != 0; }

bool displayAvailable() {
#if defined(__EMSCRIPTEN__)
    return true;  // the page's canvas
#else
    return envSet("SDL_VIDEODRIVER") || envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
#endif
}

std::unique_ptr<engine::Presenter> openWindow(int width, int height, const std::string& title, std::string& error) {
#if defined(__EMSCRIPTEN__)
    (void)width;
    (void)height;
    (void)title;
    auto presenter = web::createCanvasPresenter();
    if (!presenter) error = "no WebGL2 on this page";
    return presenter;
#elif SLOPES_HAS_DISPLAY
    try {
        auto presenter = render::createSdlPresenter(width, height, title);
        if (!presenter) error = "the window could not be opened";
        return presenter;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
#else
    (void)width;
    (void)height;
    (void)title;
    error = "no display support built";
    return nullptr;
#endif
}

}  // namespace app
