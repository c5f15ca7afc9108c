/*
 * Lays out, draws and hit-tests the UI trees and turns touches into calls on pointer handlers. One
 * recursive walk serves drawing and hit testing alike: it places every widget it reaches, records
 * the ones that take touches, and draws only when given a list. Roots register themselves in a
 * shared list, which sorting for drawing or touches reorders in place. A single shared gesture
 * carries the first finger from begin through move to end, and handlers that disappear meanwhile
 * have to be removed from it with forgetPointerHandler. Presses by name need no finger but go
 * through similar visibility and covering checks.
 */
#include "platform/ui/ui_root.h"

#include "platform/engine/log.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/engine/automation.h"
#include "platform/engine/world.h"
#include "platform/ui/draw_context.h"
#include "platform/ui/focus.h"
#include "platform/ui/grid.h"
#include "platform/ui/kit.h"

namespace ui {

namespace {

// Never destroyed: roots left in the world at exit unregister in their destructors, which
// run after ordinary statics made later than the world are gone.
std::vector<UIRoot*>& registry() {
    static auto* roots = new std::vector<UIRoot*>();
    return *roots;
}

// The one gesture in progress (first finger only).
struct Gesture {
    bool tracking = false;
    int finger = -1;
    UIRoot* root = nullptr;
    // press receives taps, and drag takes over once the movement passes the threshold; they can be
    // the same handler. Both are borrowed pointers, cleared by forgetPointerHandler when their
    // owner goes away.
    PointerHandler* press = nullptr;
    PointerHandler* drag = nullptr;
    bool dragging = false;
    bool overUI = false;
    Vec2 startRoot{0};
    Vec2 lastRoot{0};
    Vec2 lastScreen{0};
    std::array<int, 10> ignored{};  // other fingers down meanwhile, ignored until they lift
    int ignoredCount = 0;
};

Gesture& gesture() {
    static Gesture g;
    return g;
}

bool isIgnored(const Gesture& g, int finger) {
    for (int i = 0; i < g.ignoredCount; ++i)
        if (g.ignored[static_cast<size_t>(i)] == finger) return true;
    return false;
}

void unignore(Gesture& g, int finger) {
    for (int i = 0; i < g.ignoredCount; ++i)
        if (g.ignored[static_cast<size_t>(i)] == finger) {
            // Order carries no meaning, so the last entry fills the gap: removing 3 from {3, 5, 7}
            // leaves {7, 5}.
            g.ignored[static_cast<size_t>(i)] = g.ignored[static_cast<size_t>(g.ignoredCount - 1)];
            --g.ignoredCount;
            return;
        }
}

// Roots by ascending sortOrder, sorted in place (insertion sort: few roots, no allocation).
std::vector<UIRoot*>& sortedRoots() {
    std::vector<UIRoot*>& roots = registry();
    for (size_t i = 1; i < roots.size(); ++i) {
        UIRoot* r = roots[i];
        size_t j = i;
        while (j > 0 && roots[j - 1]->sortOrder > r->sortOrder) {
            roots[j] = roots[j - 1];
            --j;
        }
        roots[j] = r;
    }
    return roots;
}

// Walks up from the touched widget, itself included, to the nearest handler that wants drags, so a
// button inside a scroll list can be tapped or used to scroll. The root's own object is the last
// one looked at.
PointerHandler* dragHandlerAbove(Widget* hit) {
    for (engine::Transform* t = &hit->transform(); t; t = t->parent()) {
        Widget* w = widgetOf(t->gameObject());
        if (w && w->pointerHandler() && w->pointerHandler()->wantsDrag()) return w->pointerHandler();
        if (t->gameObject().getComponent<UIRoot>()) break;
    }
    return nullptr;
}

// Deltas run from the last recorded position, so lastScreen and lastRoot may be updated only after
// the event is built. Without a root, positions stay in pixels.
PointerEvent makeEvent(const Gesture& g, UIRoot* root, Vec2 screen) {
    PointerEvent e;
    e.screenPosition = screen;
    e.screenDelta = screen - g.lastScreen;
    e.position = root ? root->screenToRoot(screen) : screen;
    e.delta = e.position - g.lastRoot;
    e.pressPosition = g.startRoot;
    return e;
}

// Which root and widget take a touch at this point, highest root first.
Widget* hitAll(Vec2 screen, UIRoot** rootOut) {
    std::vector<UIRoot*>& roots = sortedRoots();
    for (size_t i = roots.size(); i-- > 0;) {
        UIRoot* r = roots[i];
        if (!r->isActiveAndEnabled()) continue;
        if (Widget* w = r->hitTest(screen)) {
            *rootOut = r;
            return w;
        }
    }
    *rootOut = nullptr;
    return nullptr;
}

void begin(Gesture& g, int finger, Vec2 screen) {
    g.tracking = true;
    g.finger = finger;
    g.dragging = false;
    g.press = g.drag = nullptr;
    UIRoot* root = nullptr;
    Widget* hit = hitAll(screen, &root);
    g.root = root;
    g.overUI = hit != nullptr;
    g.lastScreen = screen;
    g.startRoot = g.lastRoot = root ? root->screenToRoot(screen) : screen;
    if (!hit) return;
    // Too faint to read: the touch is swallowed and acts on nothing.
    if (!hit->visibleEnoughForInput()) return;
    g.press = hit->pointerHandler();
    g.drag = dragHandlerAbove(hit);
    PointerEvent e = makeEvent(g, root, screen);
    if (g.press) g.press->pointerDown(e);
    // Read again from the gesture, since the press callback may have destroyed the drag handler
    // and cleared it.
    if (g.drag && g.drag != g.press) g.drag->pointerDown(e);
}

// Runs the whole hit test rather than checking the handler's own rectangle, so a point where
// another widget now covers it counts as outside.
bool insideHandler(PointerHandler* h, Vec2 screen) {
    UIRoot* root = nullptr;
    Widget* hit = hitAll(screen, &root);
    return hit && hit->pointerHandler() == h;
}

void move(Gesture& g, Vec2 screen) {
    if (screen == g.lastScreen) return;
    PointerEvent e = makeEvent(g, g.root, screen);
    if (g.drag && !g.dragging) {
        // When one handler takes both, any movement starts its drag. Otherwise, with the default
        // 30 units, a slip of 25 is still a tap and 31 begins the scroll.
        float threshold = g.drag == g.press ? 0.0f : UIRoot::dragThreshold;
        if (glm::length(e.position - g.startRoot) > threshold) {
            g.dragging = true;
            if (g.press && g.press != g.drag) g.press->pointerCancel();
            // From here the press is over: a button under a finger that began to scroll gets a
            // cancel and no pointerUp, so the release cannot click it.
            g.press = nullptr;
            g.drag->dragBegin(e);
        }
    }
    if (g.dragging && g.drag)
        g.drag->dragMove(e);
    else if (g.press)
        g.press->pointerMove(e, insideHandler(g.press, screen));
    g.lastScreen = screen;
    g.lastRoot = e.position;
}

void end(Gesture& g, Vec2 screen, bool canceled) {
    // Delivers the final movement first: a lift that jumps beyond the threshold must become a
    // drag, not a tap.
    move(g, screen);
    PointerEvent e = makeEvent(g, g.root, screen);
    PointerHandler* press = g.press;
    PointerHandler* drag = g.drag;
    bool dragging = g.dragging;
    // The gesture is cleared before the callbacks, so one that calls cancelPointer finds nothing
    // left to cancel. The local copies above still say whom to notify.
    g.tracking = false;
    g.press = g.drag = nullptr;
    g.dragging = false;
    g.overUI = false;
    g.finger = -1;
    if (dragging && drag) {
        drag->dragEnd(e);
        return;
    }
    if (press) {
        if (canceled)
            press->pointerCancel();
        else
            press->pointerUp(e, insideHandler(press, screen));
    }
    if (drag && drag != press) drag->pointerUp(e, false);
}

}  // namespace

// Called when a handler goes away mid-gesture.
void forgetPointerHandler(PointerHandler* h) {
    Focus::get().forget(h);
    Gesture& g = gesture();
    if (g.press == h) g.press = nullptr;
    if (g.drag == h) {
        g.drag = nullptr;
        g.dragging = false;
    }
}

UIRoot::UIRoot() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    hits_.reserve(64);
    order_.reserve(64);
    registry().push_back(this);
}

