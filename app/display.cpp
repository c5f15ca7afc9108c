/*
 * Holds the one open SDL window and the gamepads read beside it, and lets the rest of the app
 * reach its renderer through free functions. openWindow wraps the presenter in a TrackedWindow,
 * which publishes raw pointers in g_window and g_pads while it lives and withdraws them when it
 * goes, so the functions test the pointer before they use it. Each pollEvents lets the pads take
 * their events first and leaves the rest to the presenter. Scripted presses go in at SDL's end, on
 * a virtual joystick, and reach the game's input at a later poll.
 */
#include "app/display.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <exception>

#if SLOPES_HAS_DISPLAY
#include <SDL.h>
#include <dlfcn.h>

#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/render/sdl_presenter.h"
#endif

namespace app {

namespace {
// Borrowed from the TrackedWindow that owns the presenter; stays null in a build without display
// support.
render::SdlPresenter* g_window = nullptr;

#if SLOPES_HAS_DISPLAY
using engine::PadButton;

// Gamepads through SDL's game controller API: pads come and go while the game runs, and
// SDL's own controller database (plus SDL_GAMECONTROLLERCONFIG and its _FILE hint) maps
// them. All pads act as one. Scripts drive a virtual pad through the same path.
class Gamepads {
public:
    // A failed start is only logged: ok_ stays false, poll() and the virtual pad return early, and
    // the game runs on without pads.
    Gamepads() {
        ok_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!ok_) engine::log::warning(std::string("gamepads: ") + SDL_GetError());
        // Pads already plugged in arrive as added events too.
    }
    // Handles are closed before the subsystem quits, and it quits only if it started, since SDL
    // counts starts against quits.
    ~Gamepads() {
        if (virtualJoystick_) SDL_JoystickClose(virtualJoystick_);
        if (virtualIndex_ >= 0) SDL_JoystickDetachVirtual(virtualIndex_);
        for (SDL_GameController* c : pads_) SDL_GameControllerClose(c);
        if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool ok() const { return ok_; }

    // Takes this frame's pad events off SDL's queue before the window reads the rest.
    void poll(engine::Input& input) {
        if (!ok_) return;
        SDL_PumpEvents();
        SDL_Event e;
        // The range covers joystick and controller events; keyboard, mouse and window events lie
        // below it and touch above, so they stay queued for the window. SDL_PeepEvents does not
        // pump by itself, hence the call before. An error returns -1 and ends the loop as an empty
        // queue does.
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_FINGERDOWN - 1) > 0) {
            switch (e.type) {
                case SDL_CONTROLLERDEVICEADDED:
                    // For an added pad `which` is a device index, which is what the open call
                    // takes; a pad that fails to open is skipped.
                    if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                        pads_.push_back(c);
                        const char* name = SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed";
                        engine::log::info(std::string("gamepad connected: ") + name);
                        engine::trace::event("gamepad", {{"connected", true}, {"name", std::string_view(name)}});
                    }
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    // For a removed pad `which` is the instance id, no longer a device index, so
                    // the open pads are searched for it.
                    for (size_t i = 0; i < pads_.size(); ++i)
                        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == e.cdevice.which) {
                            SDL_GameControllerClose(pads_[i]);
                            engine::trace::event("gamepad", {{"connected", false}});
                            pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(i));
                            // A pad pulled out mid-press lets go of everything.
                            for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
                                input.padButtonReleased(static_cast<PadButton>(b));
                            // The erase has shifted the later pads down, so the search must not go
                            // on with this index.
                            break;
                        }
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP:
                    // Buttons without a mapping, such as the guide button and the stick clicks,
                    // are ignored.
                    if (auto b = mapButton(e.cbutton.button)) {
                        if (e.type == SDL_CONTROLLERBUTTONDOWN)
                            input.padButtonPressed(*b);
                        else
                            input.padButtonReleased(*b);
                    }
                    break;
                default: break;
            }
        }
        // The stick as it stands now: the pad pushed furthest wins.
        engine::Vec2 stick(0);
        for (SDL_GameController* c : pads_) {
            // SDL's y grows downwards; negated, up is positive. Pads are compared by length, not
            // added: (0.3, 0) against (0, -0.8) gives the second, and a tie keeps the earlier pad.
            // With no pads the stick is set to zero.
            engine::Vec2 s(axis(c, SDL_CONTROLLER_AXIS_LEFTX), -axis(c, SDL_CONTROLLER_AXIS_LEFTY));
            if (glm::length(s) > glm::length(stick)) stick = s;
        }
        input.setPadStick(stick);
        input.setPadsConnected(static_cast<int>(pads_.size()));
    }

    bool setVirtualButton(PadButton b, bool down) {
        if (!virtualPad()) return false;
        return SDL_JoystickSetVirtualButton(virtualJoystick_, toSdl(b), down ? 1 : 0) == 0;
    }
    bool setVirtualStick(engine::Vec2 s) {
        if (!virtualPad()) return false;
        // Clamped before the cast, as 1.5 would become 49150 and not fit in Sint16; 0.5 becomes
        // 16383. The y is negated here because poll() negates it again, so a script's up stays up.
        auto raw = [](float v) { return static_cast<Sint16>(std::clamp(v, -1.0f, 1.0f) * 32767.0f); };
        return SDL_JoystickSetVirtualAxis(virtualJoystick_, SDL_CONTROLLER_AXIS_LEFTX, raw(s.x)) == 0 &&
               SDL_JoystickSetVirtualAxis(virtualJoystick_, SDL_CONTROLLER_AXIS_LEFTY, raw(-s.y)) == 0;
    }

