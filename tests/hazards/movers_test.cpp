/*
 * Tests the moving hazards (groomer, enemy skier and yeti) and the ability that freezes them.
 * Items come from the object pools, are stepped at 60 frames a second, and are checked by
 * position, flags and events. Down the slope is towards negative z. The yeti tests must advance
 * with frame() rather than run(), because frame() also moves the target and the victim; with run()
 * alone the yeti would chase something that stands still. Several cases dispose of an item and
 * take it again, since state left from its earlier use must not show.
 */
#include <cmath>

#include "buddies/follower.h"
#include "buddies/skier_state.h"
#include "hazard_fixture.h"
#include "hazards/follow_path_object.h"
#include "hazards/freeze_objects.h"
#include "hazards/snow_cat.h"
#include "hazards/yeti_follow.h"

using namespace slopes;
using engine::Vec3;
using hazardtest::HazardTest;

namespace {

class MoversTest : public HazardTest {};

TEST_F(MoversTest, AGroomerStopsAtTheSlopesEdgeAndNeverCrosses) {
    // Starts at x = 4.5 and faces along positive x, so it drives straight at the edge.
    PooledItem* cat = ObjectPool::getObject(ObjectId::Snowcat, Vec3(4.5f, 0, -10), engine::lookRotation(Vec3(1, 0, 0)));
    auto* groomer = cat->gameObject().getComponent<SnowCat>();
    groomer->onBecameVisible();
    float last = 4.5f;
    for (int i = 0; i < 60; ++i) {
        step();
        const float x = cat->transform().position().x;
        ASSERT_LT(x, SnowCat::EDGE_X);
        // Equality is allowed because the groomer stands still once it has stopped; turning back
        // would fail.
        ASSERT_GE(x, last);
        last = x;
    }
    // Leaves a gap of at most 1/60, about 0.017 units, so stopping well short of the edge fails as
    // well.
    EXPECT_GT(last, SnowCat::EDGE_X - 1.0f / 60.0f) << "it drives up to the last step that stays inside";
}

TEST_F(MoversTest, AFrozenGroomerStandsUntilItIsTakenAgain) {
    PooledItem* cat = ObjectPool::getObject(ObjectId::Snowcat, Vec3(0, 0, -10), engine::lookRotation(Vec3(1, 0, 0)));
    auto* groomer = cat->gameObject().getComponent<SnowCat>();
    groomer->onBecameVisible();
    // The freeze goes in through the general reference component and has to reach the groomer
    // behind it.
    cat->gameObject().getComponent<MovinObjectRef>()->freeze();
    run(1.0f);
    EXPECT_FLOAT_EQ(cat->transform().position().x, 0);
    EXPECT_TRUE(groomer->freezeObject->activeSelf());
    cat->dispose();
    PooledItem* again = ObjectPool::getObject(ObjectId::Snowcat, Vec3(0, 0, -10), engine::kQuatIdentity);
    // A groomer taken after the frozen one was given back must not come with the flag still set.
    EXPECT_FALSE(again->gameObject().getComponent<SnowCat>()->freezed);
}

TEST_F(MoversTest, AnEnemySkierSkisAtItsShareOfTheCourseSpeed) {
    LevelData::currentMaxSpeed = 20;
    PooledItem* item = ObjectPool::getObject(ObjectId::SkiierEnemy, Vec3(0, 0, -10), engine::kQuatIdentity);
    auto* enemy = item->gameObject().getComponent<FollowPathObject>();
    // The sideways curve goes from -1 at time 0 to 1 at time 1.
    engine::AnimationCurve curve{{0, -1, 0, 0}, {1, 1, 0, 0}};
    FeaturePieceHooks::setEnemyPath(*item, curve, 0.5f, 0.5f, 0);
    run(1.0f);
    // Half of the course speed of 20 is 10 units a second, so one second leads from z = -10 to
    // -20. The tolerance of 0.2 covers one frame of travel, 10 / 60 or about 0.17.
    EXPECT_NEAR(item->transform().position().z, -20, 0.2f);
    // Uses the enemy's own elapsed time, so the check does not depend on how many frames run()
    // made of the second.
    EXPECT_NEAR(item->transform().position().x, curve.evaluate(enemy->timeElapsed) * enemy->xMagnitude, 1e-4f);
}

TEST_F(MoversTest, AnEnemyThatDoesNotMoveKeepsItsFacing) {
    // At speed 0 there is no displacement to take a facing from. A rotation built from a direction
    // of zero length can end in NaN, hence the test of each component before the angle is
    // compared.
    LevelData::currentMaxSpeed = 0;
    PooledItem* item = ObjectPool::getObject(ObjectId::SkiierEnemy, Vec3(1, 0, -10), engine::kQuatIdentity);
    const engine::Quat before = item->transform().rotation();
    run(0.5f);
    const engine::Quat after = item->transform().rotation();
    EXPECT_FALSE(std::isnan(after.w) || std::isnan(after.x) || std::isnan(after.y) || std::isnan(after.z));
    EXPECT_NEAR(engine::angleBetween(before, after), 0, 1e-3f);
}

// The yeti chases a target running down the slope with one skier just ahead of it.
class YetiTest : public HazardTest {
protected:
    engine::GameObject* target = nullptr;
    Follower* victim = nullptr;
    YetiFollow* yeti = nullptr;
    float speed = 9;

