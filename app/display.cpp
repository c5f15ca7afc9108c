#include "app/display.h"

#include <cstdlib>
#include <exception>

#if SLOPES_HAS_DISPLAY
#include "platform/render/sdl_presenter.h"
#endif

namespace app {

namespace {
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

bool displaySupportBuilt() { return SLOPES_HAS_DISPLAY != 0; }

bool displayAvailable() { return envSet("SDL_VIDEODRIVER") || envSet("DISPLAY") || envSet("WAYLAND_DISPLAY"); }

std::unique_ptr<engine::Presenter> openWindow(int width, int height, const std::string& title, std::string& error) {
#if SLOPES_HAS_DISPLAY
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
