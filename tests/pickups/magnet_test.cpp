#include "characters/ability_holders.h"
#include "characters/ability_kinds.h"
#include "course/object_pool.h"
#include "pickups/coin_object.h"
#include "pickups/collected_coins.h"
#include "pickups/pickups_install.h"
#include "pickups_fixture.h"
#include "platform/engine/physics.h"

namespace slopes::testing {
namespace {

using engine::Vec3;

// Adds templates, ability holders, pools and a movable player position to the pickup fixture. The
// player is static so that the captureless hook can read it.
class MagnetTest : public PickupsTest {
protected:
    void SetUp() override {
        PickupsTest::SetUp();
        registerPickupTemplates(engine::world());
        registerAbilityHolders(engine::world());
        ObjectPool::InitPools();
        CollectedCoins::clear();
        // Read anew at each call, so a test can move the player while a coin is in the air.
        LevelHooks::characterPosition = [] { return player; };
    }
    void TearDown() override {
        // The pool goes before the base teardown clears the process state; the check covers a pool
        // that was never made or is already gone.
        if (ObjectPool::Instance) engine::world().destroyImmediate(&ObjectPool::Instance->gameObject());
        PickupsTest::TearDown();
    }
    // A skier carrying the magnet: a root with the holder below it.
    CoinMagnetAbility* magnetSkier(Vec3 at) {
        engine::GameObject* skier = engine::world().createObject("MagnetSkier");
        skier->transform().setPosition(at);
        // The holder is a child of the skier, so it moves with the skier and is switched off along
        // with it.
        engine::GameObject* holder = engine::world().instantiate("Abilities/CoinMagnet_abilities", &skier->transform());
        return holder->getComponentInChildren<CoinMagnetAbility>();
    }
    CoinObject* coinAt(Vec3 at) {
        // Gives null if the pooled object is not a CoinObject.
        return dynamic_cast<CoinObject*>(ObjectPool::getObject(ObjectId::coin, at, engine::kQuatIdentity));
    }
    static inline Vec3 player{0, 0, 0};
};

TEST_F(MagnetTest, TheRadiusGrowsWithTheLevel) {
    CoinMagnetAbility* magnet = magnetSkier(Vec3(0));
    ASSERT_NE(magnet, nullptr);
    // The radius is 1.5 + 0.25 * level, so level 4 gives 2.5.
    const float radius[] = {1.5f, 1.75f, 2.0f, 2.25f, 2.5f, 2.75f, 3.0f};
    for (int level = 0; level <= 6; ++level) {
        magnet->setAbilityLevel(level);
        magnet->refresh();
        EXPECT_FLOAT_EQ(magnet->m_collider->radius, radius[level]) << level;
    }
}

TEST_F(MagnetTest, ACoinIsCountedWhenItsFlyingCoinArrives) {
    CoinMagnetAbility* magnet = magnetSkier(Vec3(0, 0, 0));
    magnet->applyAbility();
    // The coin lies 1.3 from the skier (the root of 1.44 + 0.25), inside even the level zero
    // radius of 1.5.
    CoinObject* coin = coinAt(Vec3(1.2f, 0, -0.5f));
    step();  // the sphere meets the coin
    EXPECT_FALSE(coin->isActive);  // swapped for a flying coin, not counted yet
    EXPECT_FLOAT_EQ(CollectedCoins::totalCollected(), 0.0f);
    // Waits at most 30 steps, half a second of game time, and stops at the first count so that a
    // coin counted twice in one step would show.
    for (int i = 0; i < 30 && CollectedCoins::totalCollected() == 0; ++i) step();
    EXPECT_FLOAT_EQ(CollectedCoins::totalCollected(), 2.0f);
}

TEST_F(MagnetTest, OnlyCoinsAreAttracted) {
    CoinMagnetAbility* magnet = magnetSkier(Vec3(0));
    magnet->applyAbility();
    // Built by hand on the collectables layer at distance 1 with radius 0.4, well inside the
    // magnet's reach, so its kind and not its distance must be what spares it.
    engine::GameObject* letter = engine::world().createObject("Letter");
    letter->layer = engine::kLayerCollectables;
    letter->transform().setPosition(Vec3(1, 0, 0));
    auto* c = letter->addComponent<engine::SphereCollider>();
    c->radius = 0.4f;
    auto* item = letter->addComponent<CollectableObject>();  // kind DEFAULT, like a letter
    step();
    step();
    EXPECT_TRUE(item->isActive);
    EXPECT_EQ(letter->transform().position(), Vec3(1, 0, 0));
}

TEST_F(MagnetTest, AFlyingCoinWhoseSkierIsGoneFliesToThePlayer) {
    CoinMagnetAbility* magnet = magnetSkier(Vec3(0, 0, 0));
    magnet->applyAbility();
    coinAt(Vec3(1.0f, 0, -0.5f));
    step();
    // The carrier leaves the chain while its coin is in the air.
    magnet->gameObject().transform().parent()->gameObject().setActive(false);
    player = Vec3(-3, 0, 2);
    // The player is now away from the skier, and up to 60 steps leave the coin a second to cover
    // the distance.
    for (int i = 0; i < 60 && CollectedCoins::totalCollected() == 0; ++i) step();
    EXPECT_FLOAT_EQ(CollectedCoins::totalCollected(), 2.0f);
    // The static position outlives this test and SetUp does not reset it.
    player = Vec3(0);
}

TEST_F(MagnetTest, AStaleHandleAnswersNothing) {
    engine::GameObject* o = engine::world().createObject("Target");
    FollowTargetHandle h = FollowTargets::acquire(&o->transform());
    // Kept because release is given h itself; the copy stands for a holder that never heard of the
    // release.
    FollowTargetHandle copy = h;
    EXPECT_EQ(FollowTargets::resolve(copy), &o->transform());
    FollowTargets::release(h);
    EXPECT_EQ(FollowTargets::resolve(copy), nullptr);
    // The slot taken again by someone else still does not answer the old handle.
    engine::GameObject* other = engine::world().createObject("Other");
    FollowTargetHandle again = FollowTargets::acquire(&other->transform());
    // Shows that the slot really was reused. A slot number alone would therefore answer the old
    // handle with the new target.
    EXPECT_EQ(again.slot, copy.slot);
    EXPECT_EQ(FollowTargets::resolve(copy), nullptr);
}

// The magnet state is shared by the carriers: with two applied, removing one leaves it on and
// removing the second turns it off. The colliders follow their own carrier.
TEST_F(MagnetTest, TheMagnetIsOnWhileAnyCarrierIs) {
    CoinMagnetAbility* a = magnetSkier(Vec3(0));
    CoinMagnetAbility* b = magnetSkier(Vec3(5, 0, 0));
    a->applyAbility();
    b->applyAbility();
    a->removeAbility();
    EXPECT_TRUE(CoinMagnetAbility::isCoinMagnetOn());
    EXPECT_TRUE(b->m_collider->enabled());
    EXPECT_FALSE(a->m_collider->enabled());  // a dead carrier pulls nothing
    b->removeAbility();
    EXPECT_FALSE(CoinMagnetAbility::isCoinMagnetOn());
}

}  // namespace
}  // namespace slopes::testing
