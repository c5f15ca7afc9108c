#include "platform/web/canvas_presenter.h"
#include "platform/web/web_gamepad.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/mesh.h"
#include "platform/engine/preferences.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/render/renderer.h"
#include "platform/web/browser_storage.h"
#include "platform/web/page_frames.h"

namespace web {

using engine::Key;
using engine::Vec2;

namespace {

constexpr const char* kCanvas = "#canvas";
// Caps the pixels to be drawn: at a device ratio of 3, a canvas 400 CSS pixels wide gets 800
// pixels, not 1200.
constexpr double kMaxPixelRatio = 2.0;
// Bounds the engine finger ids to 0..9 as well as the slots, so pollEvents can index its arrays by
// finger id.
constexpr int kMaxFingers = 10;

// F11 and F12 stay the browser's (its own full screen, its tools).
std::optional<Key> mapKey(const char* code) {
    struct Entry {
        const char* code;
        Key key;
    };
    static const Entry kKeys[] = {
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},     {"ArrowDown", Key::Down},
        {"KeyA", Key::A},         {"KeyD", Key::D},           {"KeyW", Key::W},         {"KeyS", Key::S},
        {"Space", Key::Space},    {"Enter", Key::Enter},      {"NumpadEnter", Key::Enter}, {"Escape", Key::Escape},
        {"KeyP", Key::P},         {"Tab", Key::Tab},          {"ShiftLeft", Key::Shift}, {"ShiftRight", Key::Shift},
    };
    for (const Entry& e : kKeys)
        if (std::strcmp(code, e.code) == 0) return e.key;
    return std::nullopt;
}

// What arrived from the page since the last frame, applied in order at the next poll.
struct PageEvent {
    enum class Kind : uint8_t { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, ReleaseAll } kind;
    int finger = 0;  // engine finger id
    Vec2 position{0};
    // Count stands for no key; touch events leave it so.
    Key key = Key::Count;
};

class CanvasPresenter;
CanvasPresenter* active = nullptr;  // the one canvas; the page's back gesture goes to it

class CanvasPresenter : public engine::Presenter {
public:
    ~CanvasPresenter() override {
        if (active == this) active = nullptr;
        // Comes before the members go away, since a later callback would use a dead `this`.
        removeCallbacks();
        if (context_ > 0) {
            // The renderer shuts down with its own context current, and before that context is
            // destroyed.
            emscripten_webgl_make_context_current(context_);
            renderer_.shutdown();
            emscripten_webgl_destroy_context(context_);
        }
    }

    // On failure the caller just destroys the presenter: the destructor frees a context that was
    // already created, and `active` has not been set yet.
    bool open() {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.majorVersion = 2;
        attributes.minorVersion = 0;
        attributes.alpha = EM_FALSE;  // an opaque canvas is much cheaper to composite
        attributes.depth = EM_TRUE;
        attributes.stencil = EM_FALSE;
        attributes.antialias = EM_FALSE;
        attributes.premultipliedAlpha = EM_FALSE;
        // The browser may discard the picture once it has been shown, so each present() has to
        // draw a whole frame and cannot build on the previous one.
        attributes.preserveDrawingBuffer = EM_FALSE;
        attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
        context_ = emscripten_webgl_create_context(kCanvas, &attributes);
        if (context_ <= 0) {
            engine::log::error("display: this page has no WebGL2");
            return false;
        }
        emscripten_webgl_make_context_current(context_);
        // Gives the canvas its real size before the renderer starts; until then width_ and height_
        // are 0.
        refreshSize();
        // The page shows what was drawn; screenshots come from the browser, not from a kept copy.
        renderer_.setKeepLastFrame(false);
        if (!renderer_.initialize()) {
            engine::log::error("display: the renderer cannot start");
            return false;
        }
        events_.reserve(256);
        // Registered last, so no event is queued for a presenter whose renderer failed to start.
        addCallbacks();
        active = this;
        engine::log::info("display: WebGL2, " + std::to_string(width_) + "x" + std::to_string(height_));
        return true;
    }

