#include <cmath>

#include "platform/ui/factory.h"
#include "platform/ui/ui_root.h"
#include "skier/slider_visuals.h"
#include "skier_fixture.h"

namespace slopes::testing {
namespace {

using engine::Vec2;

class InputTest : public SkierScene {
protected:
    void SetUp() override {
        SkierScene::SetUp();
        Level::levelStart.invoke();
    }
    // Feeds one frame of finger 0 and steps.
    void finger(Vec2 at, bool down = true, bool up = false) {
        engine::Input& in = engine::world().input();
        in.beginFrame();
        if (down) {
            if (in.touchCount() == 0)
                in.touchDown(0, at);
            else
                in.touchMove(0, at);
        }
        if (up) in.touchUp(0, at);
        step();
    }
    // The screen x that shows ground x `gx` at screen height y.
    float screenXFor(float gx, float y) {
        // Ground x runs either way across the screen, as the camera faces.
        const bool rising = *input->groundX(Vec2(720, y)) > *input->groundX(Vec2(0, y));
        float lo = -2000, hi = 2720;
        for (int i = 0; i < 60; ++i) {
            float mid = (lo + hi) / 2;
            float g = *input->groundX(Vec2(mid, y));
            if ((g < gx) == rising) lo = mid; else hi = mid;
        }
        return (lo + hi) / 2;
    }
};

TEST_F(InputTest, DragAccumulatesWithoutBoundWhereverTheFingerIs) {
    const float y = 900;  // the upper part of the screen counts for dragging
    finger(Vec2(screenXFor(0, y), y));
    finger(Vec2(screenXFor(4, y), y));
    finger(Vec2(screenXFor(4, y), y), false, true);
    finger(Vec2(screenXFor(-2, 300), 300));  // a new drag starts where it lands
    finger(Vec2(screenXFor(2, 300), 300));
    EXPECT_NEAR(InputPositionTracker::relativeX, 8, 0.02f);
}

TEST_F(InputTest, SliderIsAbsoluteAndIgnoresTheUpperFortyPercent) {
    InputPositionTracker::setUseSlider(true);
    // Low on the screen the slope is read across the skier's row.
    const float row = input->sliderGroundPoint(Vec2(0, 400)).y;
    EXPECT_GE(row, 400);
    finger(Vec2(screenXFor(3, row), 400));
    EXPECT_NEAR(InputPositionTracker::relativeX, 3, 0.02f);
    EXPECT_NE(InputPositionTracker::inputScreenPoint.x, 0);
    finger(Vec2(screenXFor(-3, 1000), 1000));  // 78 % up the screen
    EXPECT_NEAR(InputPositionTracker::relativeX, 3, 0.02f);
    EXPECT_EQ(InputPositionTracker::inputScreenPoint, engine::Vec3(0));
}

// With this camera the slope low on the screen spans only about +-3.5: the thumb at either end
// of its track must still take the skier to the walls, and the middle keeps it centred.
TEST_F(InputTest, TheSliderThumbReachesBothWallsFromTheBottomOfTheScreen) {
    InputPositionTracker::setUseSlider(true);
    ui::UIRoot* root = ui::makeRoot(engine::world(), "UIRoot", 0);
    engine::GameObject* slider = buildSliderWidget(root->gameObject());
    step();
    const float scale = root->scale();
    const float centreX = engine::world().input().screenSize().x / 2;
    const float y = ui::widgetOf(*slider)->position().y * scale;  // anchored to the bottom edge
    ASSERT_LT(y, 0.2f * engine::world().input().screenSize().y);
    const float leftX = centreX + slider->transform().find("Left")->localPosition().x * scale;
    const float rightX = centreX + slider->transform().find("Right")->localPosition().x * scale;
    struct Case {
        const char* where;
        float x;
        float atLeast, atMost;  // the steering target, in |x| across the slope
    };
    const Case cases[] = {
        {"left end of the track", leftX, Controller::MAX_STEER_X, 1e9f},
        {"right end of the track", rightX, Controller::MAX_STEER_X, 1e9f},
        {"centre", centreX, 0, 0.05f},
    };
    float ends[2] = {0, 0};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].where);
        finger(Vec2(cases[i].x, y));
        const float target = InputPositionTracker::relativeX;
        EXPECT_GE(std::abs(target), cases[i].atLeast);
        EXPECT_LE(std::abs(target), cases[i].atMost);
        if (i < 2) ends[i] = target;
        finger(Vec2(cases[i].x, y), false, true);
    }
    EXPECT_LT(ends[0] * ends[1], 0) << "both ends steer to the same side";
}

TEST_F(InputTest, KeysMoveTheTargetSteadilyWithinReach) {
    engine::Input& in = engine::world().input();
    InputPositionTracker::relativeX = 8;  // beyond reach after a drag
    in.beginFrame();
    in.keyPressed(engine::Key::Left);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_NEAR(InputPositionTracker::relativeX, 5 - 10 * 0.5f, 0.01f);
    in.keyReleased(engine::Key::Left);
    in.keyPressed(engine::Key::D);
    for (int i = 0; i < 120; ++i) step();
    EXPECT_FLOAT_EQ(InputPositionTracker::relativeX, 5);
}

TEST_F(InputTest, TheModeChoiceIsSavedAtOnce) {
    EXPECT_FALSE(InputPositionTracker::inputIntroduced());
    FlowHooks::chooseInput(true);
    InputPositionTracker::resetStatics();  // a new process reads the record back
    EXPECT_TRUE(InputPositionTracker::inputIntroduced());
    EXPECT_TRUE(InputPositionTracker::useSlider());
}

}  // namespace
}  // namespace slopes::testing