UIRoot::~UIRoot() {
    std::erase(registry(), this);
    // A gesture on this tree (or on nothing, once no tree is left) ends with it.
    if (gesture().root == this || registry().empty()) gesture() = Gesture{};
}

const std::vector<UIRoot*>& UIRoot::all() { return registry(); }

void UIRoot::awake() {
    Widget::awake();
    Kit::get().init();
    static bool registered = false;
    if (!registered) {
        registered = true;
        registerAutomation();
    }
}

void UIRoot::setScreenSize(Vec2 pixels) {
    screenOverride_ = pixels;
    hasScreenOverride_ = true;
}

Vec2 UIRoot::screenSize() const {
    Vec2 s = hasScreenOverride_ ? screenOverride_ : world().input().screenSize();
    // At least one pixel each way: a zero size would make the scale zero, and rootRect and
    // screenToRoot divide by it.
    return glm::max(s, Vec2(1));
}

float UIRoot::scale() const {
    Vec2 s = screenSize();
    // A 720 x 1600 window gives min(0.667, 0.833) = 0.667, so the root rect becomes 1080 x 2400
    // units, starting at (-540, -1200).
    return std::min(s.x / DESIGN_WIDTH, s.y / DESIGN_HEIGHT);
}

Rect UIRoot::rootRect() const {
    Vec2 d = screenSize() / scale();
    return Rect{-d.x * 0.5f, -d.y * 0.5f, d.x, d.y};
}

