/*
 * Boots the demo in the shared world, then checks that the meshes on show cover the course's mesh
 * names and that pressing the button updates its label.
 */
#include "app/demo.h"

#include <gtest/gtest.h>

#include "platform/engine/mesh.h"
#include "platform/engine/world.h"
#include "course/course_meshes.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_root.h"

namespace {

// Looks the label up afresh on each call and gives null when there is no button, so the test
// asserts on it before reading any text.
const ui::Label* buttonLabel() {
    engine::GameObject* b = ui::findByName("DemoButton");
    return b ? b->getComponentInChildren<ui::Label>() : nullptr;
}

TEST(Demo, ShowsEveryCourseObjectAndItsButtonCountsClicks) {
    engine::World::reset();
    engine::World& world = engine::World::get();
    app::bootDemo(world);
    for (int i = 0; i < 3; ++i) world.step(1 / 60.0f, 1 / 60.0f);

    // Every course object kind is on the slope (the low-quality stand-ins are not kinds).
    std::vector<engine::MeshRenderer*> renderers;
    world.findComponents<engine::MeshRenderer>(renderers);
    const auto& lib = engine::MeshLibrary::get();
    for (std::string_view name : slopes::courseMeshNames()) {
        if (name.ends_with("_low")) continue;
        bool shown = false;
        for (const engine::MeshRenderer* r : renderers) shown = shown || lib.name(r->mesh) == name;
        EXPECT_TRUE(shown) << name;
    }

    ASSERT_NE(buttonLabel(), nullptr);
    EXPECT_EQ(buttonLabel()->text(), "TAP ME");
    EXPECT_TRUE(ui::press("DemoButton"));
    world.step(1 / 60.0f, 1 / 60.0f);
    EXPECT_EQ(buttonLabel()->text(), "TAPPED 1 TIME");
    EXPECT_TRUE(ui::press("DemoButton"));
    // No world step comes between this press and the check, so the text has to change during the
    // press itself.
    EXPECT_EQ(buttonLabel()->text(), "TAPPED 2 TIMES");
    engine::World::reset();
}

}  // namespace
