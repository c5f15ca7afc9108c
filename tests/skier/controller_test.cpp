/*
 * Drives the player's skier through whole rounds: head start, steering, pause, reset and changes
 * of course speed. Level events start and end a round, the static Controller and
 * InputPositionTracker fields stand in for boosts and fingers, and the checks read position, yaw
 * and moveVelocity after a known number of steps. The slope runs towards negative z.
 */
#include <cmath>
#include <vector>

#include "skier_fixture.h"

namespace slopes::testing {
namespace {

using engine::Vec3;

float yawOf(const engine::Transform& t) {
    Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * engine::kRad2Deg;
}

TEST_F(SkierScene, AHeadStartBoughtBeforeTheRoundRushesDownAndEndsOnce) {
    Controller::headstartDistance = 500;
    Controller::headstarting = true;  // the boost, before the round starts
    // The listener captures nothing, so its counter must be static; it is zeroed below in case the
    // test runs twice in one process.
    static int ends = 0;
    ends = 0;
    Controller::headStartEnd.add(&ends, [] { ++ends; });
    Level::levelStart.invoke();
    EXPECT_TRUE(Controller::isInvulnerable);

    const float yawBefore = yawOf(skier->transform());
    run(1.0f);
    EXPECT_NEAR(controller->moveVelocity, 5 + 90, 0.5f);  // 90 units/s² from its speed
    EXPECT_NEAR(yawOf(skier->transform()), yawBefore, 1e-3f);
    InputPositionTracker::relativeX = 3;
    run(2.0f);
    // Three seconds at 90 would give 5 + 270 = 275, so this shows the cap at 250. The skier has
    // come roughly 417 units by now, short of the 500, and the end event has not been raised.
    EXPECT_FLOAT_EQ(controller->moveVelocity, 250);
    EXPECT_NEAR(skier->transform().position().y, 3, 1e-4f);
    EXPECT_EQ(ends, 0);

    while (Controller::headstarting && skier->transform().position().z > -600) step();
    EXPECT_EQ(ends, 1);
    EXPECT_LT(skier->transform().position().z, -500);
    EXPECT_FLOAT_EQ(controller->moveVelocity, courseMaxSpeed());
    EXPECT_FALSE(Controller::isInvulnerable);
    run(1.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(skier->transform().position().y, 0, 1e-4f);
}

TEST_F(SkierScene, SteeringTargetsBeyondFiveAreClamped) {
    Level::levelStart.invoke();
    for (float target : {8.0f, -12.0f}) {
        InputPositionTracker::relativeX = target;
        float furthest = 0;
        // Ten seconds is ample to cross from one wall to the other, and every frame is checked so
        // that an overshoot on the way cannot slip by.
        for (int i = 0; i < 600; ++i) {
            step();
            furthest = std::max(furthest, std::abs(skier->transform().position().x));
        }
        EXPECT_LE(furthest, 5.0f + 1e-4f);
        EXPECT_NEAR(std::abs(skier->transform().position().x), 5, 0.01f);
    }
}

TEST_F(SkierScene, APausedFrameMovesNothing) {
    Level::levelStart.invoke();
    InputPositionTracker::relativeX = 4;
    run(0.5f);
    const Vec3 at = skier->transform().position();
    const engine::Quat facing = skier->transform().rotation();
    const Vec3 cameraAt = rig->transform().position();
    // A step of zero length would turn any speed worked out as distance over time into NaN, which
    // is why the followers' positions are checked for finite values below.
    for (int i = 0; i < 10; ++i) step(0);
    EXPECT_EQ(skier->transform().position(), at);
    EXPECT_EQ(skier->transform().rotation(), facing);
    EXPECT_EQ(rig->transform().position(), cameraAt);
    for (auto* m : skier->getComponent<TargetToFollow>()->combinedFollowers) {
        Vec3 p = m->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}

TEST_F(SkierScene, ResetLeavesOneSkierAtTheOriginFacingDownTheSlope) {
    Level::levelStart.invoke();
    InputPositionTracker::relativeX = -3;
    Controller::headstarting = true;
    run(1.0f);
    Controller::addPlayer();

    static std::vector<int> seen;
    seen.clear();
    Controller::playerWillResetEvent.add(&seen, [] { seen.push_back(static_cast<int>(Controller::characterPosition.z)); });
    Level::levelReset.invoke();
    // Removed at once so that no later reset adds to the list.
    Controller::playerWillResetEvent.removeOwner(&seen);

    EXPECT_EQ(seen, std::vector<int>{0});  // raised with the skier back at its start
    EXPECT_EQ(Controller::alivePlayers(), 1);
    EXPECT_FLOAT_EQ(controller->moveVelocity, 5);
    EXPECT_FALSE(Controller::headstarting);
    EXPECT_FALSE(Controller::isInvulnerable);
    EXPECT_EQ(skier->transform().position(), controller->origin);
    EXPECT_NEAR(glm::length(skier->transform().forward() - Vec3(0, 0, -1)), 0, 1e-4f);
    EXPECT_FALSE(controller->enabled());
    const Vec3 before = skier->transform().position();
    run(0.5f);
    EXPECT_EQ(skier->transform().position(), before);  // idle until the level starts
}

TEST_F(SkierScene, TheCourseSpeedIsFollowedAtFivePerSecondSquaredUnlessEditing) {
    Level::levelStart.invoke();
    setCourseSpeed(10);
    // From 5 at 5 a second squared, one second reaches 10. The later change to 12 is half done
    // after 0.2 seconds, at 11.
    run(1.0f);
    EXPECT_NEAR(controller->moveVelocity, 10, 0.1f);
    run(1.0f);
    EXPECT_NEAR(controller->moveVelocity, 10, 1e-4f);
    setCourseSpeed(12);
    run(0.2f);
    EXPECT_NEAR(controller->moveVelocity, 11, 0.05f);
    Level::editMode = true;
    setCourseSpeed(20);
    // In edit mode a single step takes the full jump from 12 to 20.
    step();
    EXPECT_FLOAT_EQ(controller->moveVelocity, 20);
}

}  // namespace
}  // namespace slopes::testing