private:
    static float axis(SDL_GameController* c, SDL_GameControllerAxis a) {
        // SDL's range is lopsided: 32767 gives exactly 1, but -32768 gives slightly less than -1,
        // which the max cuts off.
        return std::max(-1.0f, static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f);
    }
    // The one button table: toSdl() searches it backwards, so a new button is added only here.
    static std::optional<PadButton> mapButton(Uint8 b) {
        switch (b) {
            case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
            case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
            case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
            case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
            case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
            case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
            case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPadLeft;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPadRight;
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
            default: return std::nullopt;
        }
    }
    static int toSdl(PadButton b) {
        for (int i = 0; i < SDL_CONTROLLER_BUTTON_MAX; ++i)
            if (mapButton(static_cast<Uint8>(i)) == b) return i;
        return SDL_CONTROLLER_BUTTON_INVALID;
    }
    // The scripted pad, plugged in on first use; it arrives like any other pad.
    bool virtualPad() {
        if (!ok_) return false;
        if (virtualJoystick_) return true;
        // A script plays whether or not the window has the input focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // The counts match SDL's controller enums, so the setters can use those constants as raw
        // indices. The last 0 is the number of hats: the D-pad goes through as buttons.
        virtualIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                  SDL_CONTROLLER_BUTTON_MAX, 0);
        if (virtualIndex_ < 0) {
            engine::log::warning(std::string("virtual gamepad: ") + SDL_GetError());
            return false;
        }
        // This handle is for writing the state; poll() opens the same device again as a controller
        // for reading.
        virtualJoystick_ = SDL_JoystickOpen(virtualIndex_);
        return virtualJoystick_ != nullptr;
    }

    bool ok_ = false;
    std::vector<SDL_GameController*> pads_;
    int virtualIndex_ = -1;
    SDL_Joystick* virtualJoystick_ = nullptr;
};

Gamepads* g_pads = nullptr;

