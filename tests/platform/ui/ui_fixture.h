// A fresh engine world with one UI root, and helpers to run frames with touches.
#pragma once

#include <gtest/gtest.h>

#include "platform/engine/world.h"
#include "platform/ui/factory.h"
#include "platform/ui/kit.h"

namespace uitest {

using engine::Vec2;

// Base for the UI tests. The pointers are plain views into the current world, which TearDown
// resets, so nothing here deletes them.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::reset();
        world = &engine::World::get();
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so root is not
        // used while null.
        ASSERT_TRUE(ui::Kit::get().init()) << "fonts not found";
        root = ui::makeRoot(*world);
        setScreen({1080, 1920});
    }
    void TearDown() override { engine::World::reset(); }

    // Input and root each take the size; giving both the same one keeps touches and layout in the
    // same pixels.
    void setScreen(Vec2 px) {
        world->input().setScreenSize(px);
        root->setScreenSize(px);
    }
    // One frame; `feed` adds this frame's input events.
    template <class F>
    void frame(F&& feed, float dt = 1.0f / 60) {
        // Events are fed between beginFrame and step, so the step sees them as this frame's input.
        world->input().beginFrame();
        feed(world->input());
        world->step(dt, dt);
    }
    void frame(float dt = 1.0f / 60) {
        frame([](engine::Input&) {}, dt);
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Each touch helper runs a whole frame, so a tap spans two: press, then release.
    void down(Vec2 p) { frame([&](engine::Input& in) { in.touchDown(0, p); }); }
    void move(Vec2 p) { frame([&](engine::Input& in) { in.touchMove(0, p); }); }
    void up(Vec2 p) { frame([&](engine::Input& in) { in.touchUp(0, p); }); }
    void tap(Vec2 p) {
        down(p);
        up(p);
    }

    engine::World* world = nullptr;
    ui::UIRoot* root = nullptr;
};

}  // namespace uitest
