#include "platform/render/sdl_presenter.h"
#include "platform/render/surface_size.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/mesh.h"

namespace render {

using engine::Key;
using engine::Vec2;

namespace {

// The header holds the window as void* and so names no SDL type; this gives the type back.
SDL_Window* win(void* w) { return static_cast<SDL_Window*>(w); }

// A key not listed yields nullopt, and pollEvents() drops its event. Both Enter keys share one
// engine key, as do both Shifts, so letting go of one of a pair reports a release even while the
// other is still down.
std::optional<Key> mapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        case SDLK_w: return Key::W;
        case SDLK_s: return Key::S;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_F11: return Key::F11;
        case SDLK_F12: return Key::F12;
        case SDLK_p: return Key::P;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        default: return std::nullopt;
    }
}

}  // namespace

// Expects four bytes per pixel with no padding between rows: 720x1280 needs 3,686,400 bytes. A
// shorter buffer is refused, since the encoder would read past its end. The casts come before the
// multiplication so that the product is not computed in int.
bool writePng(const std::string& path, const engine::Image& image) {
    if (path.empty() || image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        engine::log::error("screenshot: nothing to write to \"" + path + "\"");
        return false;
    }
    // Encoded in memory and written here: stb's own file writer ignores failed writes, so a
    // full disk would pass for a saved picture.
    std::vector<unsigned char> png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and the vector
    // reaches it through the context argument. Appending keeps it right however many pieces the
    // data comes in.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        engine::log::error("screenshot: cannot encode \"" + path + "\"");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        engine::log::error("screenshot: cannot write \"" + path + "\": " + std::strerror(errno));
        return false;
    }
    // fwrite may leave bytes in the stdio buffer, so a full disk can show up only at the flush.
    // The flush stands left of the && so that it runs even after a short write.
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    ok = std::fflush(file) == 0 && ok;
    // Taken before fclose, which may overwrite errno. An error from closing counts only when
    // nothing failed earlier, so the log names the first cause.
    int error = ok ? 0 : errno;
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // What was written stays: the path may be no file of ours to delete (a device).
    if (!ok) engine::log::error("screenshot: writing \"" + path + "\" failed: " + std::strerror(error));
    return ok;
}