// Forgets the window when the driver lets go of it.
class TrackedWindow : public engine::Presenter {
public:
    explicit TrackedWindow(std::unique_ptr<render::SdlPresenter> window) : window_(std::move(window)) {
        g_window = window_.get();
        g_pads = &pads_;
    }
    ~TrackedWindow() override {
        // Compared first, so that a newer window's pointer is left alone. This body runs before
        // the members are destroyed, so neither global ever points at a dead object.
        if (g_window == window_.get()) g_window = nullptr;
        if (g_pads == &pads_) g_pads = nullptr;
    }
    bool pollEvents(engine::Input& input) override {
        pads_.poll(input);
        return window_->pollEvents(input);
    }
    void present(engine::World& world, const engine::DrawList2D& overlay) override { window_->present(world, overlay); }
    bool screenshot(const std::string& pngPath) override { return window_->screenshot(pngPath); }
    engine::Vec2 size() const override { return window_->size(); }
    bool suspended() const override { return window_->suspended(); }
    void setTitle(const char* title) override { window_->setTitle(title); }

private:
    std::unique_ptr<render::SdlPresenter> window_;
    // Declared after window_, so the pads start once the presenter exists and are closed before it
    // is destroyed.
    Gamepads pads_;
};
#endif

// A variable set to an empty string counts as unset.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}
}  // namespace

bool displaySupportBuilt() { return SLOPES_HAS_DISPLAY != 0; }

// Looks only at the environment, so openWindow can still fail after a true here.
bool displayAvailable() { return envSet("SDL_VIDEODRIVER") || envSet("DISPLAY") || envSet("WAYLAND_DISPLAY"); }

void setWindowHints() {
#if SLOPES_HAS_DISPLAY
    render::SdlPresenter::setHints();
#endif
}

std::unique_ptr<engine::Presenter> openWindow(int width, int height, const std::string& title, bool keepFrames,
                                              std::string& error) {
#if SLOPES_HAS_DISPLAY
    // The GL loader asks, for each GL function the game first calls, whether the desktop
    // GL library is loaded, and without it searches the disk for it every time (a few
    // hundred searches before the first frame). Loaded once, the answer is at hand.
    static void* const desktopGl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    (void)desktopGl;
    try {
        render::SdlPresenterOptions o;
        o.width = width;
        o.height = height;
        o.title = title;
        o.keepLastFrame = keepFrames;
        std::unique_ptr<render::SdlPresenter> window = render::SdlPresenter::create(o);
        // A null presenter and a thrown exception both end as null with a reason, so the caller
        // can fall back to a headless run.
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
    (void)keepFrames;
    error = "no display support built";
    return nullptr;
#endif
}

render::SdlPresenter* openedWindow() { return g_window; }

#if SLOPES_HAS_DISPLAY
bool setScriptedPadButton(engine::PadButton b, bool down) { return g_pads && g_pads->setVirtualButton(b, down); }
bool setScriptedPadStick(engine::Vec2 stick) { return g_pads && g_pads->setVirtualStick(stick); }
#else
bool setScriptedPadButton(engine::PadButton, bool) { return false; }
bool setScriptedPadStick(engine::Vec2) { return false; }
#endif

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
void setWindowSunAndFog(engine::Vec3 sunDirection, engine::Color sun, engine::Color fog, float fogStart, float fogEnd) {
    if (!g_window) return;
    // A reference into the renderer's own settings: a copy would lose these changes.
    render::RenderSettings& r = g_window->renderer().settings();
    r.lightDirection = sunDirection;
    r.lightColor = sun;
    r.fogColor = fog;
    r.fogStart = fogStart;
    r.fogEnd = fogEnd;
}
// Empty here too, so the boot code can hook them to the run's events in any build.
void keepScreenOn(bool) {}
void buzz(int) {}
#else
void setWindowShadows(bool) {}
void setWindowQuality(int, int) {}
void setWindowAmbient(engine::Color, engine::Color, engine::Color) {}
void setWindowSunAndFog(engine::Vec3, engine::Color, engine::Color, float, float) {}
void keepScreenOn(bool) {}
void buzz(int) {}
#endif

}  // namespace app
