/*
 * Checks where widgets end up on screen and which of them a touch finds. Each test builds a small
 * tree under the fixture's root, then compares screenRect with hand-computed pixels or asks
 * hitTest what lies at a point. Screen y grows upwards, so a rect's x and y are its lower-left
 * corner. Outside the parameterised windows the screen is 1080 by 1920 at scale 1, which makes
 * design units equal pixels and puts the centre at (540, 960).
 */
#include <cmath>

#include "ui_fixture.h"

using namespace uitest;
using engine::Vec2;

namespace {

// A window size and the scale it must give, the smaller of width / 1080 and height / 1920. For
// 1280 by 720 these are 1.185 and 0.375, so height decides; for 720 by 1600 they are 0.667 and
// 0.833, so width does.
struct ScreenCase {
    Vec2 screen;
    float scale;
};

class ScaledLayout : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScaledLayout, CentredAndEdgeAnchoredWidgetsLandWhereTheScaleRuleSays) {
    const ScreenCase c = GetParam();
    setScreen(c.screen);
    EXPECT_NEAR(root->scale(), c.scale, 1e-4f);

    ui::Button* centred = ui::makeButton(root->gameObject(), "Centred", "A", {200, 300}, {200, 100});
    ui::Button* corner = ui::makeButton(root->gameObject(), "Corner", "B", {-50, -50}, {100, 100});
    // With this anchor the offset of -50 runs from the window's top-right corner to the widget's
    // own top-right corner. The centre therefore lies 50 plus half of 100, or 100 design units, in
    // from both edges.
    corner->widget()->setAnchor({1, 1});

    const Vec2 mid = c.screen * 0.5f;
    // Offsets scale but the middle of the window does not: at 1280 by 720 the centre is (640 + 200
    // * 0.375, 360 + 300 * 0.375) = (715, 472.5).
    const Vec2 centre = mid + Vec2(200, 300) * c.scale;
    EXPECT_EQ(root->hitTest(centre), centred->widget());
    // Just inside and just outside the right edge (100 design units from the centre).
    EXPECT_EQ(root->hitTest(centre + Vec2(99 * c.scale, 0)), centred->widget());
    EXPECT_EQ(root->hitTest(centre + Vec2(101 * c.scale, 0)), nullptr);

    // The corner widget follows the window's top-right corner whatever its aspect.
    const Vec2 cornerCentre = c.screen - Vec2(100 * c.scale);
    EXPECT_EQ(root->hitTest(cornerCentre), corner->widget());
    ui::Rect r = corner->widget()->screenRect();
    EXPECT_NEAR(r.x + r.width, c.screen.x - 50 * c.scale, 0.01f);
    EXPECT_NEAR(r.y + r.height, c.screen.y - 50 * c.scale, 0.01f);