Vec2 UIRoot::screenToRoot(Vec2 pixels) const { return (pixels - screenSize() * 0.5f) / scale(); }
Vec2 UIRoot::rootToScreen(Vec2 root) const { return root * scale() + screenSize() * 0.5f; }
Vec2 UIRoot::screenToDesign(Vec2 pixels) const {
    // Shifts the origin from the window's centre to the design area's corner. In a 720 x 1600
    // window, pixel (0, 0) is root (-540, -1200) and design (0, -240), which lies below the design
    // area.
    return screenToRoot(pixels) + Vec2(DESIGN_WIDTH, DESIGN_HEIGHT) * 0.5f;
}
Vec2 UIRoot::designToScreen(Vec2 design) const {
    return rootToScreen(design - Vec2(DESIGN_WIDTH, DESIGN_HEIGHT) * 0.5f);
}

Affine2 UIRoot::rootToScreenFrame() const {
    float s = scale();
    return Affine2{{s, 0}, {0, s}, screenSize() * 0.5f};
}

void UIRoot::layout() { walk(nullptr); }

void UIRoot::fill(engine::DrawList2D& list) { walk(&list); }

void UIRoot::walk(engine::DrawList2D* list) {
    hits_.clear();
    order_.clear();
    frame_ = Affine2{};
    rect_ = rootRect();
    visit(gameObject(), frame_, rect_, 1.0f, 0.0f, nullptr, list);
}