    bool pollEvents(engine::Input& input) override {
        refreshSize();
        pollGamepads(input);
        // A finger that went down since the last frame is seen down for at least one
        // frame, and one that went up is seen up: its next events wait for the next poll,
        // so a quick tap, or two, still taps.
        bool began[kMaxFingers] = {};
        bool ended[kMaxFingers] = {};
        size_t done = 0;
        for (; done < events_.size(); ++done) {
            const PageEvent& e = events_[done];
            if (e.kind == PageEvent::Kind::TouchDown && (began[e.finger] || ended[e.finger])) break;
            if ((e.kind == PageEvent::Kind::TouchMove || e.kind == PageEvent::Kind::TouchUp) && began[e.finger]) break;
            switch (e.kind) {
                case PageEvent::Kind::TouchDown:
                    input.touchDown(e.finger, e.position);
                    began[e.finger] = true;
                    break;
                case PageEvent::Kind::TouchMove: input.touchMove(e.finger, e.position); break;
                case PageEvent::Kind::TouchUp:
                    input.touchUp(e.finger, e.position);
                    ended[e.finger] = true;
                    break;
                case PageEvent::Kind::KeyDown: input.keyPressed(e.key); break;
                case PageEvent::Kind::KeyUp: input.keyReleased(e.key); break;
                case PageEvent::Kind::ReleaseAll: releaseAll(input); break;
            }
        }
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(done));
        input.setScreenSize(size());
        if (engine::Camera* cam = engine::Camera::main(); cam && height_ > 0)
            cam->aspect = static_cast<float>(width_) / static_cast<float>(height_);
        return true;  // a page is never closed from inside
    }

    void present(engine::World& world, const engine::DrawList2D& overlay) override {
        if (contextLost_) return;  // nothing can be drawn until the browser gives the context back
        emscripten_webgl_make_context_current(context_);
        renderer_.render(world, overlay, width_, height_);
    }

    bool screenshot(const std::string& pngPath) override {
        engine::log::error("screenshot: frames are not kept in the browser; take \"" + pngPath + "\" from the page");
        return false;
    }

    Vec2 size() const override { return Vec2(static_cast<float>(width_), static_cast<float>(height_)); }
    bool suspended() const override { return hidden_ || contextLost_; }

    render::Renderer& renderer() { return renderer_; }

    // mapKey has no entry for Back; it enters here, through pageBack(). The release is queued
    // along with the press, so the key is not left held.
    void back() {
        push({PageEvent::Kind::KeyDown, 0, Vec2(0), Key::Back});
        push({PageEvent::Kind::KeyUp, 0, Vec2(0), Key::Back});
    }

private:
    void push(const PageEvent& e) {
        // A page that stopped calling frames while events pour in drops the oldest moves, never a down or up.
        if (events_.size() >= 1024) {
            // Moves carry absolute positions, so losing an old one costs some detail of the path
            // but does not shift the later ones.
            auto move = std::find_if(events_.begin(), events_.end(),
                                     [](const PageEvent& p) { return p.kind == PageEvent::Kind::TouchMove; });
            if (move == events_.end()) return;
            events_.erase(move);
        }
        events_.push_back(e);
    }

    void refreshSize() {
        double cssWidth = 0, cssHeight = 0;
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        // At least 1, because toPixels divides by these and a canvas that is not laid out can
        // measure 0.
        cssWidth_ = std::max(cssWidth, 1.0);
        cssHeight_ = std::max(cssHeight, 1.0);
        double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
        int w = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
        int h = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
        // Setting a canvas's size clears it and reallocates its buffer, even when the size is the
        // same, so this happens on a real change only.
        if (w != width_ || h != height_) {
            emscripten_set_canvas_element_size(kCanvas, w, h);
            width_ = w;
            height_ = h;
        }
    }

    // Page coordinates (CSS pixels from the canvas's top left) to canvas pixels, y up.
    Vec2 toPixels(double x, double y) const {
        // With a canvas of 400 x 800 CSS pixels and 800 x 1600 canvas pixels, the page point (100,
        // 200) becomes (200, 1200): x doubles, and y is measured from the bottom before it
        // doubles.
        return Vec2(static_cast<float>(x * width_ / cssWidth_), static_cast<float>((cssHeight_ - y) * height_ / cssHeight_));
    }