void SdlPresenter::setHints() {
    // Touches arrive as touches; the mouse copies SDL makes of them are dropped below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // With the trap on, Android's back button comes as an ordinary SDLK_AC_BACK key event, which
    // mapKey() turns into Key::Back, instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

// Each early return undoes the steps before it: by hand until the presenter exists, through its
// destructor afterwards. SDL counts subsystem starts, so every successful start here needs exactly
// one SDL_QuitSubSystem.
std::unique_ptr<SdlPresenter> SdlPresenter::create(const SdlPresenterOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::log::error(std::string("display: no video (") + SDL_GetError() + ")");
        return nullptr;
    }
    setHints();
    // The attributes must be set before SDL_CreateWindow: the window's pixel format is chosen from
    // them, and the context takes its profile and version from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Depth for frames drawn straight into the window; nothing draws with a stencil.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // High DPI lets the drawable hold more pixels than the window has points, which is why the two
    // sizes are kept apart.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window) {
        engine::log::error(std::string("display: no window (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        engine::log::error(std::string("display: no OpenGL ES 3.0 context (") + SDL_GetError() + ")");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // A display that refuses vsync costs only a log line. The opposite case sets 0 outright rather
    // than relying on the default interval.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0)
        engine::log::info(std::string("display: no vsync (") + SDL_GetError() + ")");
    if (!options.vsync) SDL_GL_SetSwapInterval(0);

    // Plain new, because make_unique cannot reach the private constructor. Window and context are
    // stored before anything else can fail, so that the destructor finds them.
    std::unique_ptr<SdlPresenter> p(new SdlPresenter());
    p->window_ = window;
    p->context_ = context;
    p->fullscreen_ = options.fullscreen;
    p->renderer_.setKeepLastFrame(options.keepLastFrame);
    if (!p->renderer_.initialize()) {
        engine::log::error("display: the renderer cannot start");
        return nullptr;  // the destructor releases the window and context
    }
    // Fills in the sizes before the first pollEvents(): they start at 0, and toPixels() divides by
    // the window's.
    p->refreshSize();
    engine::log::info(std::string("display: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
                      std::to_string(p->drawableWidth_) + "x" + std::to_string(p->drawableHeight_));
    return p;
}

// The order matters: the renderer deletes its GL objects while the context is current, then the
// context goes, then the window it belongs to.
SdlPresenter::~SdlPresenter() {
    if (context_) {
        SDL_GL_MakeCurrent(win(window_), static_cast<SDL_GLContext>(context_));
        renderer_.shutdown();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(win(window_));
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Keeps the drawable size in pixels and the window size in the units of mouse events. Where the
// actual surface differs from SDL's figure, the surface wins.
void SdlPresenter::refreshSize() {
    SDL_GL_GetDrawableSize(win(window_), &drawableWidth_, &drawableHeight_);
    int realW = 0, realH = 0;
    if (context_ && currentSurfaceSize(win(window_), realW, realH) && (realW != drawableWidth_ || realH != drawableHeight_)) {
        // Lay out for the surface that is there; the window's points scale the same way.
        const float sx = static_cast<float>(realW) / static_cast<float>(std::max(drawableWidth_, 1));
        // Say SDL reports 1440x2560 for both sizes while the surface is 720x1280: both factors are
        // 0.5, the window size becomes 720x1280 as well, and toPixels() goes on scaling by 1.
        const float sy = static_cast<float>(realH) / static_cast<float>(std::max(drawableHeight_, 1));
        drawableWidth_ = realW;
        drawableHeight_ = realH;
        SDL_GetWindowSize(win(window_), &windowWidth_, &windowHeight_);
        windowWidth_ = static_cast<int>(static_cast<float>(windowWidth_) * sx + 0.5f);
        windowHeight_ = static_cast<int>(static_cast<float>(windowHeight_) * sy + 0.5f);
        // Never left at 0, because toPixels() divides by it. Taking the drawable's size makes the
        // scale 1.
        if (windowWidth_ <= 0) windowWidth_ = std::max(drawableWidth_, 1);
        if (windowHeight_ <= 0) windowHeight_ = std::max(drawableHeight_, 1);
        return;
    }
    SDL_GetWindowSize(win(window_), &windowWidth_, &windowHeight_);
    if (windowWidth_ <= 0) windowWidth_ = std::max(drawableWidth_, 1);
    if (windowHeight_ <= 0) windowHeight_ = std::max(drawableHeight_, 1);
}

Vec2 SdlPresenter::size() const {
    return Vec2(static_cast<float>(drawableWidth_), static_cast<float>(drawableHeight_));
}

// Scales window units to pixels and flips y, as SDL counts from the top and the engine from the
// bottom. With a 360x640 window on a 720x1280 drawable, (90, 160) becomes (180, 960).
Vec2 SdlPresenter::toPixels(float x, float y) const {
    float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    return Vec2(x * sx, (static_cast<float>(windowHeight_) - y) * sy);
}

// Returns an index into fingers_, or -1; the number the game sees is that entry's engineId, and
// the two can differ. With the mouse held, the first touch sits in slot 0 but is finger 1. A
// finger is known by device and finger id together, since two devices may use the same finger id.
int SdlPresenter::fingerSlot(long long touchId, long long fingerId, bool allocate) {
    for (int i = 0; i < 10; ++i)
        if (fingers_[i].engineId >= 0 && fingers_[i].touchId == touchId && fingers_[i].fingerId == fingerId) return i;
    if (!allocate) return -1;
    // The lowest finger number nobody holds; 0 is the mouse's while its button is down.
    for (int id = 0; id < 10; ++id) {
        bool taken = id == 0 && mouseDown_;
        for (const Finger& f : fingers_) taken = taken || f.engineId == id;
        if (taken) continue;
        for (int i = 0; i < 10; ++i)
            if (fingers_[i].engineId < 0) {
                fingers_[i] = Finger{touchId, fingerId, id};
                return i;
            }
    }
    return -1;  // more than ten fingers: ignored
}

// Also clears the state that later events are checked against: a motion or release arriving
// afterwards for a touch ended here finds no slot, or no held mouse button, and is dropped.
void SdlPresenter::releaseAll(engine::Input& input) {
    // Losing focus mid-touch must not leave a finger or key held forever.
    for (Finger& f : fingers_)
        if (f.engineId >= 0) {
            // No SDL event brings a position here, so the touch ends where Input last had it.
            for (const auto& t : input.touches())
                if (t.fingerId == f.engineId) input.touchUp(f.engineId, t.position);
            f.engineId = -1;
        }
    if (mouseDown_) {
        for (const auto& t : input.touches())
            if (t.fingerId == 0) input.touchUp(0, t.position);
        mouseDown_ = false;
    }
    // No list of held keys is kept on this side, so Input is asked about each one.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (input.key(static_cast<Key>(k))) input.keyReleased(static_cast<Key>(k));
}

// Returns false once the window should close, but still works through the rest of the queue first.
bool SdlPresenter::pollEvents(engine::Input& input) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: open = false; break;
            case SDL_APP_WILLENTERBACKGROUND:
                suspended_ = true;
                releaseAll(input);
                break;
            case SDL_APP_DIDENTERFOREGROUND: suspended_ = false; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: open = false; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        suspended_ = true;
                        releaseAll(input);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN: suspended_ = false; break;
                    // SDL sends SIZE_CHANGED for every change and RESIZED only for those from
                    // outside the program. Handling both merely reads the sizes twice, and
                    // positions later in the queue are scaled by the new size.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: refreshSize(); break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN: {
                // The system's auto-repeat is dropped, so a held key counts as one press.
                if (e.key.repeat) break;
                auto k = mapKey(e.key.keysym.sym);
                if (!k) break;
                if (*k == Key::F11) setFullscreen(!fullscreen_);
                input.keyPressed(*k);
                break;
            }
            case SDL_KEYUP:
                if (auto k = mapKey(e.key.keysym.sym)) input.keyReleased(*k);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                {
                    // A click made while a touch holds number 0 is ignored whole: mouseDown_ stays
                    // false, so its motion and release are dropped too. fingerSlot() guards the
                    // other direction.
                    bool zeroTaken = false;
                    for (const Finger& f : fingers_) zeroTaken = zeroTaken || f.engineId == 0;
                    if (zeroTaken) break;  // a real finger is 0 right now
                }
                mouseDown_ = true;
                input.touchDown(0, toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                // Hovering is no touch: motion counts only between the button's press and its
                // release.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                input.touchMove(0, toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                input.touchUp(0, toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only a finger going down may claim a slot. Motion or release of an unknown
                // finger gets -1 and is skipped.
                bool down = e.type == SDL_FINGERDOWN;
                int slot = fingerSlot(static_cast<long long>(e.tfinger.touchId),
                                      static_cast<long long>(e.tfinger.fingerId), down);
                if (slot < 0) break;
                // Touch coordinates are 0..1 over the window, y down.
                Vec2 p(e.tfinger.x * static_cast<float>(drawableWidth_),
                       (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight_));
                int id = fingers_[slot].engineId;
                if (down) input.touchDown(id, p);
                else if (e.type == SDL_FINGERMOTION) input.touchMove(id, p);
                else {
                    input.touchUp(id, p);
                    // Frees the number for the next touch, once the release has been reported
                    // under it.
                    fingers_[slot].engineId = -1;
                }
                break;
            }
            default: break;
        }
    }
    // Comes after the loop, so a resize in this batch already counts for the coming frame.
    input.setScreenSize(size());
    if (engine::Camera* cam = engine::Camera::main(); cam && drawableHeight_ > 0)
        cam->aspect = static_cast<float>(drawableWidth_) / static_cast<float>(drawableHeight_);
    return open;
}

// The context must be current before refreshSize(), which measures the current surface. Sizes are
// read again every frame because the surface can differ from what the events announced.
void SdlPresenter::present(engine::World& world, const engine::DrawList2D& overlay) {
    SDL_GL_MakeCurrent(win(window_), static_cast<SDL_GLContext>(context_));
    refreshSize();
    renderer_.render(world, overlay, drawableWidth_, drawableHeight_);
    SDL_GL_SwapWindow(win(window_));
    if (targetFrameRate_ > 0) {
        // Without vsync (or on a faster display) hold the frame to the rate asked for.
        const uint64_t frequency = SDL_GetPerformanceFrequency();
        // Ticks per frame. At a target of 60 and 1,000,000,000 ticks a second that is 16,666,666;
        // if 10,000,000 have passed since the last present, the wait is 6 ms, rounded down. The
        // first frame has no predecessor (0) and does not wait.
        const uint64_t frame = frequency / static_cast<uint64_t>(targetFrameRate_);
        uint64_t now = SDL_GetPerformanceCounter();
        if (lastPresentTicks_ != 0 && now - lastPresentTicks_ < frame) {
            const uint64_t waitMs = (frame - (now - lastPresentTicks_)) * 1000 / frequency;
            if (waitMs > 0) SDL_Delay(static_cast<uint32_t>(waitMs));
            // Read again after the sleep, so the next frame is timed from the real end of this
            // one, however long the sleep took.
            now = SDL_GetPerformanceCounter();
        }
        lastPresentTicks_ = now;
    }
}

bool SdlPresenter::screenshot(const std::string& pngPath) {
    engine::Image image;
    if (!renderer_.readPixels(image)) {
        engine::log::error(renderer_.keepsLastFrame() ? "screenshot: no frame has been drawn yet"
                                                      : "screenshot: frames are not kept (keepLastFrame is off)");
        return false;
    }
    return writePng(pngPath, image);
}

void SdlPresenter::setFullscreen(bool on) {
    // The flag follows only a switch SDL accepted, so the next F11 toggles from the real state.
    if (SDL_SetWindowFullscreen(win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    refreshSize();
}

void SdlPresenter::finish() { glFinish(); }

std::unique_ptr<engine::Presenter> createSdlPresenter(int width, int height, const std::string& title) {
    SdlPresenterOptions o;
    o.width = width;
    o.height = height;
    o.title = title;
    return SdlPresenter::create(o);
}

namespace {

// Still sets screen size and aspect, so layout behaves as it would in a window of that size, and
// never asks to close. The size is at least 1x1, which keeps the aspect's division sound.
class NullPresenter : public engine::Presenter {
public:
    NullPresenter(int w, int h) : size_(static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))) {}
    bool pollEvents(engine::Input& input) override {
        input.setScreenSize(size_);
        if (engine::Camera* cam = engine::Camera::main()) cam->aspect = size_.x / size_.y;
        return true;
    }
    void present(engine::World&, const engine::DrawList2D&) override {}
    bool screenshot(const std::string& path) override {
        engine::log::warning("screenshot: no display to read \"" + path + "\" from");
        return false;
    }
    Vec2 size() const override { return size_; }

private:
    Vec2 size_;
};

}  // namespace

std::unique_ptr<engine::Presenter> createNullPresenter(int width, int height) {
    return std::make_unique<NullPresenter>(width, height);
}

void SdlPresenter::setTitle(const char* title) {
    if (window_) SDL_SetWindowTitle(win(window_), title);
}

}  // namespace render