void UIRoot::visit(engine::GameObject& object, const Affine2& frame, const Rect& rect, float alpha, float grey,
                   const Rect* clip, engine::DrawList2D* list) {
    Widget* w = widgetOf(object);
    Rect clipStorage;
    const Affine2 toScreen = rootToScreenFrame() * frame;
    if (w) {
        w->frame_ = frame;
        w->rect_ = rect;
        bool live = w->enabled();
        if (live) {
            // Opacity multiplies down the tree (0.5 inside 0.5 gives 0.25) while grey keeps the
            // strongest value. A disabled widget adds neither and is not drawn, yet its children
            // are still visited.
            alpha *= std::clamp(w->alpha, 0.0f, 1.0f);
            grey = std::max(grey, std::clamp(w->grey, 0.0f, 1.0f));
        }
        w->laidOutAlpha_ = alpha;
        if (live && list && alpha > 0 && w != this) {
            DrawContext ctx;
            ctx.list = list;
            ctx.toScreen = toScreen;
            ctx.pixelsPerUnit = scale();
            ctx.alpha = alpha;
            ctx.grey = grey;
            ctx.clip = clip;
            ctx.texture = Kit::get().atlas().texture;
            w->draw(ctx);
        }
        // Opacity plays no part here: a faded widget still takes the touch, and begin() decides
        // whether it acts on it.
        bool target = live && (w->blocksTouches || (w->handler_ && w->handler_->isActiveAndEnabled()));
        // A widget scaled to nothing has no inverse and cannot be hit. The clip is copied by value
        // because the pointer refers to a local variable further up the recursion.
        if (target && w != this && std::fabs(toScreen.determinant()) > 1e-9f)
            hits_.push_back({w, toScreen.inverse(), rect, clip ? *clip : Rect{}, clip != nullptr});
        if (live && w->clipChildren) {
            // Comes after the widget's own hit entry, so it limits only the children. Bounds are
            // in screen pixels, and nested clips are intersected.
            Rect mine = boundsOf(toScreen, rect);
            clipStorage = clip ? intersect(*clip, mine) : mine;
            clip = &clipStorage;
        }
        // Done before the children are collected, so a changed grid shows its new arrangement in
        // this same pass.
        if (w->grid_ && w->grid_->isActiveAndEnabled()) w->grid_->repositionIfChanged();
    }

    // Children in depth order (stable among equal depths).
    const size_t begin = order_.size();
    bool anyDepth = false;
    for (engine::Transform* c : object.transform().children()) {
        engine::GameObject& child = c->gameObject();
        if (child.destroyed() || !child.activeSelf()) continue;
        order_.push_back(c);
        if (Widget* cw = widgetOf(child); cw && cw->depth != 0) anyDepth = true;
    }
    const size_t end = order_.size();
    if (anyDepth) {
        auto depthOf = [](engine::Transform* t) {
            Widget* cw = widgetOf(t->gameObject());
            return cw ? cw->depth : 0;
        };
        for (size_t i = begin + 1; i < end; ++i) {
            engine::Transform* t = order_[i];
            int d = depthOf(t);
            size_t j = i;
            // Moves only past greater depths, so siblings with 0, 2, 1 become 0, 1, 2 and equals
            // keep their order. Depth is compared among children of one parent only.
            while (j > begin && depthOf(order_[j - 1]) > d) {
                order_[j] = order_[j - 1];
                --j;
            }
            order_[j] = t;
        }
    }
    for (size_t i = begin; i < end; ++i) {
        engine::GameObject& child = order_[i]->gameObject();
        Affine2 childFrame;
        Rect childRect;
        childLayout(child, frame, rect, childFrame, childRect);
        visit(child, childFrame, childRect, alpha, grey, clip, list);
    }
    order_.resize(begin);
}

Widget* UIRoot::hitTest(Vec2 screen) {
    // Lays out first, since widgets may have moved since the last pass. The list is then read
    // backwards, because what is drawn last lies on top.
    layout();
    for (size_t i = hits_.size(); i-- > 0;) {
        const HitEntry& h = hits_[i];
        if (h.clipped && !h.clip.contains(screen)) continue;
        if (h.localRect.contains(h.screenToLocal.apply(screen))) return h.widget;
    }
    return nullptr;
}

static engine::GameObject* findIn(engine::GameObject& from, std::string_view name) {
    // All direct children are tried before any is searched deeper, so a near match beats one
    // nested inside a sibling. Inactive branches are skipped whole.
    for (engine::Transform* c : from.transform().children()) {
        engine::GameObject& o = c->gameObject();
        if (o.destroyed() || !o.activeSelf()) continue;
        if (o.name == name) return &o;
    }
    for (engine::Transform* c : from.transform().children()) {
        engine::GameObject& o = c->gameObject();
        if (o.destroyed() || !o.activeSelf()) continue;
        if (engine::GameObject* f = findIn(o, name)) return f;
    }
    return nullptr;
}

engine::GameObject* UIRoot::findByName(std::string_view name) const {
    if (!gameObject().activeInHierarchy()) return nullptr;
    engine::GameObject* at = &gameObject();
    // A path: each step searches below the previous match.
    while (!name.empty()) {
        size_t slash = name.find('/');
        std::string_view step = name.substr(0, slash);
        // For dialog/ok, takes the first dialog at any depth and then the first ok at any depth
        // below it. It does not go back to try a second dialog.
        at = findIn(*at, step);
        if (!at) return nullptr;
        if (slash == std::string_view::npos) break;
        name.remove_prefix(slash + 1);
    }
    // An empty name leaves the search at the root itself, which counts as not found.
    return at == &gameObject() ? nullptr : at;
}

