// Lays out the active children of its object in cells, in sibling order. Re-lays out by itself
// when children are added, removed, shown or hidden (checked in every layout pass and in late
// update); reposition() does it at once.
#pragma once

#include <cstdint>

#include "platform/engine/event.h"
#include "platform/ui/widget.h"

namespace ui {

class Grid : public engine::Component {
public:
    enum class Arrangement { Rows, Columns };  // fill a row (column) before the next

    Vec2 cellSize{200, 200};
    Vec2 spacing{0, 0};
    // Cells per row (Rows) or per column (Columns); 0 puts every child in one line.
    int perLine = 0;
    Arrangement arrangement = Arrangement::Rows;
    // Which point of the block of cells sits on the same point of the grid's rect
    // (0.5, 0.5: the block is centred; 0, 1: it starts at the top left).
    Vec2 blockPivot{0.5f, 0.5f};

    void reposition();
    void repositionIfChanged();
    void markDirty() { dirty_ = true; }
    int itemCount() const { return count_; }
    // Size of the block of cells as last laid out.
    Vec2 blockSize() const { return block_; }
    engine::Event<> repositioned;

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    uint64_t signature() const;
    uint64_t signature_ = 0;
    bool dirty_ = true;
    int count_ = 0;
    Vec2 block_{0};
};

}  // namespace ui
