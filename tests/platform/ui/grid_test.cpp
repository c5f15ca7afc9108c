/*
 * Tests how a grid places its children. The fixture makes two columns of 100 by 50 cells with five
 * children and runs a frame to lay them out. Each test then changes the children or a setting,
 * lays out again by a frame or by reposition(), and compares cell centres measured from the middle
 * of the screen.
 */
#include "ui_fixture.h"

using namespace uitest;
using engine::Vec2;

namespace {

class GridLayout : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        grid = ui::makeGrid(root->gameObject(), "Grid", {0, 0}, {600, 600}, {100, 50}, 2);
        grid->spacing = {20, 10};
        for (int i = 0; i < 5; ++i) cells.push_back(ui::makeWidget(grid->gameObject(), "C" + std::to_string(i), {0, 0}, {80, 40}));
        frame();
    }
    Vec2 centre(int i) {
        ui::Rect r = cells[static_cast<size_t>(i)]->screenRect();
        return Vec2(r.x + r.width / 2, r.y + r.height / 2) - Vec2(540, 960);
    }
    ui::Grid* grid = nullptr;
    std::vector<ui::Widget*> cells;
};

TEST_F(GridLayout, CellsFillRowsAndTheBlockIsCentred) {
    // Block: 2 columns (220 wide) by 3 rows (170 tall), centred on the grid.
    EXPECT_EQ(grid->itemCount(), 5);
    // 2 * 100 + 20 = 220 wide, and 3 * 50 + 2 * 10 = 170 tall.
    EXPECT_EQ(grid->blockSize(), Vec2(220, 170));
    // The block's left edge is at -110, and half a cell further in is -60; its top at 85 less 25
    // gives the 60 below.
    EXPECT_NEAR(centre(0).x, -60, 0.01f);
    EXPECT_NEAR(centre(0).y, 60, 0.01f);
    EXPECT_NEAR(centre(1).x, 60, 0.01f);
    EXPECT_NEAR(centre(2).y, 0, 0.01f);
    EXPECT_NEAR(centre(4).y, -60, 0.01f);
}

TEST_F(GridLayout, HidingRemovingAndAddingChildrenReLaysOut) {
    cells[1]->gameObject().setActive(false);
    frame();
    EXPECT_EQ(grid->itemCount(), 4);
    // Four children make two rows, 110 tall, so the top row is centred at 55 - 25 = 30.
    EXPECT_NEAR(centre(2).x, 60, 0.01f);  // moved up into the gap
    EXPECT_NEAR(centre(2).y, 30, 0.01f);

    world->destroy(&cells[0]->gameObject());
    frame();
    frame();
    EXPECT_EQ(grid->itemCount(), 3);

    ui::Widget* extra = ui::makeWidget(grid->gameObject(), "Extra", {0, 0}, {80, 40});
    frame();
    EXPECT_EQ(grid->itemCount(), 4);
    ui::Rect r = extra->screenRect();
    EXPECT_NEAR(r.x + r.width / 2 - 540, 60, 0.01f);  // second column of the second row
}

TEST_F(GridLayout, RepositionIsImmediate) {
    grid->perLine = 5;
    grid->reposition();
    // No frame has run since perLine changed.
    EXPECT_EQ(grid->blockSize(), Vec2(5 * 100 + 4 * 20, 50));
    EXPECT_NEAR(centre(0).y, 0, 0.01f);
}

TEST_F(GridLayout, BlockPivotAlignsTheBlockToACorner) {
    grid->blockPivot = {0, 1};
    frame();
    EXPECT_NEAR(centre(0).x, -300 + 50, 0.01f);
    EXPECT_NEAR(centre(0).y, 300 - 25, 0.01f);
}

TEST_F(GridLayout, ChildAnchorsAndPivotsDoNotShiftTheirCells) {
    cells[0]->setAnchor({0, 1});
    grid->reposition();
    EXPECT_NEAR(centre(0).x, -60, 0.01f);
    EXPECT_NEAR(centre(0).y, 60, 0.01f);
}

}  // namespace
