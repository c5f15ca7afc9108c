#include <cmath>
#include <optional>

#include "platform/engine/physics.h"
#include "skier/autopilot.h"
#include "skier_fixture.h"

namespace slopes::testing {
namespace {

using engine::Vec3;

class AutopilotTest : public SkierScene {
protected:
    void place(int layer, Vec3 at, float radius = 0.6f) {
        engine::GameObject* o = engine::world().createObject("thing");
        o->layer = layer;
        o->addComponent<engine::SphereCollider>()->radius = radius;
        o->transform().setPosition(at);
    }
    Autopilot pilot{42};
};

TEST_F(AutopilotTest, SteersAroundWhatLiesAheadAndTowardsCoins) {
    struct Case {
        const char* what;
        int layer;
        Vec3 at;
        bool avoid;  // else: go for it
    };
    const Case cases[] = {
        {"tree straight ahead", engine::kLayerStaticObstacles, Vec3(0, 0.5f, -8), true},
        {"groomer ahead", engine::kLayerMovingObstacles, Vec3(0.5f, 0.5f, -5), true},
        {"coin to the side", engine::kLayerCollectables, Vec3(2.5f, 0.5f, -6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        place(c.layer, c.at);
        step();  // colliders join the physics when enabled
        const float x = pilot.chooseTarget(engine::world(), Vec3(0), 0);
        if (c.avoid)
            EXPECT_GT(std::abs(x - c.at.x), 1.2f);
        else
            EXPECT_NEAR(x, c.at.x, 0.6f);
        TearDown();
    }
}

TEST_F(AutopilotTest, AnEmptySlopeKeepsItsTarget) {
    EXPECT_FLOAT_EQ(pilot.chooseTarget(engine::world(), Vec3(1, 0, 0), 1), 0);
}

}  // namespace
}  // namespace slopes::testing

namespace slopes::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

TEST_F(AutopilotTest, ReadsTheSteeringTargetOffTheSkierNotOffTheGame) {
    struct Case {
        float target;
        float seen;  // beyond the walls the skier shows only how far it may go
    };
    const Case cases[] = {{0, 0}, {2.5f, 2.5f}, {-3, -3}, {8, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        SetUp();
        Level::levelStart.invoke();
        InputPositionTracker::relativeX = c.target;
        // Still on its way across, already heading for it.
        for (int i = 0; i < 12; ++i) step();
        if (c.target != 0) {
            EXPECT_GT(std::abs(controller->transform().position().x - c.seen), 0.05f) << "the skier is still moving";
        }
        std::optional<float> seen = Autopilot::seenTarget(controller->transform());
        ASSERT_TRUE(seen);
        EXPECT_NEAR(*seen, c.seen, 0.05f);
        TearDown();
    }
}

TEST_F(AutopilotTest, AGroomerDrivingAcrossIsAvoidedWhereItWillBe) {
    struct Case {
        const char* what;
        int layer;
        bool crossesTheLine;  // where it will be when the skier gets there
    };
    const Case cases[] = {
        {"a groomer driving towards the skier's line", engine::kLayerMovingObstacles, true},
        {"the same object standing still", engine::kLayerStaticObstacles, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        engine::GameObject* o = engine::world().createObject("groomer");
        o->layer = c.layer;
        o->addComponent<engine::SphereCollider>()->radius = 0.6f;
        o->transform().setPosition(Vec3(3, 0.5f, -8));
        step();
        Autopilot pilot{7};
        EXPECT_NEAR(pilot.chooseTarget(engine::world(), Vec3(0), 0), 0, 0.3f) << "nothing in the way yet";
        // A tenth of a second later the skier is a unit further down (10 a second) and
        // the groomer has come 0.3 across: in the 0.7 s until they meet it reaches x 0.6.
        if (c.crossesTheLine) o->transform().setPosition(Vec3(2.7f, 0.5f, -8));
        for (int i = 0; i < 6; ++i) step();
        const float x = pilot.chooseTarget(engine::world(), Vec3(0, 0, -1), 0);
        if (c.crossesTheLine)
            EXPECT_LT(x, -0.5f) << "it steered for " << x;
        else
            EXPECT_NEAR(x, 0, 0.3f);
        TearDown();
    }
}

TEST_F(AutopilotTest, SliderPointsAreWhereAThumbCanBeOverTheChosenSlope) {
    Level::levelStart.invoke();
    for (int i = 0; i < 30; ++i) step();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vec2 screen = engine::world().input().screenSize();
    // Both walls are in reach of a thumb low on the screen; far beyond them, the edge.
    for (float x : {-5.0f, -2.0f, 0.0f, 3.0f, 5.0f, 40.0f}) {
        SCOPED_TRACE(x);
        const Vec2 p = Autopilot::sliderPoint(*camera, screen, x, Controller::characterPosition.z);
        EXPECT_LT(p.y, screen.y * 0.3f);
        EXPECT_GE(p.y, 0);
        EXPECT_GE(p.x, screen.x * 0.03f - 0.5f);
        EXPECT_LE(p.x, screen.x * 0.97f + 0.5f);
        std::optional<float> steersTo = input->groundX(input->sliderGroundPoint(p));
        ASSERT_TRUE(steersTo);
        if (x < 10)
            EXPECT_NEAR(*steersTo, x, 0.05f) << "at " << p.x << "," << p.y;
        else
            EXPECT_GT(*steersTo, 5.0f) << "as far as the thumb reaches";
    }
}

}  // namespace
}  // namespace slopes::testing
