/*
 * Checks the engine's math helpers against values worked out by hand and against properties such
 * as never overshooting the target. The tests go from interpolation and damping of numbers and
 * vectors to angles in degrees and then to quaternions. Two helpers do the inexact comparisons,
 * one for vectors and one for rotations, and print the values when they differ. The tests share no
 * state, except that a damping loop carries its velocity from call to call.
 */
#include "platform/engine/mathf.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

::testing::AssertionResult near3(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    // Compares the distance between the two points, so eps limits the error of all three axes
    // together.
    if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}
// Same rotation (q and -q are one rotation).
::testing::AssertionResult sameRotation(const Quat& a, const Quat& b, float eps = 1e-4f) {
    // The dot product is the cosine of half the angle between the rotations and hardly changes
    // near 1, so this test is coarser than it looks: 1e-4 lets through about 1.6 degrees.
    if (std::abs(std::abs(glm::dot(a, b)) - 1.0f) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "dot " << glm::dot(a, b);
}

TEST(MathTest, LerpFamilyClampsWhereItShould) {
    EXPECT_EQ(lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
    // Past the end it keeps going: 2 + (4 - 2) * 2 = 6, where the clamped form stops at 4.
    EXPECT_EQ(lerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_EQ(inverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // A falling range works too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(inverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    EXPECT_EQ(inverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_EQ(inverseLerp(3.0f, 3.0f, 3.0f), 0.0f);  // no division by zero
    EXPECT_EQ(clamp01(1.5f), 1.0f);
    EXPECT_EQ(clamp01(-0.5f), 0.0f);
}

TEST(MathTest, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(approximately(0.0f, 1e-7f));
    EXPECT_FALSE(approximately(0.0f, 1e-3f));
    // Neighbouring floats near one million are 0.0625 apart, so a difference of 0.5 is only eight
    // steps. A fixed small tolerance would refuse it.
    EXPECT_TRUE(approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(approximately(1e6f, 1e6f + 10.0f));
}

TEST(MathTest, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(moveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(moveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    // The vector (3, 4, 0) has length 5, so one unit along it is (0.6, 0.8, 0).
    EXPECT_TRUE(near3(moveTowards(Vec3(0), Vec3(3, 4, 0), 1.0f), Vec3(0.6f, 0.8f, 0)));
    // Start and target coincide, so there is no direction to normalize; the target must come back
    // instead of NaN.
    EXPECT_EQ(moveTowards(Vec3(1), Vec3(1), 1.0f), Vec3(1));
    EXPECT_EQ(moveTowards(Vec3(0), Vec3(3, 4, 0), 6.0f), Vec3(3, 4, 0));
}

TEST(MathTest, SmoothDampReachesTargetWithoutOvershootAndHonoursMaxSpeed) {
    // The first limit never bites. At 2 units a second the 10 units take at least 5 of the 10
    // simulated seconds, which leaves time to settle.
    for (float maxSpeed : {1000.0f, 2.0f}) {
        SCOPED_TRACE(maxSpeed);
        float x = 0, v = 0, prev = 0;
        const float dt = 1.0f / 60.0f;
        for (int i = 0; i < 600; ++i) {
            x = smoothDamp(x, 10.0f, v, 0.3f, maxSpeed, dt);
            ASSERT_LE(x, 10.0f);
            ASSERT_GE(x, prev);  // monotone: critically damped
            // The extra one percent allows for rounding in the difference of two nearby floats
            // divided by a small dt.
            ASSERT_LE((x - prev) / dt, maxSpeed * 1.01f);
            prev = x;
        }
        EXPECT_NEAR(x, 10.0f, 1e-3f);
    }
    // Roughly smoothTime to get most of the way there.
    float x = 0, v = 0;
    // 18 frames of 1/60 s are 0.3 s, exactly the smooth time.
    for (int i = 0; i < 18; ++i) x = smoothDamp(x, 1.0f, v, 0.3f, 1e9f, 1.0f / 60.0f);
    EXPECT_GT(x, 0.5f);
    EXPECT_LT(x, 0.95f);
    // A zero step changes nothing.
    EXPECT_EQ(smoothDamp(0.25f, 1.0f, v, 0.3f, 1e9f, 0.0f), 0.25f);

    Vec3 p(0), vel(0);
    for (int i = 0; i < 600; ++i) {
        p = smoothDamp(p, Vec3(3, 0, -4), vel, 0.2f, 1e9f, 1.0f / 60.0f);
        // The target (3, 0, -4) lies 5 from the origin, so leaving that radius would mean an
        // overshoot.
        ASSERT_LE(glm::length(p), 5.0f + 1e-4f);
    }
    EXPECT_TRUE(near3(p, Vec3(3, 0, -4), 1e-3f));
}

TEST(MathTest, AnglesWrap) {
    struct Case {
        float a, b, delta;
    };
    // Results lie above -180 and up to +180: half a turn comes out as +180 whichever way it is
    // written, and whole turns drop out, so 720 to 90 is 90.
    const Case cases[] = {{10, 30, 20}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180},
                          {720, 90, 90}, {-90, 90, 180}, {45, 45, 0}};
    for (const Case& c : cases) EXPECT_NEAR(deltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " -> " << c.b;
    // Takes the short way across zero and does not wrap the result: 350 + 0.5 * 20 = 360, not 0.
    EXPECT_NEAR(lerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(moveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    EXPECT_NEAR(repeat(-1.0f, 3.0f), 2.0f, 1e-6f);
    EXPECT_NEAR(repeat(7.0f, 3.0f), 1.0f, 1e-6f);
    // Goes up to 3 and back again, so 4 lands on 3 - 1 = 2.
    EXPECT_NEAR(pingPong(4.0f, 3.0f), 2.0f, 1e-6f);
    EXPECT_NEAR(pingPong(-1.0f, 3.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(angleBetween(Vec3(1, 0, 0), Vec3(0, 0, 5)), 90.0f, 1e-4f);
    EXPECT_EQ(angleBetween(Vec3(0), Vec3(1, 0, 0)), 0.0f);
}

TEST(MathTest, EulerOrderIsZThenXThenY) {
    // Rotating the forward axis by (x=90, y=90): Z first (nothing), X tips +Z down to -Y,
    // then Y leaves -Y alone; while +X is turned by Y to -Z.
    Quat q = euler(90, 90, 0);
    EXPECT_TRUE(near3(q * Vec3(0, 0, 1), Vec3(0, -1, 0)));
    EXPECT_TRUE(near3(q * Vec3(1, 0, 0), Vec3(0, 0, -1)));
    // The order matters: Z then X differs from X then Z.
    Quat zx = euler(90, 0, 90);
    EXPECT_TRUE(near3(zx * Vec3(1, 0, 0), Vec3(0, 0, 1)));  // Z sends +X to +Y, X sends +Y to +Z
    // In a quaternion product the right-hand factor acts first, so this is Z and then X.
    EXPECT_TRUE(sameRotation(zx, angleAxis(90, Vec3(1, 0, 0)) * angleAxis(90, Vec3(0, 0, 1))));
    // Yaw 180 faces down the slope.
    EXPECT_TRUE(near3(euler(0, 180, 0) * Vec3(0, 0, 1), Vec3(0, 0, -1)));
}

TEST(MathTest, EulerRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0},   {27, 0, 0},    {10, 20, 30}, {300, 45, 200},
                          {89, 10, 0}, {0, 180, 0},   {45, 359, 1}, {270, 0, 0} /* gimbal */};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(::testing::Message() << e.x << " " << e.y << " " << e.z);
        Quat q = euler(e);
        Vec3 back = eulerAngles(q);
        // Compares rotations instead of angles, because different angle triples can describe the
        // same rotation.
        EXPECT_TRUE(sameRotation(euler(back), q));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Near the poles X = 90 and X = 270, Y and Z turn about almost the same axis and the split
        // between them is not reliable. The cases 89 and 270 are therefore checked only as
        // rotations.
        if (e.x < 89 || e.x > 271) {
            EXPECT_TRUE(near3(back, e, 2e-3f));
        }
    }
}

TEST(MathTest, LookRotation) {
    EXPECT_TRUE(sameRotation(lookRotation(Vec3(0, 0, 1)), Quat(1, 0, 0, 0)));
    EXPECT_TRUE(sameRotation(lookRotation(Vec3(0, 0, -5)), euler(0, 180, 0)));
    Quat q = lookRotation(Vec3(1, 1, 0), Vec3(0, 1, 0));
    EXPECT_TRUE(near3(q * Vec3(0, 0, 1), glm::normalize(Vec3(1, 1, 0))));
    EXPECT_NEAR(glm::dot(q * Vec3(1, 0, 0), Vec3(0, 1, 0)), 0.0f, 1e-5f);  // right stays level
    // Straight down or up: still a proper rotation facing that way.
    for (Vec3 f : {Vec3(0, -1, 0), Vec3(0, 2, 0)}) {
        Quat l = lookRotation(f);
        EXPECT_NEAR(glm::length(l), 1.0f, 1e-5f);
        EXPECT_TRUE(near3(l * Vec3(0, 0, 1), glm::normalize(f)));
    }
    EXPECT_TRUE(sameRotation(lookRotation(Vec3(0, -1, 0)), euler(90, 0, 0)));
    // A zero vector has no direction, and the answer is exactly the identity.
    EXPECT_EQ(lookRotation(Vec3(0)), Quat(1, 0, 0, 0));
}

TEST(MathTest, RotateTowardsAndNlerp) {
    Quat a(1, 0, 0, 0), b = euler(0, 90, 0);
    EXPECT_NEAR(angleBetween(a, b), 90.0f, 1e-3f);
    Quat step = rotateTowards(a, b, 30);
    EXPECT_NEAR(angleBetween(a, step), 30.0f, 1e-3f);
    EXPECT_TRUE(sameRotation(rotateTowards(a, b, 120), b));  // no overshoot
    EXPECT_TRUE(sameRotation(rotateTowards(b, b, 5), b));
    // nlerp takes the short way even when the quaternions sit in opposite hemispheres.
    Quat mid = nlerp(a, -b, 0.5f);
    // -b is the same rotation as b. Blending without flipping its sign would go the long way round
    // and end 135 degrees from a.
    EXPECT_NEAR(angleBetween(a, mid), 45.0f, 1e-2f);
    EXPECT_NEAR(glm::length(mid), 1.0f, 1e-6f);
    EXPECT_TRUE(sameRotation(nlerp(a, b, 2.0f), b));
    EXPECT_TRUE(sameRotation(slerp(a, b, 0.5f), euler(0, 45, 0)));
}

}  // namespace