    // Browser touch identifiers can be any number, so each is mapped to a small engine id for as
    // long as the touch lasts. Only a touch start may allocate; a move or end of an unknown touch
    // gets -1 and is dropped by the caller. An id can be given out again while the earlier touch's
    // events are still queued; pollEvents keeps the two touches apart.
    int fingerFor(long touchId, bool allocate) {
        for (int i = 0; i < kMaxFingers; ++i)
            if (fingers_[i].engineId >= 0 && fingers_[i].touchId == touchId) return fingers_[i].engineId;
        if (!allocate) return -1;
        // The lowest finger number nobody holds; 0 is the mouse's while its button is down.
        for (int id = 0; id < kMaxFingers; ++id) {
            bool taken = id == 0 && mouseDown_;
            for (const Finger& f : fingers_) taken = taken || f.engineId == id;
            if (taken) continue;
            // The slot's index need not equal the id. A free slot exists here: the ids in use are
            // distinct, and with one of the ten unused at most nine slots are occupied.
            for (Finger& f : fingers_)
                if (f.engineId < 0) {
                    f = Finger{touchId, id};
                    return id;
                }
        }
        return -1;  // more than ten fingers: ignored
    }

    void releaseFinger(long touchId) {
        for (Finger& f : fingers_)
            if (f.engineId >= 0 && f.touchId == touchId) f.engineId = -1;
    }

