#include "app/display.h"

#include <cstdlib>
#include <exception>

#if SLOPES_HAS_DISPLAY
#include "platform/render/sdl_presenter.h"
#endif

namespace app {

namespace {
render::SdlPresenter* g_window = nullptr;

#if SLOPES_HAS_DISPLAY
// Forgets the window when the driver lets go of it.
class TrackedWindow : public engine::Presenter {
public:
    explicit TrackedWindow(std::unique_ptr<render::SdlPresenter> window) : window_(std::move(window)) {
        g_window = window_.get();
    }
    ~TrackedWindow() override {
        if (g_window == window_.get()) g_window = nullptr;
    }
    bool pollEvents(engine::Input& input) override { return window_->pollEvents(input); }
    void present(engine::World& world, const engine::DrawList2D& overlay) override { window_->present(world, overlay); }
    bool screenshot(const std::string& pngPath) override { return window_->screenshot(pngPath); }
    engine::Vec2 size() const override { return window_->size(); }
    bool suspended() const override { return window_->suspended(); }

private:
    std::unique_ptr<render::SdlPresenter> window_;
};
#endif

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
        render::SdlPresenterOptions o;
        o.width = width;
        o.height = height;
        o.title = title;
        std::unique_ptr<render::SdlPresenter> window = render::SdlPresenter::create(o);
        if (!window) {
            error = "the window could not be opened";
            return nullptr;
        }
        return std::make_unique<TrackedWindow>(std::move(window));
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

render::SdlPresenter* openedWindow() { return g_window; }

#if SLOPES_HAS_DISPLAY
void setWindowShadows(bool on) {
    if (g_window) g_window->renderer().setShadows(on);
}
void setWindowQuality(int level, int targetFrameRate) {
    if (!g_window) return;
    g_window->renderer().setQualityLevel(level);
    g_window->setTargetFrameRate(targetFrameRate);
}
void setWindowAmbient(engine::Color sky, engine::Color equator, engine::Color ground) {
    if (g_window) g_window->renderer().setAmbient(sky, equator, ground);
}
void keepScreenOn(bool) {}
void buzz(int) {}
#else
void setWindowShadows(bool) {}
void setWindowQuality(int, int) {}
void setWindowAmbient(engine::Color, engine::Color, engine::Color) {}
void keepScreenOn(bool) {}
void buzz(int) {}
#endif

}  // namespace app
