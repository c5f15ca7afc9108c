// The display in the browser: the page's canvas instead of an SDL window (this file
// stands in for display.cpp in the web build).
#include "app/display.h"

#include "platform/render/renderer.h"
#include "platform/web/canvas_presenter.h"
#include "platform/web/page_frames.h"
#include "platform/web/web_gamepad.h"
#include "flow/play_options.h"
#include "platform/web/page_services.h"

namespace app {

bool displaySupportBuilt() { return true; }

bool displayAvailable() { return true; }

std::unique_ptr<engine::Presenter> openWindow(int, int, const std::string&, bool, std::string& error) {
    // Until the player picks, reduced motion follows the system's wish.
    slopes::PlayOptions::systemPrefersReducedMotion = [] { return web::prefersReducedMotion(); };
    // The page sizes the canvas; the requested size does not apply.
    auto presenter = web::createCanvasPresenter();
    if (!presenter) error = "no WebGL2 on this page";
    return presenter;
}

render::SdlPresenter* openedWindow() { return nullptr; }

// The page's pads come from the browser's Gamepad API; scripts feed the input directly.
bool setScriptedPadButton(engine::PadButton, bool) { return false; }
bool setScriptedPadStick(engine::Vec2) { return false; }

void setWindowShadows(bool on) {
    if (render::Renderer* r = web::canvasRenderer()) r->setShadows(on);
}

void setWindowQuality(int level, int targetFrameRate) {
    if (render::Renderer* r = web::canvasRenderer()) r->setQualityLevel(level);
    web::setFrameRate(targetFrameRate);
}

void setWindowAmbient(engine::Color sky, engine::Color equator, engine::Color ground) {
    if (render::Renderer* r = web::canvasRenderer()) r->setAmbient(sky, equator, ground);
}

void setWindowSunAndFog(engine::Vec3 sunDirection, engine::Color sun, engine::Color fog, float fogStart, float fogEnd) {
    render::Renderer* r = web::canvasRenderer();
    if (!r) return;
    r->settings().lightDirection = sunDirection;
    r->settings().lightColor = sun;
    r->settings().fogColor = fog;
    r->settings().fogStart = fogStart;
    r->settings().fogEnd = fogEnd;
}

void keepScreenOn(bool on) { web::keepScreenOn(on); }

void buzz(int milliseconds) { web::buzz(milliseconds); }

}  // namespace app
