#include <cmath>
#include <string>

#include "course/convert_to_coin_target.h"
#include "hazard_fixture.h"
#include "hazards/saw_blades.h"
#include "hazards/tree_cut_counter.h"

using namespace slopes;
using engine::Vec3;
using hazardtest::HazardTest;

namespace {

class SawBladesTest : public HazardTest {
protected:
    engine::GameObject* holder = nullptr;
    SawBlades* blades = nullptr;
    // Shared by all tests of the fixture so that the listener needs no capture, and therefore
    // emptied in each set-up.
    static inline std::vector<Vec3> cuts;

    void SetUp() override {
        HazardTest::SetUp();
        TreeCutCounter::install();
        cuts.clear();
        SawBladeAnimator::treeTransmutedEvent.add(&cuts, [](Vec3 p) { cuts.push_back(p); });
        // The converter rides with a skier facing down the slope.
        holder = engine::world().createObject("CoinConverter");
        holder->transform().setRotation(engine::lookRotation(Vec3(0, 0, -1)));
        blades = buildSawBlades(engine::world(), holder->transform());
    }
    void TearDown() override {
        SawBladeAnimator::treeTransmutedEvent.removeOwner(&cuts);
        TreeCutCounter::uninstall();
        HazardTest::TearDown();
    }
    // The holder is moved by hand, 0.15 units a frame at the default speed. In 1.5 s it covers
    // 13.5 units, well past the farthest tree at z = -8.
    void ski(float seconds, float speed = 9) {
        for (float t = 0; t < seconds; t += kDt) {
            holder->transform().translate(Vec3(0, 0, -speed * kDt));
            step();
        }
    }
    // Each object id is also the index of its pool.
    int inUse(ObjectId id) { return ObjectPool::Instance->poolers[static_cast<size_t>(id)]->inUse(); }
};

TEST_F(SawBladesTest, TheLevelScalesTheAssemblyAndTheReach) {
    blades->setLevel(4);
    EXPECT_FLOAT_EQ(blades->rootObject->localScale().x, 0.5f);
    for (engine::Transform* t : blades->bladeTriggers) EXPECT_FLOAT_EQ(t->localScale().z, 2.4f);
}

// The blades are drawn as large as they may be: at every level each stays within the width
// of its reach (a tree it seems to touch is one it cuts) and clear of the skier between them.
TEST_F(SawBladesTest, EachBladeStaysInsideItsReachAndClearOfTheSkierAtEveryLevel) {
    holder->transform().setRotation(engine::kQuatIdentity);
    for (int level : {0, 3, 6}) {
        blades->setLevel(level);
        ASSERT_EQ(blades->animators.size(), blades->bladeTriggers.size());
        for (size_t i = 0; i < blades->animators.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(level) + ", blade " + std::to_string(i));
            auto* disc = blades->animators[i]->gameObject().getComponentInChildren<engine::MeshRenderer>();
            auto* reach = blades->bladeTriggers[i]->gameObject().getComponent<engine::BoxCollider>();
            ASSERT_TRUE(disc && reach);
            const engine::Bounds b = disc->worldBounds();
            const float rx = blades->bladeTriggers[i]->position().x, half = reach->size.x * 0.5f;
            EXPECT_GE(b.min().x, rx - half - 1e-3f);
            EXPECT_LE(b.max().x, rx + half + 1e-3f);
            EXPECT_GE(std::min(std::abs(b.min().x), std::abs(b.max().x)), 0.35f) << "the blade cuts into the skier";
            // Big enough to read: wider than a coin at the smallest level.
            EXPECT_GT(b.max().x - b.min().x, 0.9f);
        }
    }
}

TEST_F(SawBladesTest, TreesEnteringTheReachAreCutInTurnEachLeavingACoin) {
    // Down the slope in front of the converter, on the right blade's side (the holder
    // faces -Z, so its right reach lies towards -X).
    const Vec3 spots[] = {{-1.6f, 0, -4}, {-1.8f, 0, -6}, {-1.5f, 0, -8}};
    std::vector<PooledItem*> trees;
    for (const Vec3& p : spots) trees.push_back(ObjectPool::getObject(ObjectId::tree1, p, engine::kQuatIdentity));
    // Coins are compared as a difference, so coins already in use do not matter.
    const int coinsBefore = inUse(ObjectId::coin);
    ski(1.5f);
    ASSERT_EQ(cuts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The trees stand at different z values, so matching them in order proves the order of the
        // cuts.
        EXPECT_NEAR(cuts[i].z, spots[i].z, 1e-3f) << "first come, first cut";
        EXPECT_FALSE(trees[i]->isActive);
    }
    EXPECT_EQ(inUse(ObjectId::coin) - coinsBefore, 3);
    EXPECT_EQ(TreeCutCounter::treesCut(), 3);
    Level::levelReset.invoke();
    EXPECT_EQ(TreeCutCounter::treesCut(), 0);
}

TEST_F(SawBladesTest, ATreeGivenBackBeforeItsTurnIsSkipped) {
    PooledItem* first = ObjectPool::getObject(ObjectId::tree2, Vec3(-1.6f, 0, -3), engine::kQuatIdentity);
    // Only 0.4 units behind the first, so it is in reach and waiting while the first has its turn.
    PooledItem* second = ObjectPool::getObject(ObjectId::tree2, Vec3(-1.6f, 0, -3.4f), engine::kQuatIdentity);
    // Both are in reach after a couple of frames; the second goes back to its pool first.
    ski(2 * kDt);
    second->dispose();
    ski(1.0f);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_FALSE(first->isActive);
    // The disposed tree is inactive as well, but it went back without being cut and must not be
    // counted.
    EXPECT_EQ(TreeCutCounter::treesCut(), 1);
}

TEST_F(SawBladesTest, OnlyTreesAreCut) {
    // Stands where a tree would be cut, so the empty list comes from its kind and not from its
    // distance.
    ObjectPool::getObject(ObjectId::rock1, Vec3(-1.6f, 0, -4), engine::kQuatIdentity);
    ski(1.0f);
    EXPECT_TRUE(cuts.empty());
}

}  // namespace
