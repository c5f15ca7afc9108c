// The desktop display: an SDL2 window with an OpenGL ES 3.0 context, its events turned into
// engine input, and the renderer drawing each frame into it. Works under Xvfb and with
// SDL_VIDEODRIVER=offscreen (EGL, nothing shown), which the tests and benchmarks use.
//
// Screen positions fed to Input and the overlay are in drawable pixels (high-DPI aware),
// origin bottom left. The mouse is finger 0; touches take the lowest free finger number.
// F11 toggles fullscreen; the Android back key arrives as Key::Back, Escape as Key::Escape
// (Input::backPressed() takes either).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/presenter.h"
#include "platform/render/renderer.h"

namespace render {

struct SdlPresenterOptions {
    int width = 720;
    int height = 1280;
    std::string title = "Slopes";
    bool vsync = true;
    bool resizable = true;
    bool fullscreen = false;
    // Keep every frame for screenshot(); off draws straight into the window, a little
    // faster, and screenshot() then fails.
    bool keepLastFrame = true;
};

class SdlPresenter : public engine::Presenter {
public:
    // nullptr (and a log message) when no display or no GL ES 3.0 context can be had.
    static std::unique_ptr<SdlPresenter> create(const SdlPresenterOptions& options);
    // The hints the window sets. SDL's hint list has no lock, so a caller that starts
    // threads which read hints (the sound device) sets them first; create() sets them too.
    static void setHints();
    ~SdlPresenter() override;

    // Call input.beginFrame() first; this adds the frame's events.
    bool pollEvents(engine::Input& input) override;
    void present(engine::World& world, const engine::DrawList2D& overlay) override;
    bool screenshot(const std::string& pngPath) override;
    engine::Vec2 size() const override;
    bool suspended() const override { return suspended_; }
    void setTitle(const char* title) override;

    Renderer& renderer() { return renderer_; }
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Waits until the GPU has finished the frames given so far (benchmarks).
    void finish();
    // Frames are not presented faster than this (0: as fast as they come).
    void setTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    int targetFrameRate() const { return targetFrameRate_; }

private:
    SdlPresenter() = default;
    struct Finger {
        long long touchId = 0;
        long long fingerId = 0;
        int engineId = -1;
    };
    int fingerSlot(long long touchId, long long fingerId, bool allocate);
    void releaseAll(engine::Input& input);
    engine::Vec2 toPixels(float windowX, float windowY) const;
    void refreshSize();

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    Renderer renderer_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    bool suspended_ = false;
    bool fullscreen_ = false;
    bool mouseDown_ = false;
    int targetFrameRate_ = 0;
    uint64_t lastPresentTicks_ = 0;
    Finger fingers_[10];
};

// The presenter the app uses by default: a resizable window (portrait 720x1280 unless told).
std::unique_ptr<engine::Presenter> createSdlPresenter(int width = 720, int height = 1280,
                                                      const std::string& title = "Slopes");

// A presenter for runs without a display: no window, nothing drawn, screenshots fail.
std::unique_ptr<engine::Presenter> createNullPresenter(int width = 720, int height = 1280);

// Writes an image as PNG; false (and logged) on failure.
bool writePng(const std::string& path, const engine::Image& image);

}  // namespace render