bool UIRoot::press(std::string_view name) {
    engine::GameObject* o = findByName(name);
    if (!o) return false;
    // The visibility check below needs the current opacity, and that is worked out during layout.
    layout();
    if (const Widget* w = widgetOf(*o); w && !w->visibleEnoughForInput()) return false;
    for (auto& c : o->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->isActiveAndEnabled())
            if (h->press()) return true;
    return false;
}

void UIRoot::update() {
    // The first live root routes for all of them, once per frame.
    for (UIRoot* r : registry())
        if (r->isActiveAndEnabled()) {
            if (r == this) {
                routeInput(world().input());
                Focus::get().update(world().input());
            }
            return;
        }
}

bool UIRoot::pointerOverUI() { return gesture().tracking && gesture().overUI; }

void UIRoot::cancelPointer() {
    Gesture& g = gesture();
    if (!g.tracking) return;
    PointerHandler* press = g.press;
    PointerHandler* drag = g.drag;
    bool dragging = g.dragging;
    const int finger = g.finger;
    // Cleared before the callbacks, as in end(), so a handler that asks pointerOverUI or cancels
    // again sees no gesture.
    g.tracking = false;
    g.press = g.drag = nullptr;
    g.dragging = false;
    g.overUI = false;
    g.root = nullptr;
    g.finger = -1;
    // The finger that is still down means nothing more until it lifts.
    if (g.ignoredCount < static_cast<int>(g.ignored.size())) g.ignored[static_cast<size_t>(g.ignoredCount++)] = finger;
    if (press) press->pointerCancel();
    if (drag && drag != press) {
        if (dragging)
            drag->dragEnd(PointerEvent{});
        else
            drag->pointerCancel();
    }
}

void UIRoot::routeInput(const engine::Input& input) {
    Gesture& g = gesture();
    // Fingers that vanished without lifting (input cleared) are forgotten.
    auto present = [&input](int finger) {
        for (const engine::Touch& t : input.touches())
            if (t.fingerId == finger) return true;
        return false;
    };
    // Runs backwards because unignore moves the last entry into the freed slot, and that entry has
    // already been checked.
    for (int i = g.ignoredCount; i-- > 0;)
        if (!present(g.ignored[static_cast<size_t>(i)])) unignore(g, g.ignored[static_cast<size_t>(i)]);
    if (g.tracking && !present(g.finger)) {
        const int gone = g.finger;
        cancelPointer();
        // cancelPointer has just put this finger on the ignored list, but it is no longer down;
        // left there, a new touch with the same id could be swallowed.
        unignore(g, gone);
    }
    for (const engine::Touch& t : input.touches()) {
        bool lifting = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
        if (g.tracking && t.fingerId == g.finger) {
            if (lifting)
                end(g, t.position, t.phase == engine::TouchPhase::Canceled);
            else
                move(g, t.position);
            continue;
        }
        if (isIgnored(g, t.fingerId)) {
            if (lifting) unignore(g, t.fingerId);
            continue;
        }
        // A second finger is remembered until it lifts, so it cannot take over halfway through its
        // touch once the first is gone.
        if (g.tracking) {
            if (!lifting && g.ignoredCount < static_cast<int>(g.ignored.size()))
                g.ignored[static_cast<size_t>(g.ignoredCount++)] = t.fingerId;
            continue;
        }
        // A new first finger. Down and up within one frame still make a tap; a finger that
        // was already down before (with nothing to route to) waits until it lifts.
        if (t.phase == engine::TouchPhase::Moved || t.phase == engine::TouchPhase::Stationary) {
            if (g.ignoredCount < static_cast<int>(g.ignored.size()))
                g.ignored[static_cast<size_t>(g.ignoredCount++)] = t.fingerId;
            continue;
        }
        // A touch first seen already lifted starts where it came from: lifted at (300, 500) with a
        // delta of (0, 40), it goes down at (300, 460), moves, then ends.
        Vec2 downAt = t.position - t.deltaPosition;
        begin(g, t.fingerId, t.phase == engine::TouchPhase::Began ? t.position : downAt);
        if (t.phase != engine::TouchPhase::Began) move(g, t.position);
        if (lifting) end(g, t.position, t.phase == engine::TouchPhase::Canceled);
    }
}

