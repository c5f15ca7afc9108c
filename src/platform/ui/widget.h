// The base of every UI element: a rectangle laid out in design units inside its parent's
// rectangle, drawn and hit-tested by the UIRoot above it.
//
// Layout rule. A widget's rect is placed in its parent's rect (a plain GameObject without a
// widget passes its parent's rect through, moved and scaled by its transform):
//   - anchorMin/anchorMax are fractions of the parent's rect. Where they are equal on an axis,
//     the widget's extent on that axis is size; where they differ, the widget stretches over
//     that span of the parent and size is added to it (negative size leaves margins).
//   - The anchor point is anchorMin + (anchorMax - anchorMin) * pivot, inside the parent's rect.
//   - The transform's local position (x, y) is the offset of the widget's pivot from that point;
//     its local rotation and scale turn and scale the widget about its pivot.
// The default (anchors and pivot at the centre) places the widget's centre at its local position
// measured from the parent's centre.
#pragma once

#include <string_view>

#include "platform/engine/object.h"
#include "platform/ui/geometry.h"

namespace ui {

class UIRoot;
class Grid;
class PointerHandler;
struct DrawContext;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class Widget : public engine::Component {
public:
    // A widget that fades in takes no touch or press until its opacity (its own and its
    // parents', as last laid out) reaches this: a finger must never act on a button the
    // player cannot read yet. Below it the widget still swallows the touch, so nothing
    // behind it acts instead.
    static constexpr float kMinInputAlpha = 0.6f;

    Widget() = default;
    ~Widget() override;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
    // Tint of this widget alone.
    Color color{1, 1, 1, 1};
    // Opacity of this widget and everything below it; values above 1 draw fully opaque.
    float alpha = 1;
    // Draw order among siblings: higher draws later, on top, and is hit first.
    int depth = 0;
    // Children are drawn and hit only inside this widget's rect (its screen bounds).
    bool clipChildren = false;
    // Swallows touches even without a pointer handler (input blockers, modal backgrounds).
    bool blocksTouches = false;
    // 0..1: greys out this widget and everything below it (the disabled look).
    float grey = 0;
    // Extra scale about the pivot on top of the transform's, for press effects, so that
    // effects do not fight tweens that drive the transform.
    float effectScale = 1;

    // Local position, rotation and scale live on the transform.
    Vec2 position() const;
    void setPosition(Vec2 p);
    Vec2 scale() const;
    void setScale(Vec2 s);
    void setScale(float s) { setScale(Vec2(s, s)); }

    // Anchors and pivot at one point of the parent (0,0 bottom left .. 1,1 top right).
    void setAnchor(Vec2 anchorAndPivot);
    // Stretches over the whole parent rect, less the margins.
    void stretchToParent(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rect in this widget's own frame (origin at the pivot), fresh from the transforms.
    Rect localRect() const;
    // The rect as the last layout pass found it (what was drawn).
    const Rect& laidOutRect() const { return rect_; }
    Vec2 currentSize() const;
    // Fresh from the transforms up to the root (no layout pass needed).
    Affine2 frameInRoot() const;
    Rect screenRect() const;  // axis-aligned bounds in screen pixels
    Vec2 localToScreen(Vec2 local) const;
    Vec2 screenToLocal(Vec2 screen) const;
    // Centre of the rect expressed in another widget's frame (for centring in lists).
    Vec2 centerIn(const engine::GameObject& frameOf) const;
    UIRoot* root() const;

    // Drawn in tree order by the root; `ctx` maps this widget's frame to the screen.
    virtual void draw(DrawContext& /*ctx*/) {}

    void awake() override;

    // Filled by the layout pass.
    const Affine2& laidOutFrame() const { return frame_; }
    PointerHandler* pointerHandler() const { return handler_; }
    // Opacity as the last layout pass found it, and whether that is enough to take input.
    float laidOutAlpha() const { return laidOutAlpha_; }
    bool visibleEnoughForInput() const { return laidOutAlpha_ >= kMinInputAlpha; }
    Grid* gridDriver() const { return grid_; }

private:
    friend class UIRoot;
    friend class PointerHandler;
    friend class Grid;
    Affine2 frame_;
    Rect rect_{-50, -50, 100, 100};
    float laidOutAlpha_ = 1;
    PointerHandler* handler_ = nullptr;
    Grid* grid_ = nullptr;
};

// The frame and rect of `object` inside a parent whose frame (in root space) and rect are given.
void childLayout(const engine::GameObject& object, const Affine2& parentFrame, const Rect& parentRect,
                 Affine2& frame, Rect& rect);
// Frame (in root space) and rect of any object under a UIRoot; false if there is no root above.
bool layoutOf(const engine::GameObject& object, Affine2& frame, Rect& rect);
// The widget of an object, if it has one.
Widget* widgetOf(const engine::GameObject& object);

}  // namespace ui
