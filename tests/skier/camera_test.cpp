/*
 * Checks the camera rig against the fixture's skier: its distance behind the chain, its shake and
 * its place for a given screen shape. Level events and static calls set each change off, and the
 * world is then stepped for a known time to see how far the rig has come.
 */
#include "skier_fixture.h"

namespace slopes::testing {
namespace {

TEST_F(SkierScene, ACameraChainOfFourSitsFourAndAHalfUnitsFurtherUpTheSlope) {
    Level::levelStart.invoke();
    run(1.0f);
    const float alone = follow->offset.z;
    EXPECT_NEAR(alone, CameraFollow::START_Z, 1e-4f);
    Controller::setPlayers(4);
    EXPECT_NEAR(follow->targetOffset.z - alone, 4.5f, 1e-4f);
    run(0.5f);
    EXPECT_NEAR(follow->offset.z - alone, 2.5f, 0.05f);  // gliding at 5 units per second
    run(1.0f);
    EXPECT_NEAR(follow->offset.z - alone, 4.5f, 1e-4f);
}

TEST_F(SkierScene, AtResetTheCameraJumpsToItsStartDistance) {
    Level::levelStart.invoke();
    run(2.0f);
    // No step follows, so the reset's listener has to move the rig itself.
    Level::levelReset.invoke();
    EXPECT_NEAR(rig->transform().position().z - skier->transform().position().z, CameraFollow::START_Z, 1e-4f);
}

TEST_F(SkierScene, ASecondHitDuringAShakeRestartsTheFadeInTheSameRoutine) {
    auto* shake = CameraShake::instance;
    ASSERT_NE(shake, nullptr);
    CameraShake::shake();
    run(0.3f);
    EXPECT_TRUE(shake->isRunning);
    // A second routine would raise this count, so an equal count shows the running one was reused.
    const size_t routines = engine::world().routines().runningCount();
    CameraShake::shake();
    EXPECT_EQ(engine::world().routines().runningCount(), routines);
    EXPECT_FLOAT_EQ(shake->shakeAmount, 2);
    run(0.6f);
    EXPECT_FALSE(shake->isRunning);
    EXPECT_EQ(shake->transform().localRotation(), engine::kQuatIdentity);
}

TEST_F(SkierScene, ATenBySixteenScreenPlacesTheRigAThirdOfTheWay) {
    // The ratio here is 0.625, against 0.5625 for the fixture's 720 by 1280.
    engine::world().input().setScreenSize(engine::Vec2(1000, 1600));
    step();
    auto* setup = rig->transform().child(0)->gameObject().getComponent<CameraAspectSetup>();
    const engine::Vec3 expected = setup->minPosition + (setup->maxPosition - setup->minPosition) / 3.0f;
    EXPECT_NEAR(glm::length(setup->transform().localPosition() - expected), 0, 1e-4f);
}

}  // namespace
}  // namespace slopes::testing
