/*
 * Exercises the horizontal scroll list through simulated touches and direct calls, stepping frames
 * so that springs and momentum can play out. The fixture builds ten clickable items, and tests
 * read the result as an item's screen position, the list's scroll position or the last index
 * clicked. Moving the content left lowers the scroll position. Frames last 1/60 s, so the frame
 * counts stand for time: 120 frames give a spring two seconds to settle.
 */
#include <cmath>

#include "ui_fixture.h"

using namespace uitest;
using engine::Vec2;

namespace {

class Scroll : public UiFixture {
protected:
    // The base set-up has to come first, as it creates the root the list hangs on. Items are added
    // before resetPosition so there is a row to align, and one frame runs before a test starts.
    void SetUp() override {
        UiFixture::SetUp();
        // The view is 800 wide around x = 540, so it covers 140 to 940. Cells are 200 apart and
        // items 180 wide, leaving a gap of 20.
        list = ui::makeScrollList(root->gameObject(), "List", {0, 0}, {800, 300}, {200, 200});
        for (int i = 0; i < 10; ++i) {
            ui::Button* b = ui::makeButton(list->content(), "Item" + std::to_string(i), std::to_string(i), {0, 0},
                                           {180, 180});
            // The index is captured by value, since the loop variable is gone by the time a click
            // arrives.
            b->onClick.add([this, i] { clicked = i; });
            items.push_back(b);
        }
        list->resetPosition();
        frame();
    }
    // Centre of an item in screen pixels; at the fixture's scale of 1 these equal design units.
    float screenX(int i) {
        ui::Rect r = items[static_cast<size_t>(i)]->widget()->screenRect();
        return r.x + r.width / 2;
    }
    ui::ScrollList* list = nullptr;
    std::vector<ui::Button*> items;
    int clicked = -1;
};

TEST_F(Scroll, StartsWithTheFirstChildCentredAndChildrenInARow) {
    EXPECT_NEAR(screenX(0), 540, 0.01f);
    EXPECT_NEAR(screenX(1) - screenX(0), 200, 0.01f);
}

TEST_F(Scroll, CenterOnImmediatePutsTheChildAtTheCentre) {
    // Jumps forwards and backwards and to both ends of the row. No frame runs in between, so the
    // move must show in the rects at once.
    for (int i : {7, 3, 9, 0}) {
        list->centerOnImmediate(items[static_cast<size_t>(i)]->gameObject());
        EXPECT_NEAR(screenX(i), 540, 0.01f) << i;
        EXPECT_EQ(list->centeredChild(), &items[static_cast<size_t>(i)]->gameObject());
    }
}

TEST_F(Scroll, CenterOnSpringsThereAndReportsIt) {
    engine::GameObject* reported = nullptr;
    list->onCentered.add([&](engine::GameObject* c) { reported = c; });
    list->centerOn(items[5]->gameObject(), 8);
    frame();
    EXPECT_GT(std::fabs(screenX(5) - 540), 1);  // moving, not there yet
    frames(120);
    EXPECT_NEAR(screenX(5), 540, 0.01f);
    EXPECT_EQ(reported, &items[5]->gameObject());
}

TEST_F(Scroll, SpringRunsWhilePausedBecauseItUsesUnscaledTime) {
    // With game time stopped, a spring driven by scaled time would leave item 4 at 540 + 4 * 200 =
    // 1340.
    world->setTimeScale(0);
    list->centerOn(items[4]->gameObject(), 8);
    frames(120);
    EXPECT_NEAR(screenX(4), 540, 0.01f);
}

TEST_F(Scroll, DraggingAnItemScrollsAndCancelsItsPress) {
    Vec2 at{540, 960};
    const float start = list->scrollPosition();
    down(at);
    // Six moves of 50, one per frame, take the finger 300 to the left.
    for (int k = 1; k <= 6; ++k) move(at - Vec2(50.0f * static_cast<float>(k), 0));
    // The list follows the finger once past the threshold.
    EXPECT_NEAR(list->scrollPosition(), start - 300 + ui::UIRoot::dragThreshold, 50.0f);
    EXPECT_LT(list->scrollPosition(), start - 250);
    EXPECT_FALSE(items[0]->isHeld());
    up(at - Vec2(300, 0));
    // The drag has taken the press away from item 0, so lifting the finger must not click it. The
    // initial -1 means no click arrived.
    EXPECT_EQ(clicked, -1);
}

TEST_F(Scroll, SmallWobbleStillClicksTheItem) {
    Vec2 at{540, 960};
    const float start = list->scrollPosition();
    down(at);
    // Half the threshold keeps this a tap: item 0, which starts under the finger, gets its click
    // and the list stays put.
    move(at + Vec2(ui::UIRoot::dragThreshold * 0.5f, 0));
    up(at + Vec2(ui::UIRoot::dragThreshold * 0.5f, 0));
    EXPECT_EQ(clicked, 0);
    EXPECT_NEAR(list->scrollPosition(), start, 1e-3f);
}

TEST_F(Scroll, FlingKeepsMovingThenStopsInsideTheLimits) {
    Vec2 at{540, 960};
    down(at);
    for (int k = 1; k <= 4; ++k) move(at - Vec2(40.0f * static_cast<float>(k), 0));
    up(at - Vec2(160, 0));
    float released = list->scrollPosition();
    frames(5);
    EXPECT_LT(list->scrollPosition(), released - 20);  // momentum carries on
    // Ten seconds, enough for momentum and any spring back from a limit to die out.
    frames(600);
    EXPECT_FALSE(list->isMoving());
    float lo, hi;
    list->scrollLimits(lo, hi);
    EXPECT_GE(list->scrollPosition(), lo - 0.01f);
    EXPECT_LE(list->scrollPosition(), hi + 0.01f);
}

TEST_F(Scroll, SnappingListEndsWithAChildCentred) {
    list->snapToChildren = true;
    Vec2 at{540, 960};
    down(at);
    // The finger travels 111, which is no multiple of the 200 spacing, so an item ends up centred
    // only if snapping aligns it.
    for (int k = 1; k <= 3; ++k) move(at - Vec2(37.0f * static_cast<float>(k), 0));
    up(at - Vec2(111, 0));
    frames(300);
    EXPECT_FALSE(list->isMoving());
    engine::GameObject* c = list->centeredChild();
    ASSERT_NE(c, nullptr);
    // The added 90 is half of an item's width of 180, turning the left edge into the centre.
    float x = c->getComponent<ui::Widget>()->screenRect().x + 90;
    EXPECT_NEAR(x, 540, 0.01f);
    EXPECT_NE(c, &items[0]->gameObject());  // the fling went somewhere
}

TEST_F(Scroll, DragPastTheEndSpringsBack) {
    Vec2 at{540, 960};
    const float start = list->scrollPosition();
    down(at);
    // Dragging right from the first item pulls past the limit. The finger moves 300, but the list
    // must give by less than 200 and return to its start after release.
    for (int k = 1; k <= 5; ++k) move(at + Vec2(60.0f * static_cast<float>(k), 0));  // already at the start
    float stretched = list->scrollPosition() - start;
    EXPECT_GT(stretched, 0);
    EXPECT_LT(stretched, 200);  // rubber band: less than the finger moved
    up(at + Vec2(300, 0));
    frames(180);
    EXPECT_NEAR(list->scrollPosition(), start, 0.01f);
}

TEST_F(Scroll, NearestChildAllowsForMomentum) {
    list->centerOnImmediate(items[2]->gameObject());
    EXPECT_EQ(list->nearestChild(false), &items[2]->gameObject());
}

TEST_F(Scroll, ItemsOutsideTheViewAreClippedFromTouches) {
    // Item 3 sits 600 to the right of the centre, past the 400 half-width of the view.
    EXPECT_EQ(root->hitTest({540 + 600, 960}), nullptr);
    EXPECT_EQ(root->hitTest({540 + 200, 960}), items[1]->widget());
}

TEST_F(Scroll, HidingAChildRelaysTheRow) {
    items[1]->gameObject().setActive(false);
    // The row is laid out again during a frame. Item 2 then takes the hidden item's slot, 200 from
    // item 0 where it was 400 before.
    frame();
    EXPECT_NEAR(screenX(2) - screenX(0), 200, 0.01f);
}

}  // namespace
