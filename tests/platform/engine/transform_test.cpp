/*
 * Builds small parent and child trees in the shared World and checks the poses that come out of
 * them. Values are set on one side, local or world, and read back on the other, so both directions
 * of the conversion through the parent are covered. Reparenting is tested for what it keeps, what
 * it refuses and how it switches components on and off. No test steps the world, so each expected
 * effect has to be in place as soon as the call returns.
 */
#include <gtest/gtest.h>

#include "platform/engine/world.h"

using namespace engine;

namespace {

::testing::AssertionResult near3(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    // Measures the distance between the two points, so the tolerance covers all three axes
    // together.
    if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}
::testing::AssertionResult sameRotation(const Quat& a, const Quat& b, float eps = 1e-4f) {
    // A quaternion and its negation are the same rotation, so a dot product near -1 matches as
    // well as one near 1.
    if (std::abs(std::abs(glm::dot(a, b)) - 1.0f) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "dot " << glm::dot(a, b);
}

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { World::reset(); }
    World& w = World::get();
    Transform& make(const char* name, Transform* parent = nullptr) { return w.createObject(name, parent)->transform(); }
};

TEST_F(TransformTest, WorldPoseUnderARotatedScaledParent) {
    Transform& parent = make("parent");
    parent.setLocalPosition(Vec3(10, 0, 0));
    parent.setLocalEulerAngles(Vec3(0, 90, 0));  // +Z turns to +X
    parent.setLocalScale(Vec3(2));
    Transform& child = make("child", &parent);
    child.setLocalPosition(Vec3(0, 0, 1));
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by 10 along
    // X, giving 12. Scaling comes first, then rotation, then translation.
    EXPECT_TRUE(near3(child.position(), Vec3(12, 0, 0)));
    EXPECT_TRUE(near3(child.forward(), Vec3(1, 0, 0)));
    EXPECT_TRUE(near3(child.lossyScale(), Vec3(2)));
    EXPECT_TRUE(near3(child.transformPoint(Vec3(0, 0, 1)), Vec3(14, 0, 0)));
    EXPECT_TRUE(near3(child.inverseTransformPoint(Vec3(14, 0, 0)), Vec3(0, 0, 1)));

    // Moving the parent moves the child and bumps the child's version.
    uint32_t before = child.version();
    parent.setLocalPosition(Vec3(0, 5, 0));
    EXPECT_NE(child.version(), before);
    EXPECT_TRUE(near3(child.position(), Vec3(2, 5, 0)));

    // Setting the world pose under the parent lands there.
    child.setPosition(Vec3(1, 1, 1));
    EXPECT_TRUE(near3(child.position(), Vec3(1, 1, 1)));
    child.setRotation(euler(27, 180, 0));
    EXPECT_TRUE(sameRotation(child.rotation(), euler(27, 180, 0)));
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    Transform& parent = make("parent");
    parent.setPosition(Vec3(5, 0, 0));
    parent.setEulerAngles(Vec3(0, 0, 90));
    parent.setLocalScale(Vec3(1, 2, 1));
    Transform& a = make("a");
    a.setPosition(Vec3(1, 2, 3));
    a.setRotation(euler(0, 30, 0));
    a.setParent(&parent, true);
    EXPECT_TRUE(near3(a.position(), Vec3(1, 2, 3)));
    // World scale is left unchecked: under a turned parent with uneven scale, a rotated child can
    // pick up shear that no scale vector can express.
    EXPECT_TRUE(sameRotation(a.rotation(), euler(0, 30, 0)));

    Transform& b = make("b");
    b.setLocalPosition(Vec3(1, 0, 0));
    b.setParent(&parent, false);
    // With false the local values are carried over untouched, so exact equality holds here, while
    // the world position moves.
    EXPECT_EQ(b.localPosition(), Vec3(1, 0, 0));
    EXPECT_TRUE(near3(b.position(), Vec3(5, 1, 0)));  // +X turned to +Y

    // Back to the root keeps the world pose too.
    a.setParent(nullptr);
    EXPECT_TRUE(near3(a.position(), Vec3(1, 2, 3)));
    EXPECT_EQ(parent.childCount(), 1);
    // A cycle is refused.
    parent.setParent(&b);
    // b is already a child of parent, so the request would close a loop. It leaves parent at the
    // root.
    EXPECT_EQ(parent.parent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAMirroredParentKeepsTheSign) {
    Transform& mirror = make("mirror");
    mirror.setLocalScale(Vec3(-1, 1, 1));
    Transform& t = make("t");
    t.setLocalScale(Vec3(2, 2, 2));
    t.setParent(&mirror, true);
    // The world scale stays 2 on X, so the local value becomes 2 / -1 = -2.
    EXPECT_TRUE(near3(t.localScale(), Vec3(-2, 2, 2)));
    EXPECT_TRUE(near3(t.lossyScale(), Vec3(2, 2, 2)));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisables) {
    struct Count : Component {
        int enables = 0, disables = 0;
        void onEnable() override { ++enables; }
        void onDisable() override { ++disables; }
    };
    Transform& off = make("off");
    off.gameObject().setActive(false);
    Transform& t = make("t");
    auto* c = t.gameObject().addComponent<Count>();
    t.setParent(&off);
    EXPECT_EQ(c->disables, 1);
    EXPECT_FALSE(t.gameObject().activeInHierarchy());
    t.setParent(nullptr);
    // The first enable came when the component was added to an active object, the second when t
    // left the inactive parent. The active flag of t itself was never touched.
    EXPECT_EQ(c->enables, 2);
}

TEST_F(TransformTest, EulerRoundTripThroughTheTransform) {
    Transform& t = make("t");
    const Vec3 cases[] = {{27, 180, 0}, {10, 20, 30}, {350, 0, 5}, {0, 270, 90}};
    for (const Vec3& e : cases) {
        t.setLocalEulerAngles(e);
        // Angles are compared as plain numbers, so 350 must come back as 350 and not as -10. The
        // tolerance is wider because floats near 350 are already about 0.00003 apart.
        EXPECT_TRUE(near3(t.localEulerAngles(), e, 1e-3f));
        t.setEulerAngles(e);
        EXPECT_TRUE(near3(t.eulerAngles(), e, 1e-3f));
    }
}

TEST_F(TransformTest, FindByPathSkipsDestroyed) {
    Transform& root = make("root");
    Transform& arm = make("arm", &root);
    Transform& hand = make("hand", &arm);
    EXPECT_EQ(root.find("arm/hand"), &hand);
    EXPECT_EQ(root.find("arm/foot"), nullptr);
    EXPECT_TRUE(hand.isChildOf(&root));
    w.destroy(&hand.gameObject());
    EXPECT_EQ(root.find("arm/hand"), nullptr);
}

}  // namespace
