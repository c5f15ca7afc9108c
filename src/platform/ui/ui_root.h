// The top of a UI tree: maps the design resolution to the window, lays out, hit-tests and
// draws the widgets below it, and routes touches to them.
//
// Scaling rule. The UI is designed at 1080 x 1920 design units (aspect 0.5625). The scale
// (pixels per design unit) is min(windowWidth / 1080, windowHeight / 1920): the whole design
// area always fits in the window, centred. The root's rect is the whole window in design units
// (centred on the window's centre, origin of root space), so it is at least 1080 x 1920:
// widgets anchored to the root's edges follow the window's edges, centred widgets stay in
// the design area.
//
// Per frame: update() routes this frame's touches (once for all roots); fill() lays out and
// appends the draw list; buildDrawList() does it for every root in sortOrder. Layout and hit
// tests work headless.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/draw2d.h"
#include "platform/engine/input.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widget.h"

namespace ui {

class UIRoot : public Widget {
public:
    static constexpr float DESIGN_WIDTH = 1080;
    static constexpr float DESIGN_HEIGHT = 1920;
    static constexpr float DESIGN_ASPECT = DESIGN_WIDTH / DESIGN_HEIGHT;
    // Movement (design units) after which a press inside a scroll list becomes a drag.
    static inline float dragThreshold = 30;

    UIRoot();
    ~UIRoot() override;

    // Roots draw in ascending order; touches go to the highest first.
    int sortOrder = 0;

    // The window size in pixels; taken from the engine's input unless set here.
    void setScreenSize(Vec2 pixels);
    Vec2 screenSize() const;
    float scale() const;  // pixels per design unit
    Rect rootRect() const;  // root space, design units
    // Design-area coordinates: (0,0) bottom left .. (1080,1920) top right of the design area.
    Vec2 screenToDesign(Vec2 pixels) const;
    Vec2 designToScreen(Vec2 design) const;
    // Root space: design units with the origin at the window's centre.
    Vec2 screenToRoot(Vec2 pixels) const;
    Vec2 rootToScreen(Vec2 root) const;
    Affine2 rootToScreenFrame() const;

    // Lays out the tree (grids, frames, clip rects) and refreshes the hit list.
    void layout();
    // Lays out and appends this tree's quads to `list`.
    void fill(engine::DrawList2D& list);
    // The topmost widget that takes a touch at this screen point, or null.
    Widget* hitTest(Vec2 screenPixels);
    // The widgets that took touches in the last layout pass, in draw order.
    int touchTargetCount() const { return static_cast<int>(hits_.size()); }
    Widget* touchTarget(int i) const { return hits_[static_cast<size_t>(i)].widget; }

    // The first active object of that name in this tree ('/' separates a path of names).
    engine::GameObject* findByName(std::string_view name) const;
    template <class T>
    T* find(std::string_view name) const {
        engine::GameObject* o = findByName(name);
        return o ? o->getComponent<T>() : nullptr;
    }
    // Clicks the active handler of that name without a finger; false if none did anything.
    bool press(std::string_view name);

    void awake() override;
    void update() override;

    static const std::vector<UIRoot*>& all();
    // True while the current gesture started on a widget (game input should ignore it).
    static bool pointerOverUI();
    // Routes this frame's touches to every root; the first live root's update calls it.
    static void routeInput(const engine::Input& input);
    // Drops any gesture in progress (scene changes, suspension).
    static void cancelPointer();

private:
    struct HitEntry {
        Widget* widget;
        Affine2 screenToLocal;
        Rect localRect;
        Rect clip;
        bool clipped;
    };
    void walk(engine::DrawList2D* list);
    void visit(engine::GameObject& object, const Affine2& frame, const Rect& rect, float alpha, float grey,
               const Rect* clip, engine::DrawList2D* list);

    std::vector<HitEntry> hits_;
    std::vector<engine::Transform*> order_;  // scratch for depth-sorted children
    Vec2 screenOverride_{0};
    bool hasScreenOverride_ = false;
};

// The topmost widget of any root that takes a touch at this screen point, or null.
Widget* hitAnyRoot(Vec2 screenPixels);
// Clears `out` and fills it with every active root, in sortOrder, then the focus ring.
void buildDrawList(engine::DrawList2D& out);
// Finds an object by name in every root (highest sortOrder first).
engine::GameObject* findByName(std::string_view name);
// Presses a handler by name in any root (for scripts: `press NAME`). A widget covered by
// another (an open dialog) is not pressed: `whyNot` says what covers it, else it is logged.
bool press(std::string_view name, std::string* whyNot = nullptr);
// Puts ui::press behind engine::automation::press and drops the gesture in progress when the
// app is suspended. The first UIRoot does this; call again after automation::resetForTests.
void registerAutomation();

}  // namespace ui
