/*
 * Places the active children of an object in a block of equal cells and aligns that block within
 * the object's rect. Late update compares a fingerprint of children, settings and rect size with
 * the one kept from the last layout, and lays out again when it differs or the dirty flag is set.
 * reposition() skips that test, stores the new fingerprint and then tells listeners.
 */
#include "platform/ui/grid.h"

#include <cmath>
#include <cstring>

namespace ui {

void Grid::onEnable() {
    if (Widget* w = widgetOf(gameObject())) w->grid_ = this;
    dirty_ = true;
}

void Grid::onDisable() {
    // Clears the link only if it still points here, so a grid enabled later on the same widget
    // keeps its registration.
    if (Widget* w = widgetOf(gameObject()); w && w->grid_ == this) w->grid_ = nullptr;
}

void Grid::lateUpdate() { repositionIfChanged(); }

uint64_t Grid::signature() const {
    // Which children are active, in order, plus the settings: a cheap fingerprint.
    uint64_t h = 1469598103934665603ull;
    // Each step multiplies after mixing, so the order of the values counts: swapping two siblings
    // changes the result.
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (engine::Transform* c : transform().children()) {
        const engine::GameObject& o = c->gameObject();
        if (o.destroyed() || !o.activeSelf()) continue;
        mix(o.id());
    }
    auto bits = [](float f) {
        uint32_t u;
        // Copies the raw bits, so even the smallest change of a setting alters the fingerprint.
        std::memcpy(&u, &f, sizeof u);
        return static_cast<uint64_t>(u);
    };
    for (float f : {cellSize.x, cellSize.y, spacing.x, spacing.y, blockPivot.x, blockPivot.y}) mix(bits(f));
    mix(static_cast<uint64_t>(perLine));
    mix(static_cast<uint64_t>(arrangement));
    if (Widget* w = widgetOf(gameObject())) {
        mix(bits(w->laidOutRect().width));
        mix(bits(w->laidOutRect().height));
    }
    return h;
}

void Grid::repositionIfChanged() {
    uint64_t s = signature();
    if (!dirty_ && s == signature_) return;
    reposition();
}

void Grid::reposition() {
    dirty_ = false;
    Widget* self = widgetOf(gameObject());
    // Without a widget the area is a point at the origin, and the block is aligned around that.
    Rect area = self ? self->localRect() : Rect{0, 0, 0, 0};

    int n = 0;
    for (engine::Transform* c : transform().children())
        if (!c->gameObject().destroyed() && c->gameObject().activeSelf()) ++n;
    count_ = n;
    // max keeps the divisor at 1 or more when there are no children.
    const int line = perLine > 0 ? perLine : std::max(n, 1);
    // Rounds up: 7 children at 3 per line need (7 + 2) / 3 = 3 lines.
    const int lines = n == 0 ? 0 : (n + line - 1) / line;
    const int cols = arrangement == Arrangement::Rows ? std::min(n, line) : lines;
    const int rows = arrangement == Arrangement::Rows ? lines : std::min(n, line);
    // Gaps lie only between cells: 3 columns of 200 with spacing 10 are 620 wide.
    block_ = Vec2(cols > 0 ? static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x : 0.0f,
                  rows > 0 ? static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y : 0.0f);
    // Top-left corner of the block in the grid's frame.
    Vec2 areaPoint{area.x + area.width * blockPivot.x, area.y + area.height * blockPivot.y};
    // y points up, so the top edge is the pivot point plus the part of the block above it. In x, a
    // 620 block centred in an area from 0 to 1000 starts at 500 - 310 = 190.
    Vec2 topLeft{areaPoint.x - block_.x * blockPivot.x, areaPoint.y + block_.y * (1 - blockPivot.y)};

    int k = 0;
    for (engine::Transform* c : transform().children()) {
        engine::GameObject& o = c->gameObject();
        if (o.destroyed() || !o.activeSelf()) continue;
        int col = arrangement == Arrangement::Rows ? k % line : k / line;
        int row = arrangement == Arrangement::Rows ? k / line : k % line;
        // Counts active children only, so hidden ones leave no empty cell.
        ++k;
        Vec2 centre{topLeft.x + (static_cast<float>(col) + 0.5f) * cellSize.x + static_cast<float>(col) * spacing.x,
                    topLeft.y - (static_cast<float>(row) + 0.5f) * cellSize.y - static_cast<float>(row) * spacing.y};
        // Put the child's rect centre on the cell centre, whatever its anchors and pivot.
        Vec3 p = c->localPosition();
        if (Widget* w = widgetOf(o)) {
            Vec2 span = w->anchorMax - w->anchorMin;
            Vec2 areaSize{area.width, area.height};
            Vec2 sz = glm::max(areaSize * span + w->size, Vec2(0));
            Vec2 anchorPoint = Vec2(area.x, area.y) + areaSize * (w->anchorMin + span * w->pivot);
            // Positions count from the anchor point to the child's pivot. A pivot off the centre
            // is made up for by the scaled distance between the two: pivot x 0 with width 100 at
            // scale 1 moves the child 50 to the left.
            Vec2 pos = centre - anchorPoint - (Vec2(0.5f) - w->pivot) * sz * Vec2(c->localScale());
            c->setLocalPosition({pos.x, pos.y, p.z});
        } else {
            c->setLocalPosition({centre.x, centre.y, p.z});
        }
    }
    // Stored before listeners run, so a change they make to the children or settings shows up at
    // the next check.
    signature_ = signature();
    repositioned.invoke();
}

}  // namespace ui