void buildDrawList(engine::DrawList2D& out) {
    out.clear();
    for (UIRoot* r : sortedRoots())
        if (r->isActiveAndEnabled()) r->fill(out);
    Focus::get().drawRing(out);
}

Widget* hitAnyRoot(Vec2 screenPixels) {
    // Highest sortOrder first, without sorting the registry: this runs inside the frame's
    // updates, where the registry's order says which root routes the touches.
    const std::vector<UIRoot*>& roots = registry();
    int below = std::numeric_limits<int>::max();
    // Each round takes the highest order below the previous one: with orders 0, 5, 5 the first
    // round tries both fives and the second the zero. Inactive roots count as visited too, so the
    // count can reach the total.
    for (size_t visited = 0; visited < roots.size();) {
        int top = std::numeric_limits<int>::min();
        for (UIRoot* r : roots)
            if (r->sortOrder < below) top = std::max(top, r->sortOrder);
        // Roots of equal order: the later registered is hit first, as when sorted.
        for (size_t i = roots.size(); i-- > 0;) {
            UIRoot* r = roots[i];
            if (r->sortOrder != top) continue;
            ++visited;
            if (!r->isActiveAndEnabled()) continue;
            if (Widget* w = r->hitTest(screenPixels)) return w;
        }
        if (top == std::numeric_limits<int>::min()) break;
        below = top;
    }
    return nullptr;
}

engine::GameObject* findByName(std::string_view name) {
    std::vector<UIRoot*>& roots = sortedRoots();
    for (size_t i = roots.size(); i-- > 0;)
        if (engine::GameObject* o = roots[i]->findByName(name)) return o;
    return nullptr;
}

void registerAutomation() {
    static int id = 0;
    static const char token = 0;
    // Removing before adding keeps repeated calls from stacking up handlers; the address of token
    // identifies the suspend callback in the same way.
    engine::automation::removePressHandler(id);
    id = engine::automation::addPressHandler(
        [](std::string_view name, std::string& whyNot) { return press(name, &whyNot); });
    auto cancel = [] { UIRoot::cancelPointer(); };
    engine::automation::appSuspended().remove(&token, cancel);
    engine::automation::appSuspended().add(&token, cancel);
}

bool press(std::string_view name, std::string* whyNot) {
    // A press reaches only what a finger could: nothing else may cover the widget's centre
    // (an open dialog blocks the screen behind it).
    if (engine::GameObject* o = findByName(name))
        if (const Widget* w = o->getComponent<Widget>()) {
            // The opacity and centre used below come from the last layout, so it is brought up to
            // date first.
            if (UIRoot* own = w->root()) own->layout();
            if (!w->visibleEnoughForInput()) {
                const std::string why = "not visible enough yet (opacity " + std::to_string(w->laidOutAlpha()).substr(0, 4) + ")";
                if (whyNot)
                    *whyNot = why;
                else
                    engine::log::warning("press " + std::string(name) + ": " + why);
                return false;
            }
            Rect r = w->screenRect();
            UIRoot* root = nullptr;
            const Widget* hit = hitAll(Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f), &root);
            // A hit on nothing, on the widget or on a child of it lets the press through, so an
            // icon inside a button does not count as cover.
            if (hit && hit != w && !hit->transform().isChildOf(&w->transform())) {
                const std::string why = "covered by " + hit->gameObject().name;
                if (whyNot)
                    *whyNot = why;
                else
                    engine::log::warning("press " + std::string(name) + ": " + why);
                return false;
            }
        }
    std::vector<UIRoot*>& roots = sortedRoots();
    // A root whose press does nothing passes the name on to the next lower one.
    for (size_t i = roots.size(); i-- > 0;)
        if (roots[i]->press(name)) return true;
    return false;
}

}  // namespace ui