    // Design-area coordinates map the design rectangle onto the centred fitted area.
    Vec2 designOrigin = root->designToScreen({0, 0});
    // The origin is the lower-left corner of the fitted 1080 by 1920 area, half its size away from
    // the middle. At 1280 by 720 that is (640 - 202.5, 360 - 360) = (437.5, 0), leaving spare room
    // at the sides; at 720 by 1600 it is (0, 160), with the room above and below.
    EXPECT_NEAR(designOrigin.x, mid.x - 540 * c.scale, 0.01f);
    EXPECT_NEAR(designOrigin.y, mid.y - 960 * c.scale, 0.01f);
    // The two conversions must undo each other, whatever the scale and the offset of the fitted
    // area.
    Vec2 back = root->screenToDesign(root->designToScreen({123, 456}));
    EXPECT_NEAR(back.x, 123, 0.01f);
    EXPECT_NEAR(back.y, 456, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScaledLayout,
                         ::testing::Values(ScreenCase{{1080, 1920}, 1.0f},     // the design size
                                           ScreenCase{{540, 960}, 0.5f},       // same aspect, smaller
                                           ScreenCase{{1280, 720}, 0.375f},    // landscape: fit by height
                                           ScreenCase{{720, 1600}, 720.0f / 1080.0f}));  // tall: fit by width

TEST_F(UiFixture, ClippingPanelHidesTheOutsidePartOfAChildFromTouches) {
    ui::Sprite* panel = ui::makePanel(root->gameObject(), "Panel", {0, 0}, {400, 400}, {1, 1, 1, 1}, "UI-Panel", true);
    // The panel covers -200 to 200 from the middle and the button 150 to 350, so they share only
    // 150 to 200. The probes at 175 and 300 fall on either side of the panel's edge.
    ui::Button* b = ui::makeButton(panel->gameObject(), "Half", "X", {250, 0}, {200, 200});
    const Vec2 mid{540, 960};
    EXPECT_EQ(root->hitTest(mid + Vec2(175, 0)), b->widget());  // inside both
    EXPECT_EQ(root->hitTest(mid + Vec2(300, 0)), nullptr);      // inside the button, outside the panel
    // No frame runs between this change and the next hitTest, so clipping has to be read at the
    // time of the query.
    panel->clipChildren = false;
    EXPECT_EQ(root->hitTest(mid + Vec2(300, 0)), b->widget());
}

TEST_F(UiFixture, NestedClipsIntersect) {
    ui::Sprite* outer = ui::makePanel(root->gameObject(), "Outer", {0, 0}, {400, 400}, {1, 1, 1, 1}, "UI-Panel", true);
    // Outer spans -200 to 200 and inner 0 to 400, and the button fills inner, leaving 0 to 200
    // touchable. Clipping by the nearest panel alone would wrongly accept the probe at 250. The
    // miss at -50, which lies on outer, also shows that a panel made this way takes no touches
    // itself.
    ui::Sprite* inner = ui::makePanel(outer->gameObject(), "Inner", {200, 0}, {400, 400}, {1, 1, 1, 1}, "UI-Panel", true);
    ui::Button* b = ui::makeButton(inner->gameObject(), "B", "X", {0, 0}, {400, 400});
    const Vec2 mid{540, 960};
    EXPECT_EQ(root->hitTest(mid + Vec2(150, 0)), b->widget());   // in outer and inner
    EXPECT_EQ(root->hitTest(mid + Vec2(-50, 0)), nullptr);       // in outer, left of inner
    EXPECT_EQ(root->hitTest(mid + Vec2(250, 0)), nullptr);       // in inner, right of outer
}

TEST_F(UiFixture, HigherDepthIsHitFirstWhateverTheSiblingOrder) {
    ui::Button* top = ui::makeButton(root->gameObject(), "Top", "T", {0, 0}, {200, 200});
    ui::Button* under = ui::makeButton(root->gameObject(), "Under", "U", {0, 0}, {200, 200});
    EXPECT_EQ(root->hitTest({540, 960}), under->widget());  // later sibling draws on top
    // Depth outranks sibling order; the order only settles ties, as in the check before this one.
    top->widget()->depth = 5;
    EXPECT_EQ(root->hitTest({540, 960}), top->widget());
}

TEST_F(UiFixture, ScaledToNothingOrHiddenWidgetsTakeNoTouches) {
    ui::Button* b = ui::makeButton(root->gameObject(), "B", "X", {0, 0}, {200, 200});
    b->widget()->setScale(0.0f);
    EXPECT_EQ(root->hitTest({540, 960}), nullptr);
    // Scale goes back to 1 first; otherwise the miss after setActive could still be due to the
    // zero scale.
    b->widget()->setScale(1.0f);
    b->gameObject().setActive(false);
    EXPECT_EQ(root->hitTest({540, 960}), nullptr);
}

TEST_F(UiFixture, RotationAndParentScaleApplyToHits) {
    ui::Widget* holder = ui::makeWidget(root->gameObject(), "Holder", {0, 0}, {100, 100});
    holder->setScale(2.0f);
    ui::Button* bar = ui::makeButton(holder->gameObject(), "Bar", "", {0, 0}, {100, 10});
    bar->transform().setLocalEulerAngles({0, 0, 90});
    // The bar now stands upright and twice as large: 20 wide, 200 tall.
    EXPECT_EQ(root->hitTest({540, 960 + 90}), bar->widget());
    // Each probe catches a different mistake. Without the rotation the bar would be 200 wide and
    // 20 tall, so this point would hit; without the parent's scale it would reach only 50 up, and
    // the probe at 90 above would miss.
    EXPECT_EQ(root->hitTest({540 + 90, 960}), nullptr);
}

TEST_F(UiFixture, StretchedWidgetFillsItsParentLessMargins) {
    ui::Widget* box = ui::makeWidget(root->gameObject(), "Box", {100, 0}, {400, 200});
    ui::Widget* fill = ui::makeWidget(box->gameObject(), "Fill");
    // The margins are left, bottom, right and top. The box's lower-left corner is (440, 860), so
    // the fill starts at (450, 880) and measures 400 - 10 - 30 = 360 by 200 - 20 - 40 = 140.
    fill->stretchToParent(10, 20, 30, 40);
    ui::Rect r = fill->screenRect();
    EXPECT_NEAR(r.x, 540 + 100 - 200 + 10, 0.01f);
    EXPECT_NEAR(r.y, 960 - 100 + 20, 0.01f);
    EXPECT_NEAR(r.width, 400 - 40, 0.01f);
    EXPECT_NEAR(r.height, 200 - 60, 0.01f);
}

TEST_F(UiFixture, PlainObjectsPassTheirParentsRectThrough) {
    ui::Widget* box = ui::makeWidget(root->gameObject(), "Box", {0, 0}, {400, 200});
    // This object carries no widget and so has no rect of its own. The corner widget below it must
    // still anchor to the box, whose lower-left corner is (340, 860).
    engine::GameObject* tweenRoot = world->createObject("TweenRoot", &box->transform());
    ui::Widget* corner = ui::makeWidget(*tweenRoot, "Corner", {0, 0}, {20, 20});
    corner->setAnchor({0, 0});
    ui::Rect r = corner->screenRect();
    EXPECT_NEAR(r.x, 540 - 200, 0.01f);
    EXPECT_NEAR(r.y, 960 - 100, 0.01f);
    // Scaling the plain object scales everything below it about its origin.
    tweenRoot->transform().setLocalScale({0.5f, 0.5f, 1});
    r = corner->screenRect();
    // The plain object sits at the box's centre, x = 540. Halving pulls the left edge from 200
    // away to 100 away and shrinks the width from 20 to 10.
    EXPECT_NEAR(r.x, 540 - 100, 0.01f);
    EXPECT_NEAR(r.width, 10, 0.01f);
}

TEST_F(UiFixture, FindByNameSearchesActiveObjectsAndPaths) {
    ui::Widget* menu = ui::makeWidget(root->gameObject(), "Menu");
    ui::Button* play = ui::makeButton(menu->gameObject(), "Play", "PLAY", {0, 0}, {300, 120});
    ui::Widget* other = ui::makeWidget(root->gameObject(), "Other");
    ui::makeButton(other->gameObject(), "Play", "AGAIN", {0, 0}, {300, 120});
    EXPECT_EQ(root->findByName("Menu/Play"), &play->gameObject());
    EXPECT_EQ(root->find<ui::Button>("Menu/Play"), play);
    // Only the menu is switched off; the button's own flag stays on. The search must therefore
    // skip whole inactive branches, which makes the bare name find the second Play and the full
    // path find nothing.
    menu->gameObject().setActive(false);
    ASSERT_NE(root->findByName("Play"), nullptr);
    EXPECT_NE(root->findByName("Play"), &play->gameObject());
    EXPECT_EQ(root->findByName("Menu/Play"), nullptr);
    EXPECT_EQ(root->findByName("Nope"), nullptr);
    EXPECT_EQ(root->findByName(""), nullptr);
}

}  // namespace