    void releaseAll(engine::Input& input) {
        for (size_t i = 0; i < input.touches().size(); ++i) {
            // A copy, so the values passed on do not depend on the touch list while touchUp works
            // on it.
            const engine::Touch t = input.touches()[i];
            // Touches that are already over are not ended a second time.
            if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled)
                input.touchUp(t.fingerId, t.position);
        }
        for (int k = 0; k < static_cast<int>(Key::Count); ++k)
            if (input.key(static_cast<Key>(k))) input.keyReleased(static_cast<Key>(k));
    }

    // Lets go of every finger, the mouse and every key (the page lost focus or went away).
    void letGo() {
        for (Finger& f : fingers_) f.engineId = -1;
        mouseDown_ = false;
        push({PageEvent::Kind::ReleaseAll});
    }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* self = static_cast<CanvasPresenter*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The list also holds fingers that are merely resting on the screen; without this
            // check they would be reported again whenever another finger moves.
            if (!t.isChanged) continue;
            Vec2 p = self->toPixels(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                int id = self->fingerFor(t.identifier, true);
                // A finger beyond the limit gets no id here, so its later moves and its end are
                // ignored too.
                if (id >= 0) self->push({PageEvent::Kind::TouchDown, id, p});
            } else {
                int id = self->fingerFor(t.identifier, false);
                if (id < 0) continue;
                if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                    self->push({PageEvent::Kind::TouchMove, id, p});
                } else {
                    // Also reached for a cancelled touch, which ends like a lifted finger at its
                    // last reported position.
                    self->push({PageEvent::Kind::TouchUp, id, p});
                    self->releaseFinger(t.identifier);
                }
            }
        }
        return EM_TRUE;  // no scrolling, zooming or mouse copies of touches
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* self = static_cast<CanvasPresenter*>(user);
        // Other buttons are left to the browser. Moves pass whatever the button field says, as it
        // has no meaning for them.
        if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
        Vec2 p = self->toPixels(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
        switch (type) {
            case EMSCRIPTEN_EVENT_MOUSEDOWN: {
                bool zeroTaken = false;
                // The mouse plays finger 0 and holds no slot, so both sides check: here a real
                // finger 0 blocks the mouse, and in fingerFor a held mouse button blocks id 0.
                for (const Finger& f : self->fingers_) zeroTaken = zeroTaken || f.engineId == 0;
                if (zeroTaken || self->mouseDown_) break;  // a real finger is 0 right now
                self->mouseDown_ = true;
                self->push({PageEvent::Kind::TouchDown, 0, p});
                break;
            }
            case EMSCRIPTEN_EVENT_MOUSEMOVE:
                // Hovering is not reported: the engine sees the mouse only as a finger that is
                // down.
                if (self->mouseDown_) self->push({PageEvent::Kind::TouchMove, 0, p});
                break;
            default:  // up, or the pointer left the canvas while held
                if (!self->mouseDown_) break;
                self->mouseDown_ = false;
                self->push({PageEvent::Kind::TouchUp, 0, p});
                break;
        }
        return EM_TRUE;
    }

    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
        auto* self = static_cast<CanvasPresenter*>(user);
        std::optional<Key> key = mapKey(e->code);
        if (!key) return EM_FALSE;  // the browser's own keys keep working
        if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
            // Auto-repeat is not passed on, but the event still counts as handled, so a held arrow
            // key or Space does not scroll the page.
            if (!e->repeat) self->push({PageEvent::Kind::KeyDown, 0, Vec2(0), *key});
        } else {
            self->push({PageEvent::Kind::KeyUp, 0, Vec2(0), *key});
        }
        return EM_TRUE;
    }

    static EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* user) {
        static_cast<CanvasPresenter*>(user)->letGo();
        return EM_FALSE;
    }

    // No more animation frames come to a hidden page, and it may be closed next: one frame
    // runs now, so the game sees the suspension and saves, and the preferences are stored
    // as the desktop does at exit.
    void suspendNow() {
        letGo();
        runFrameNow();
        engine::Preferences::get().save();
        commitStorage();
    }

    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        auto* self = static_cast<CanvasPresenter*>(user);
        bool hidden = e->hidden != 0;
        if (hidden == self->hidden_) return EM_FALSE;
        bool wasSuspended = self->suspended();
        self->hidden_ = hidden;
        if (hidden && !wasSuspended) self->suspendNow();
        return EM_FALSE;
    }

    // The browser took the GL context away (a GPU reset, too many contexts, a phone
    // reclaiming memory). Saying so (true: preventDefault) is what lets it be restored.
    // The game is suspended as for a hidden page and the frames wait.
    static EM_BOOL onContextLost(int, const void*, void* user) {
        auto* self = static_cast<CanvasPresenter*>(user);
        if (self->contextLost_) return EM_TRUE;
        engine::log::warning("display: the browser took the WebGL context away; waiting for it to come back");
        engine::trace::event("contextLost");
        bool wasSuspended = self->suspended();
        self->contextLost_ = true;
        self->renderer_.contextLost();
        if (!wasSuspended) self->suspendNow();
        holdFrames(true);
        return EM_TRUE;
    }

    // The context is back, empty: the renderer builds its programs and buffers again and
    // uploads the meshes, textures and the atlas from what the game holds.
    static EM_BOOL onContextRestored(int, const void*, void* user) {
        auto* self = static_cast<CanvasPresenter*>(user);
        if (!self->contextLost_) return EM_TRUE;
        emscripten_webgl_make_context_current(self->context_);
        if (!self->renderer_.initialize()) {
            engine::log::error("display: the WebGL context came back, but the renderer cannot start on it");
            return EM_TRUE;
        }
        self->contextLost_ = false;
        engine::log::info("display: the WebGL context is back; drawing again");
        engine::trace::event("contextRestored");
        holdFrames(false);
        return EM_TRUE;
    }

    void addCallbacks() {
        emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &onTouch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &onTouch);
        emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &onTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &onTouch);
        emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &onMouse);
        emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, &onMouse);
        emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, &onMouse);
        emscripten_set_mouseleave_callback(kCanvas, this, EM_TRUE, &onMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &onKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &onKey);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &onBlur);
        emscripten_set_visibilitychange_callback(this, EM_TRUE, &onVisibility);
        emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, &onContextLost);
        emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, &onContextRestored);
    }

    void removeCallbacks() {
        // Removes all listeners registered through Emscripten's HTML5 API, not just this object's;
        // other code that uses that API would lose its own as well.
        emscripten_html5_remove_all_event_listeners();
    }

    // An engineId of -1 marks a free slot; its touchId is then stale, which is why lookups test
    // engineId first.
    struct Finger {
        long touchId = 0;
        int engineId = -1;
    };

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    render::Renderer renderer_;
    std::vector<PageEvent> events_;
    Finger fingers_[kMaxFingers];
    int width_ = 0, height_ = 0;
    double cssWidth_ = 1, cssHeight_ = 1;
    bool hidden_ = false;
    bool contextLost_ = false;
    bool mouseDown_ = false;
};

}  // namespace

// Null when WebGL2 or the renderer is not available; the half-opened presenter is destroyed on
// return.
std::unique_ptr<engine::Presenter> createCanvasPresenter() {
    auto presenter = std::make_unique<CanvasPresenter>();
    if (!presenter->open()) return nullptr;
    return presenter;
}

// The renderer belongs to the presenter: the pointer is null before a successful open() and must
// not be kept beyond the presenter's life.
render::Renderer* canvasRenderer() { return active ? &active->renderer() : nullptr; }

void pageBack() {
    // A back gesture that comes while no canvas is open is ignored.
    if (active) active->back();
}

}  // namespace web
