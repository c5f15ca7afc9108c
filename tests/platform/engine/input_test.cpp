#include <gtest/gtest.h>

#include "platform/engine/input.h"

using engine::Input;
using engine::InputDevice;
using engine::Key;
using engine::PadButton;
using engine::Vec2;

TEST(PadStick, TheDeadZoneReadsZeroAndTheRestIsRescaledToFullTravel) {
    struct Case {
        Vec2 raw;
        float length;  // of the stick as the game reads it
    };
    const float dz = Input::STICK_DEAD_ZONE;
    const Case cases[] = {
        {{0, 0}, 0},
        {{0.1f, -0.1f}, 0},                        // a worn stick at rest
        {{dz, 0}, 0},                              // the edge of the dead zone
        {{0, dz + (1 - dz) * 0.5f}, 0.5f},         // half way through the live range
        {{-1, 0}, 1},
        {{1, 1}, 1},                               // a square gate's corner is still full travel
        {{3, 0}, 1},                               // out-of-range readings are clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw.x << "," << c.raw.y);
        Input in;
        in.setPadStick(c.raw);
        EXPECT_NEAR(glm::length(in.padStick()), c.length, 1e-4f);
        if (c.length > 0) {
            // The direction is kept.
            EXPECT_NEAR(glm::dot(glm::normalize(in.padStick()), glm::normalize(glm::clamp(c.raw, Vec2(-1), Vec2(1)))), 1, 1e-4f);
        }
    }
}

TEST(InputDevice, FollowsWhatThePlayerUsedLast) {
    Input in;
    EXPECT_EQ(in.lastDevice(), InputDevice::Touch);
    in.keyPressed(Key::Tab);
    EXPECT_EQ(in.lastDevice(), InputDevice::Keys);
    in.setPadStick({0.1f, 0});  // resting in the dead zone says nothing
    EXPECT_EQ(in.lastDevice(), InputDevice::Keys);
    in.padButtonPressed(PadButton::A);
    EXPECT_EQ(in.lastDevice(), InputDevice::Pad);
    in.keyPressed(Key::F11);  // full screen is not playing with keys
    EXPECT_EQ(in.lastDevice(), InputDevice::Pad);
    in.touchDown(0, {10, 10});
    EXPECT_EQ(in.lastDevice(), InputDevice::Touch);
}

TEST(PadButtons, PressesLastOneFrameAndBIsTheBackKey) {
    Input in;
    in.beginFrame();
    in.padButtonPressed(PadButton::B);
    EXPECT_TRUE(in.padButtonDown(PadButton::B));
    EXPECT_TRUE(in.backPressed());
    in.beginFrame();
    EXPECT_TRUE(in.padButton(PadButton::B));
    EXPECT_FALSE(in.padButtonDown(PadButton::B));
    EXPECT_FALSE(in.backPressed());
    // Pressed and released within one frame still counts as a press.
    in.beginFrame();
    in.padButtonReleased(PadButton::B);
    in.padButtonPressed(PadButton::A);
    in.padButtonReleased(PadButton::A);
    EXPECT_TRUE(in.padButtonDown(PadButton::A));
    EXPECT_FALSE(in.padButton(PadButton::A));
    in.clear();
    EXPECT_EQ(in.padStick(), Vec2(0));
}
