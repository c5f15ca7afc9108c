#include <gtest/gtest.h>

#include "buddies/follow_path.h"
#include "buddies/path_array.h"
#include "platform/engine/world.h"

using namespace slopes;
using engine::Vec3;

namespace {

TEST(PathArray, NewestFirstAndWrapsAtCapacity) {
    engine::World::reset();
    auto* ring = engine::world().createObject("ring")->addComponent<PathArray>();
    ring->init(3);
    for (int i = 1; i <= 4; ++i) ring->insert(PositionData{Vec3(static_cast<float>(i), 0, 0), {}, 0});
    EXPECT_EQ(ring->count, 3);
    EXPECT_EQ(ring->getHead().position.x, 4);
    EXPECT_EQ(ring->getAt(1).position.x, 3);
    EXPECT_EQ(ring->getAt(2).position.x, 2);
    EXPECT_EQ(ring->getAt(3).position.x, 4);  // logical indexes wrap too
    for (int i = 0; i < 5; ++i) ring->removeLast();
    EXPECT_EQ(ring->count, 0);
}

class FollowPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::reset();
        head = engine::world().createObject("head");
        path = head->addComponent<FollowPath>();
    }
    void moveTo(Vec3 p) {
        head->transform().setPosition(p);
        path->record();
    }
    engine::GameObject* head = nullptr;
    FollowPath* path = nullptr;
};

TEST_F(FollowPathTest, StraightStartTrailLiesBehindTheHeadOneSpacingApart) {
    ASSERT_EQ(path->data->count, 80);
    for (int i : {0, 1, 40, 79}) EXPECT_FLOAT_EQ(path->data->getAt(i).position.z, static_cast<float>(i + 1));
    EXPECT_EQ(path->previousPosition, Vec3(0, 0, 1));
}

TEST_F(FollowPathTest, AFastFrameInsertsWholeSpacingsAndLeavesTheRest) {
    // The trail's newest point is at z = 1; moving to z = -2.5 covers 3.5 spacings.
    moveTo(Vec3(0, 0, -2.5f));
    EXPECT_FLOAT_EQ(path->data->getAt(0).position.z, -2);
    EXPECT_FLOAT_EQ(path->data->getAt(2).position.z, 0);
    EXPECT_FLOAT_EQ(path->data->getAt(3).position.z, 1);
    EXPECT_NEAR(glm::length(head->transform().position() - path->data->getAt(0).position), 0.5f, 1e-5f);
}

TEST_F(FollowPathTest, SamplesLieTheirDistanceBehindTheHeadAlongTheTrail) {
    // An L-shaped trail laid by hand: across the slope back to the corner at (0, -10),
    // then up the slope. The head is a quarter spacing past the newest point.
    for (int i = 0; i < 80; ++i) {
        Vec3 p = i <= 6 ? Vec3(6.0f - static_cast<float>(i), 0, -10) : Vec3(0, 0, -10.0f + static_cast<float>(i - 6));
        path->data->setAt(i, PositionData{p, engine::kQuatIdentity, 0});
    }
    head->transform().setPosition(Vec3(6.25f, 0, -10));
    struct Case {
        float distance;
        Vec3 expected;
    };
    const Case cases[] = {
        {0.0f, Vec3(6.25f, 0, -10)},  // on the head itself
        {0.1f, Vec3(6.15f, 0, -10)},  // between the newest point and the head
        {0.25f, Vec3(6.0f, 0, -10)},
        {0.6f, Vec3(5.65f, 0, -10)},  // less than a spacing, past the newest point
        {1.0f, Vec3(5.25f, 0, -10)},  // exactly one spacing
        {3.5f, Vec3(2.75f, 0, -10)},
        {6.25f, Vec3(0, 0, -10)},     // the corner
        {8.25f, Vec3(0, 0, -8)},      // round the corner, up the slope
        {9.5f, Vec3(0, 0, -6.75f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Vec3 p = path->getPosition(c.distance).position;
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
    }
}

}  // namespace