    void SetUp() override {
        // The base set-up has to come first: it resets the world, which would throw away the
        // objects created below.
        HazardTest::SetUp();
        LevelData::currentMaxSpeed = speed;
        target = engine::world().createObject("YetiFollowTarget");
        SkierState::yetiFollowTarget = &target->transform();
        engine::GameObject* v = engine::world().createObject("Victim");
        auto* body = v->addComponent<engine::CapsuleCollider>();
        body->isBody = true;
        body->isTrigger = false;
        body->radius = 0.3f;
        body->center = Vec3(0, 0.7f, 0);
        victim = v->addComponent<Follower>();
        victim->mCollider = body;
        // This static would carry over from an earlier test; a time far in the past keeps an old
        // hit from passing as a recent one.
        Follower::lastHitTime = -1e9;
        // Placed 5 units up the slope from the target, so it has to catch up first.
        PooledItem* item = ObjectPool::instantiateCached("Yeti", Vec3(0, 0, 5), engine::kQuatIdentity);
        ASSERT_NE(item, nullptr);
        yeti = item->gameObject().getComponent<YetiFollow>();
        yeti->attackCount = 2;
    }
    void TearDown() override {
        // Cleared before the base class resets the world, since the pointer refers to an object of
        // that world.
        SkierState::yetiFollowTarget = nullptr;
        HazardTest::TearDown();
    }
    // Moves the target by 9 / 60 = 0.15 units and puts the victim 1.5 units further down the
    // slope, then steps the world, so the yeti reacts to this frame's positions.
    void frame() {
        Vec3 p = target->transform().position() + Vec3(0, 0, -speed * kDt);
        target->transform().setPosition(p);
        victim->transform().setPosition(p + Vec3(0, 0, -1.5f));
        step();
    }
};

TEST_F(YetiTest, WithTwoAttacksItStrikesFallsBackClosesInAgainAndGivesUp) {
    // Static so that the listener can reach it without a capture; its address also serves as the
    // owner key for removal. Being static, it is set back to 0 by hand.
    static int hits;
    hits = 0;
    YetiFollow::characterHitEvent.add(&hits, [] { ++hits; });
    std::vector<float> speedsAfterAttacks;
    int attacks = 0;
    bool chasedAgain = false;
    for (int i = 0; i < 60 * 12; ++i) {
        frame();
        // Watching the count each frame catches the speed right after the strike. With a course
        // speed of 9 the two values are 6.75 and 4.5.
        if (yeti->attacks != attacks) {
            attacks = yeti->attacks;
            speedsAfterAttacks.push_back(yeti->moveSpeed);
        }
        if (attacks == 1 && yeti->follow) chasedAgain = true;
    }
    YetiFollow::characterHitEvent.removeOwner(&hits);
    ASSERT_EQ(speedsAfterAttacks.size(), 2u) << "two strikes and no third";
    EXPECT_FLOAT_EQ(speedsAfterAttacks[0], 0.75f * speed) << "falls back after the first";
    EXPECT_FLOAT_EQ(speedsAfterAttacks[1], 0.5f * speed) << "gives up after the last";
    EXPECT_TRUE(chasedAgain) << "closes in again from more than 3.6 units";
    EXPECT_EQ(hits, 1) << "the first strike killed the skier; the second found only its death pose";
    EXPECT_FALSE(victim->alive);
    EXPECT_FALSE(yeti->follow);
}

TEST_F(YetiTest, AStrikeDuringAHeadStartKillsNobody) {
    Controller::isInvulnerable = true;
    for (int i = 0; i < 60 * 3; ++i) frame();
    // Without this check the test would also pass if the yeti had never struck at all.
    EXPECT_GE(yeti->attacks, 1);
    EXPECT_TRUE(victim->alive);
}

TEST_F(YetiTest, ItsGoingIsAnnouncedOnceWithItsPooledItem) {
    static int completed;
    static const PooledItem* gone;
    completed = 0;
    gone = nullptr;
    YetiFollow::yetiCompleted.add(&completed, [] { ++completed; });
    FeaturePieceHooks::yetiGone.add(&completed, [](const PooledItem* p) { gone = p; });
    PooledItem* item = yeti->gameObject().getComponent<PooledItem>();
    item->dispose();
    // Giving the same item back a second time must not announce it again.
    item->dispose();
    step();
    YetiFollow::yetiCompleted.removeOwner(&completed);
    FeaturePieceHooks::yetiGone.removeOwner(&completed);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(gone, item);
}

TEST_F(MoversTest, FreezeCooldownFallsOneSecondALevel) {
    const float expected[] = {6, 5, 4, 3, 2, 1, 0};
    for (int level = 0; level <= 6; ++level) EXPECT_FLOAT_EQ(FreezeObjects::cooldownForLevel(level), expected[level]) << level;
}

class FreezeTest : public HazardTest {
protected:
    FreezeObjects* freezer = nullptr;
    void SetUp() override {
        HazardTest::SetUp();
        engine::GameObject* holder = engine::world().createObject("FreezeAbility");
        freezer = buildFreezeObjects(engine::world(), holder->transform());
        // The cooldown is a static, set here to the value of level 0 so that the tests do not
        // depend on an earlier one.
        FreezeObjects::coolDown = 6;
    }
    SnowCat* groomerAt(float z) {
        PooledItem* cat = ObjectPool::getObject(ObjectId::Snowcat, Vec3(0, 0, z), engine::kQuatIdentity);
        return cat->gameObject().getComponent<SnowCat>();
    }
};

TEST_F(FreezeTest, TheBoltTakesTheNearestGroomerNotFrozenYet) {
    SnowCat* nearer = groomerAt(-3);
    SnowCat* farther = groomerAt(-7);
    // The nearer groomer would win on distance; freezing it first shows that the bolt passes over
    // those already frozen.
    nearer->onFreeze();
    run(0.3f);
    EXPECT_TRUE(farther->freezed);
    EXPECT_FALSE(freezer->isReady) << "the cooldown runs from the bolt";
}

TEST_F(FreezeTest, WithNothingInRangeTheReadySignalDropsForOneFrameEveryTry) {
    static std::vector<bool> signals;
    signals.clear();
    FreezeObjects::readyStateChangedEvent.add(&signals, [](bool r) { signals.push_back(r); });
    run(1.0f);
    FreezeObjects::readyStateChangedEvent.removeOwner(&signals);
    // Ready at once, then false/true for each of the tries at 0.1, 0.3, 0.5, 0.7, 0.9 s.
    ASSERT_GE(signals.size(), 9u);
    EXPECT_TRUE(signals[0]);
    // Walks over the false/true pairs after the first signal. Five tries give 1 + 5 * 2 = 11
    // signals; the minimum of 9 allows for the last try falling just outside the second.
    for (size_t i = 1; i + 1 < signals.size(); i += 2) {
        EXPECT_FALSE(signals[i]);
        EXPECT_TRUE(signals[i + 1]);
    }
}

}  // namespace

