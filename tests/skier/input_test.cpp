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
    finger(Vec2(screenXFor(3, 400), 400));
    EXPECT_NEAR(InputPositionTracker::relativeX, 3, 0.02f);
    EXPECT_NE(InputPositionTracker::inputScreenPoint.x, 0);
    finger(Vec2(screenXFor(-3, 1000), 1000));  // 78 % up the screen
    EXPECT_NEAR(InputPositionTracker::relativeX, 3, 0.02f);
    EXPECT_EQ(InputPositionTracker::inputScreenPoint, engine::Vec3(0));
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
