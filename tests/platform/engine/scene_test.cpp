// Scenes by index and templates by path.
#include <gtest/gtest.h>

#include "platform/engine/world.h"

using namespace engine;

namespace {

struct Marker : Component {
    // The counter is shared by all Marker instances and outlives a test, so SetUp zeroes it. It
    // counts onDestroy() calls, which lets a test tell an object that has merely vanished from
    // find() from one whose destruction has run.
    static inline int destroyed = 0;
    void onDestroy() override { ++destroyed; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::reset();
        Marker::destroyed = 0;
        w.registerScene(0, [](World& world) { world.createObject("splash")->addComponent<Marker>(); });
        w.registerScene(1, [](World& world) {
            GameObject* menu = world.createObject("menu");
            // The marker sits on the root alone, so destroying the two-object menu tree adds 1 to
            // the count, not 2.
            menu->addComponent<Marker>();
            world.createObject("button", &menu->transform());
        });
        w.registerScene(2, [](World& world) { world.createObject("slope")->addComponent<Marker>(); });
    }
    // Bound when the fixture is constructed, before SetUp() calls World::reset(), so the reset
    // must leave the same World object in place or this reference would dangle.
    World& w = World::get();
};

TEST_F(SceneTest, SingleReplacesAdditiveAdds) {
    w.loadScene(0, SceneLoadMode::Single);
    GameObject* loader = w.find("splash");
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->scene(), 0);

    w.loadScene(1, SceneLoadMode::Single);
    EXPECT_EQ(w.find("splash"), nullptr);  // gone from queries at once
    EXPECT_NE(w.find("menu"), nullptr);
    EXPECT_EQ(w.activeScene(), 1);
    EXPECT_FALSE(w.isLoaded(0));

    w.loadScene(2, SceneLoadMode::Additive);
    EXPECT_TRUE(w.isLoaded(1));
    EXPECT_TRUE(w.isLoaded(2));
    EXPECT_EQ(w.find("slope")->scene(), 2);
    EXPECT_EQ(w.find("button")->scene(), 1);  // children belong to their root's scene
    EXPECT_EQ(w.activeScene(), 1);

    w.step(0.1f, 0.1f);
    // The unloaded splash was hidden from find() straight away, but its onDestroy() waits for this
    // step. The menu and the slope are still loaded and add nothing.
    EXPECT_EQ(Marker::destroyed, 1);  // the splash, at the end of the frame
}

TEST_F(SceneTest, KeepAliveSurvivesSingleLoads) {
    w.loadScene(0, SceneLoadMode::Single);
    GameObject* loader = w.find("splash");
    GameObject* child = w.createObject("piece", &loader->transform());
    w.keepAlive(child);  // keeps its whole tree, from the root
    w.loadScene(1, SceneLoadMode::Single);
    w.loadScene(2, SceneLoadMode::Single);
    w.step(0.1f, 0.1f);
    EXPECT_EQ(w.find("splash"), loader);
    EXPECT_EQ(w.find("piece"), child);
    EXPECT_EQ(w.find("menu"), nullptr);
    // Three markers were created. The splash is kept alive, the slope belongs to the last scene
    // loaded, and the menu was replaced by it.
    EXPECT_EQ(Marker::destroyed, 1);  // only the menu
}

TEST_F(SceneTest, MergeMovesObjectsSoTheyLiveAndDieTogether) {
    w.loadScene(1, SceneLoadMode::Single);
    w.loadScene(2, SceneLoadMode::Additive);
    // The source comes first and the destination second: scene 2 stops being loaded and its slope
    // now reports scene 1. The next Single load therefore takes both the menu and the slope, one
    // marker each.
    w.mergeScenes(2, 1);
    EXPECT_FALSE(w.isLoaded(2));
    EXPECT_EQ(w.find("slope")->scene(), 1);
    w.loadScene(0, SceneLoadMode::Single);
    w.step(0.1f, 0.1f);
    EXPECT_EQ(w.find("slope"), nullptr);
    EXPECT_EQ(w.find("menu"), nullptr);
    EXPECT_EQ(Marker::destroyed, 2);
}

TEST_F(SceneTest, MissingSceneIsLoggedNotFatal) {
    w.loadScene(7, SceneLoadMode::Additive);
    // An index with no registered builder still counts as loaded, just with no objects in it.
    EXPECT_TRUE(w.isLoaded(7));
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST_F(SceneTest, TemplatesByPathMakeAFreshTreeEachTime) {
    int built = 0;
    // The builder holds a reference to a local counter, so it may run only while this test's frame
    // is alive.
    w.registerTemplate("Heads/fox", [&built](World& world) {
        ++built;
        GameObject* head = world.createObject("fox");
        world.createObject("ear", &head->transform());
        return head;
    });
    EXPECT_TRUE(w.hasTemplate("Heads/fox"));
    EXPECT_FALSE(w.hasTemplate("Heads/owl"));
    GameObject* a = w.instantiate("Heads/fox");
    GameObject* b = w.instantiate("Heads/fox", Vec3(0, 0, -5), euler(0, 180, 0));
    EXPECT_EQ(built, 2);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a->transform().find("ear"), b->transform().find("ear"));
    EXPECT_EQ(b->transform().position(), Vec3(0, 0, -5));
    EXPECT_EQ(w.instantiate("Heads/owl"), nullptr);
    // Templates made while a scene is being built belong to it.
    w.registerScene(3, [](World& world) { world.instantiate("Heads/fox"); });
    w.loadScene(3, SceneLoadMode::Additive);
    std::vector<GameObject*> foxes;
    int inScene3 = 0;
    // Three foxes exist by now: a, b and the one built by scene 3. find() gives one at a time, so
    // each is deactivated once counted, which makes the next call pass over it and return another.
    for (int i = 0; i < 3; ++i) {
        GameObject* f = w.find("fox");
        if (!f) break;
        if (f->scene() == 3) ++inScene3;
        foxes.push_back(f);
        f->setActive(false);
    }
    EXPECT_EQ(inScene3, 1);
}

}  // namespace