namespace {

TEST_F(YetiTest, TheKeptYetiChasesAfreshEachTimeItIsLetOut) {
    static int completed;
    completed = 0;
    // The listener hears every yeti, the fixture's own included, which stays out during this test.
    YetiFollow::yetiCompleted.add(&completed, [] { ++completed; });
    PooledItem* kept = ObjectPool::getDynamic("Yeti", Vec3(0, 0, 5), engine::kQuatIdentity);
    ASSERT_NE(kept, nullptr);
    auto* chaser = kept->gameObject().getComponent<YetiFollow>();
    chaser->attackCount = 1;
    for (int i = 0; i < 60 * 4; ++i) frame();
    EXPECT_EQ(chaser->attacks, 1);
    kept->dispose();
    EXPECT_EQ(completed, 1) << "given back, it is done";
    PooledItem* again = ObjectPool::getDynamic("Yeti", Vec3(0, 0, 5), engine::kQuatIdentity);
    YetiFollow::yetiCompleted.removeOwner(&completed);
    // The pool must hand back the same item, otherwise the checks below would look at a yeti that
    // was not let out again.
    ASSERT_EQ(again, kept);
    EXPECT_EQ(chaser->attacks, 0);
    EXPECT_TRUE(chaser->follow);
    EXPECT_TRUE(chaser->updating());
}

}  // namespace

namespace {

TEST_F(YetiTest, TheDisposerCanTakeTheYetiOnlyOnceItHasGivenUpOutOfSight) {
    yeti->attackCount = 1;
    ASSERT_NE(yeti->disposable, nullptr);
    for (int i = 0; i < 60 * 3; ++i) frame();
    ASSERT_EQ(yeti->attacks, 1);
    // The single attack is spent, but the reference stays empty until the yeti is hidden as well.
    // Only then does it name the pooled item that may be taken.
    EXPECT_EQ(yeti->disposable->reference, nullptr) << "still on screen, falling back";
    yeti->onHidden();
    EXPECT_FALSE(yeti->updating());
    EXPECT_EQ(yeti->disposable->reference, yeti->gameObject().getComponent<PooledItem>());
}

}  // namespace

namespace {

TEST_F(YetiTest, AFrozenYetiLeftBehindOutOfSightIsOutOfPlay) {
    for (int i = 0; i < 30; ++i) frame();
    yeti->freezed = true;  // frozen while on screen, as a bolt does
    // For a second the target runs on while the yeti is frozen, which puts another 9 units between
    // them.
    for (int i = 0; i < 60; ++i) frame();
    yeti->onHidden();
    // The test above gets the yeti out of play by a spent attack; here being frozen and out of
    // sight has to be enough.
    EXPECT_FALSE(yeti->updating());
    EXPECT_NE(yeti->disposable->reference, nullptr) << "the disposer may take it, so the course goes on";
}

}  // namespace
