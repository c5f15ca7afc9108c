/*
 * Tests how obstacles leaving the zone around the skier become counted near misses. The tests hand
 * colliders straight to the detector's onTriggerExit, so no real movement is needed and the gaps
 * between exits are exact. An accepted exit shows a burst at once but is confirmed and counted
 * only a moment later, and a death in between cancels it. Each test therefore runs on for a while
 * before it reads the counter.
 */
#include "hazard_fixture.h"
#include "hazards/near_miss_counter.h"
#include "hazards/near_miss_detector.h"
#include "hazards/nearmiss_effect.h"

using namespace slopes;
using hazardtest::HazardTest;

namespace {

class NearMissTest : public HazardTest {
protected:
    NearMissDetector* detector = nullptr;

    void SetUp() override {
        HazardTest::SetUp();
        NearMissCounter::install();
        engine::GameObject* skierObject = engine::world().createObject("Skier");
        detector = buildNearMissZone(engine::world(), *skierObject)->getComponent<NearMissDetector>();
        detector->onLevelStart();
        // Without this run the first exit of every test would come too early to be accepted.
        run(0.6f);  // past the detector's first allowed time
    }
    void TearDown() override {
        NearMissCounter::uninstall();
        HazardTest::TearDown();
    }
    engine::Collider& take(ObjectId id, float x) {
        PooledItem* item = ObjectPool::getObject(id, engine::Vec3(x, 0, -3), engine::kQuatIdentity);
        return *item->gameObject().getComponent<engine::Collider>();
    }
};

// One timing case: two exits and the gap between them. When sameCollider is set, the second kind
// is not used.
struct Pass {
    ObjectId first;
    ObjectId second;
    bool sameCollider;
    float gapSeconds;
    int expected;
    const char* why;
};

class NearMissTiming : public NearMissTest, public ::testing::WithParamInterface<Pass> {};

TEST_P(NearMissTiming, CountsWhatLeavesTheZone) {
    const Pass& p = GetParam();
    engine::Collider& a = take(p.first, -1);
    engine::Collider& b = p.sameCollider ? a : take(p.second, 1);
    detector->onTriggerExit(a);
    run(p.gapSeconds);
    detector->onTriggerExit(b);
    // Outlasts the confirmation delay of 0.07 s, so the second exit can reach the counter too.
    run(0.2f);
    EXPECT_EQ(NearMissCounter::nearMisses(), p.expected) << p.why;
}

// The gaps lie on either side of the half-second pause: a rock 0.3 s after a tree is dropped,
// giving 1, while at 0.6 s it counts, giving 2. The coin rows show that the pause starts even from
// an exit that does not count itself.
INSTANTIATE_TEST_SUITE_P(
    Passes, NearMissTiming,
    ::testing::Values(Pass{ObjectId::tree1, ObjectId::rock1, false, 0.3f, 1, "within half a second only the first counts"},
                      Pass{ObjectId::tree1, ObjectId::rock1, false, 0.6f, 2, "half a second apart both count"},
                      Pass{ObjectId::fence, ObjectId::fence, true, 0.6f, 1, "the same collider twice in a row counts once"},
                      Pass{ObjectId::coin, ObjectId::tree2, false, 0.3f, 0, "a coin never counts but starts the pause"},
                      Pass{ObjectId::coin, ObjectId::tree2, false, 0.6f, 1, "after the coin's pause the tree counts"}));

TEST_F(NearMissTest, TheEventCarriesTheObstaclesKindAfterTheConfirmation) {
    static std::vector<ObjectId> seen;
    seen.clear();
    NearMissDetector::nearMissObstacleEvent.add(&seen, [](ObjectId id) { seen.push_back(id); });
    detector->onTriggerExit(take(ObjectId::Rock3Big, 0));
    // One frame is about 0.017 s, short of the 0.07 s delay; the later 0.1 s goes past it.
    step();
    EXPECT_TRUE(seen.empty()) << "confirmed only 0.07 s later";
    run(0.1f);
    NearMissDetector::nearMissObstacleEvent.removeOwner(&seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], ObjectId::Rock3Big);
}

TEST_F(NearMissTest, DeathBeforeTheConfirmationCancelsItButTheBurstWasShown) {
    detector->onTriggerExit(take(ObjectId::tree1, 0));
    // Stops inside the delay, when the burst is already visible but the near miss is still
    // pending.
    run(0.05f);
    ASSERT_NE(NearmissEffect::Instance, nullptr);
    EXPECT_TRUE(NearmissEffect::Instance->gameObject().activeSelf());
    EXPECT_GT(NearmissEffect::Instance->m_system->aliveCount(), 0);
    detector->onPlayerDead();
    run(0.3f);
    EXPECT_EQ(NearMissCounter::nearMisses(), 0);
    // This id stands for nothing pending, so the cancelled obstacle cannot be confirmed later.
    EXPECT_EQ(detector->pendingNearMiss, ObjectId::random);
    EXPECT_FALSE(detector->enabled());
}

TEST_F(NearMissTest, TheCountStartsAgainAtEachLevelReset) {
    detector->onTriggerExit(take(ObjectId::tree1, 0));
    run(0.2f);
    ASSERT_EQ(NearMissCounter::nearMisses(), 1);
    // The counter follows this event by itself; no call to it is needed here.
    Level::levelReset.invoke();
    EXPECT_EQ(NearMissCounter::nearMisses(), 0);
}

TEST_F(NearMissTest, TheBurstSwitchesItselfOffWhenItsParticlesHaveDied) {
    detector->onTriggerExit(take(ObjectId::tree1, 0));
    run(1.5f);
    EXPECT_FALSE(NearmissEffect::Instance->gameObject().activeSelf());
}

}  // namespace
