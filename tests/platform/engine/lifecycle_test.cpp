// Component lifecycle, deferred destruction, activation and templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/mesh.h"
#include "platform/engine/world.h"

using namespace engine;

namespace {

// Shared by all probes in this file and not part of the world, so World::reset() does not empty
// it. A test that reads it has to clear it first, as the fixture does in SetUp.
std::vector<std::string> journal;

// Records every callback as "<name>.<callback>".
struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void note(const char* what) { journal.push_back(tag + "." + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The world and the journal both outlive a single test, so each test begins by emptying both.
    void SetUp() override {
        World::reset();
        journal.clear();
    }
    // Bound when the fixture is constructed, which is before SetUp calls World::reset(). It stays
    // usable only because reset empties the same World object; WorldReset.KeepsReferencesGood
    // below checks that.
    World& w = World::get();
    void step() { w.step(0.1f, 0.1f); }
};

TEST_F(LifecycleTest, AwakeAndEnableAtCreationStartBeforeTheFirstUpdateOfTheNextFrame) {
    GameObject* o = w.createObject("o");
    // On an active object awake and enable run inside addComponent itself, so both are in the
    // journal before any step.
    o->addComponent<Probe>("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.enable"}));
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, StartsOfAFrameAllRunBeforeItsFirstUpdate) {
    w.createObject("o1")->addComponent<Probe>("a");
    w.createObject("o2")->addComponent<Probe>("b");
    // Drops the awake and enable entries from creation, so that the expected list shows only the
    // phases of one frame, each finished for both objects before the next begins.
    journal.clear();
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    // The done flag limits this to one child. Without it the second step would log the awake and
    // enable of another child and spoil the last comparison.
    struct Spawner : Component {
        bool done = false;
        void update() override {
            if (done) return;
            done = true;
            gameObject().world().createObject("child")->addComponent<Probe>("late");
        }
    };
    w.createObject("s")->addComponent<Spawner>();
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"late.awake", "late.enable"}));  // no start, no update yet
    journal.clear();
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"late.start", "late.update", "late.late"}));
}

TEST_F(LifecycleTest, AwakeWaitsForAnInactiveObjectToBeActivated) {
    GameObject* parent = w.createObject("parent");
    // The parent is switched off before the child exists, so the child is never active in the
    // hierarchy and addComponent has to hold its awake back.
    parent->setActive(false);
    GameObject* child = w.createObject("child", &parent->transform());
    child->addComponent<Probe>("c");
    // Two frames, to show that awake really waits for the activation and is not just put off until
    // the next frame.
    step();
    step();
    EXPECT_TRUE(journal.empty());
    // Activation reaches down to the child and runs its awake and enable within this call; no step
    // is needed for them.
    parent->setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.awake", "c.enable"}));
    step();
    EXPECT_EQ(journal.back(), "c.late");
    // Index 2 follows the awake and enable logged by setActive, so start came first in the frame
    // after the activation.
    EXPECT_EQ(journal[2], "c.start");
    // Awake runs once, however often the object is toggled.
    journal.clear();
    parent->setActive(false);
    parent->setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable", "c.enable"}));
}

TEST_F(LifecycleTest, DisabledComponentNeitherStartsNorUpdates) {
    auto* p = w.createObject("o")->addComponent<Probe>("a");
    // Switched off before the first step, while start is still owed. The entry this logs is
    // cleared below.
    p->setEnabled(false);
    journal.clear();
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{}));
    // Enable is logged at once, without a second awake. The start that was held back then runs in
    // the next step, just ahead of the first update.
    p->setEnabled(true);
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enable", "a.start", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, DestroyedObjectsVanishFromQueriesAtOnceAndAreTornDownAtTheEndOfTheFrame) {
    // Looks the victim up in the same update that destroys it. Both flags begin as true, so a
    // Killer that never ran would fail the test. Clearing victim keeps the pointer from being used
    // again after the teardown.
    struct Killer : Component {
        GameObject* victim = nullptr;
        bool foundAfter = true;
        bool componentAfter = true;
        void update() override {
            if (!victim) return;
            world().destroy(victim);
            foundAfter = world().find("victim") != nullptr;
            // The search is by type and the victim's child carries a Probe too, so null here means
            // that the child is hidden together with its parent.
            componentAfter = world().findComponent<Probe>() != nullptr;
            victim = nullptr;
        }
    };
    GameObject* victim = w.createObject("victim");
    victim->addComponent<Probe>("v");
    GameObject* child = w.createObject("kid", &victim->transform());
    child->addComponent<Probe>("k");
    // Created last on purpose: updates run in creation order, so the victim and the kid have had
    // theirs before the Killer acts.
    auto* killer = w.createObject("killer")->addComponent<Killer>();
    // Uses up the starts, so that the frame under test logs only updates and teardown.
    step();
    journal.clear();
    killer->victim = victim;
    step();
    EXPECT_FALSE(killer->foundAfter);
    EXPECT_FALSE(killer->componentAfter);
    // The victim still got its update this frame (it came first); the late updates did not
    // run; the teardown came at the end of the frame, object by object, children first.
    std::vector<std::string> want{"v.update", "k.update", "k.disable", "k.destroy", "v.disable", "v.destroy"};
    EXPECT_EQ(journal, want);
    EXPECT_EQ(w.find("kid"), nullptr);
    EXPECT_EQ(w.objectCount(), 1u);
}

TEST_F(LifecycleTest, ObjectDestroyedBeforeItsUpdateGetsNone) {
    struct Killer : Component {
        GameObject* victim = nullptr;
        void update() override {
            if (victim) world().destroy(victim);
            victim = nullptr;
        }
    };
    // The reverse of the test above: the killer is created first, so its update destroys the
    // victim before the victim's turn. The journal then holds the teardown alone, with neither
    // update nor late update.
    auto* killer = w.createObject("killer")->addComponent<Killer>();
    GameObject* victim = w.createObject("victim");
    victim->addComponent<Probe>("v");
    step();
    journal.clear();
    killer->victim = victim;
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"v.disable", "v.destroy"}));
}

TEST_F(LifecycleTest, NeverAwokenComponentsGetNoDestroy) {
    GameObject* o = w.createObject("o");
    // Inactive before the probe is added, so awake never runs. A component that was never awoken
    // is torn down in silence, with no disable and no destroy.
    o->setActive(false);
    o->addComponent<Probe>("a");
    w.destroy(o);
    step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, DeactivationDisablesAndStopsRoutinesForGood) {
    struct Ticker : Component {
        int ticks = 0;
        int disables = 0;
        // Suspends before it counts, so starting the routine adds nothing and each later resume
        // adds one tick: two steps give two ticks.
        Routine run() {
            for (;;) {
                co_await WaitFrame{};
                ++ticks;
            }
        }
        void onDisable() override { ++disables; }
    };
    GameObject* parent = w.createObject("parent");
    GameObject* o = w.createObject("o", &parent->transform());
    auto* t = o->addComponent<Ticker>();
    // run() only makes the coroutine; startRoutine takes it over and returns the id by which the
    // world can be asked about it. An id of 0 means that nothing was started, as the last line of
    // this test shows.
    RoutineId id = t->startRoutine(t->run());
    step();
    step();
    EXPECT_EQ(t->ticks, 2);
    parent->setActive(false);  // the child goes inactive in the hierarchy
    // The disable callback has already run when setActive returns, although it was the parent and
    // not the object itself that was switched off.
    EXPECT_EQ(t->disables, 1);
    EXPECT_FALSE(w.routines().isRunning(id));
    step();
    parent->setActive(true);
    step();
    step();
    EXPECT_EQ(t->ticks, 2);  // reactivation does not bring the routine back
    // A routine cannot start on an inactive object.
    o->setActive(false);
    EXPECT_EQ(t->startRoutine(t->run()), 0u);
}

TEST_F(LifecycleTest, DisablingOnlyTheComponentKeepsItsRoutines) {
    struct Ticker : Component {
        int ticks = 0;
        Routine run() {
            for (;;) {
                co_await WaitFrame{};
                ++ticks;
            }
        }
    };
    auto* t = w.createObject("o")->addComponent<Ticker>();
    t->startRoutine(t->run());
    // Unlike deactivating the object, this leaves the routine running, so the single step below
    // still brings one tick.
    t->setEnabled(false);
    step();
    EXPECT_EQ(t->ticks, 1);
}

TEST_F(LifecycleTest, TemplateRootIsPlacedBeforeAwake) {
    // Keeps what the transform looked like at the moment of awake, so a root that was placed only
    // afterwards would show up as a wrong position or a null parent.
    struct WhereAmI : Component {
        Vec3 atAwake{0};
        Transform* parentAtAwake = nullptr;
        void awake() override {
            atAwake = transform().position();
            parentAtAwake = transform().parent();
        }
    };
    // The builder names no position and no parent for the root, so whatever awake sees must come
    // from the arguments of instantiate. The leaves get no offset of their own and therefore share
    // the root's world position.
    w.registerTemplate("Tree", [](World& world) {
        GameObject* root = world.createObject("tree");
        root->addComponent<WhereAmI>();
        world.createObject("leaves", &root->transform())->addComponent<WhereAmI>();
        return root;
    });
    GameObject* holder = w.createObject("holder");
    // Away from the origin, to show that instantiate takes a world position: the root ends at (1,
    // 2, 3) and not at (101, 2, 3).
    holder->transform().setPosition(Vec3(100, 0, 0));
    GameObject* t = w.instantiate("Tree", Vec3(1, 2, 3), Quat(1, 0, 0, 0), &holder->transform());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->transform().parent(), &holder->transform());
    EXPECT_EQ(t->getComponent<WhereAmI>()->atAwake, Vec3(1, 2, 3));
    EXPECT_EQ(t->getComponent<WhereAmI>()->parentAtAwake, &holder->transform());
    EXPECT_EQ(t->transform().position(), Vec3(1, 2, 3));
    // The child was made under the root as the builder said.
    EXPECT_EQ(t->transform().find("leaves")->gameObject().getComponent<WhereAmI>()->atAwake, Vec3(1, 2, 3));

    // Under an inactive parent, awake waits until the tree is activated.
    holder->setActive(false);
    GameObject* hidden = w.instantiate("Tree", &holder->transform());
    EXPECT_EQ(hidden->getComponent<WhereAmI>()->parentAtAwake, nullptr);  // not awoken yet
    holder->setActive(true);
    EXPECT_EQ(hidden->getComponent<WhereAmI>()->parentAtAwake, &holder->transform());

    // Objects a component makes in its awake are ordinary roots, not template roots.
    EXPECT_EQ(w.instantiate("Missing"), nullptr);
    // After a template has been built and a failed lookup, createObject must be back to making
    // plain objects without a parent.
    EXPECT_EQ(w.createObject("plain")->transform().parent(), nullptr);
}

TEST_F(LifecycleTest, ResetWithAMainCameraLeavesNoDanglingCamera) {
    Camera* cam = w.createObject("cam")->addComponent<Camera>();
    // The main camera is reached through static functions and not through a world, so reset has to
    // clear it as well. From the reset on, cam points at a destroyed component and must not be
    // used.
    Camera::setMain(cam);
    World::reset();  // tears the world down without callbacks
    EXPECT_EQ(Camera::main(), nullptr);
    World::get().step(0.1f, 0.1f);  // the visibility phase must not touch the old camera
}

}  // namespace

TEST(WorldReset, KeepsReferencesGood) {
    World& before = World::get();
    before.createObject("left over");
    // A frame is run first, so the zero frame count expected below is the work of reset and not
    // just the value of a world that never ran.
    before.step(0.1f, 0.1f);
    World::reset();
    EXPECT_EQ(&before, &World::get());
    EXPECT_EQ(before.objectCount(), 0u);
    EXPECT_EQ(before.time().frameCount, 0);
}

TEST(ActiveInHierarchy, MatchesTheAncestorsThroughRandomChanges) {
    // activeInHierarchy is kept, not walked: after any mix of activations and reparenting
    // (and handlers that toggle objects themselves) it must equal the walk up the parents.
    World::reset();
    World& w = World::get();
    // Changes another object's state from inside a running activation, so the kept flags must hold
    // up when setActive is entered again. The null check matters because onEnable already runs
    // inside addComponent, before other has been assigned.
    struct Toggler : Component {
        GameObject* other = nullptr;
        void onEnable() override {
            if (other) other->setActive(!other->activeSelf());
        }
    };
    std::vector<GameObject*> objs;
    for (int i = 0; i < 30; ++i) {
        Transform* parent = i == 0 ? nullptr : &objs[static_cast<size_t>((i * 7) % i)]->transform();
        objs.push_back(w.createObject("o" + std::to_string(i), parent));
    }
    // Six objects get a Toggler: 0, 5, 10, 15, 20 and 25 aim at 3, 28, 23, 18, 13 and 8. No target
    // carries a Toggler itself.
    for (int i = 0; i < 30; i += 5) objs[static_cast<size_t>(i)]->addComponent<Toggler>()->other = objs[static_cast<size_t>((i * 11 + 3) % 30)];
    // The reference answer: the object and all its ancestors must be active by themselves, and the
    // first one that is not settles it.
    auto walk = [](const GameObject* o) {
        for (const Transform* t = &o->transform(); t; t = t->parent())
            if (!t->gameObject().activeSelf()) return false;
        return true;
    };
    uint32_t seed = 12345;
    // A small generator with a fixed seed, so a failing operation number can be reproduced. The
    // low 8 bits are shifted out because in a generator that wraps at a power of two they repeat
    // after a short cycle.
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int op = 0; op < 400; ++op) {
        GameObject* o = objs[next(30)];
        if (next(3) == 0) {
            GameObject* p = objs[next(30)];
            // The random parent can be the object itself or one of its descendants. The walk above
            // ends only if setParent never lets a cycle form.
            o->transform().setParent(next(4) == 0 ? nullptr : &p->transform(), next(2) == 0);
        } else {
            o->setActive(!o->activeSelf());
        }
        // Every object is checked after every operation, since one change can reach a whole
        // subtree and, through a Toggler, objects elsewhere.
        for (GameObject* x : objs) ASSERT_EQ(x->activeInHierarchy(), walk(x)) << "op " << op << " " << x->name;
    }
}

TEST(DestroyedParent, ChildAddedAfterTheDestroyBecomesAFreshRoot) {
    World::reset();
    World& w = World::get();
    GameObject* parent = w.createObject("parent");
    parent->transform().setPosition(Vec3(10, 0, 0));
    parent->setActive(false);
    // The teardown waits for the end of the frame, so the parent can still be given a child in the
    // lines below.
    w.destroy(parent);
    GameObject* late = w.createObject("late");
    late->transform().setLocalPosition(Vec3(1, 0, 0));
    // With false the local position is kept, so the world position becomes 10 + 1 = 11. When the
    // parent goes, the same local value puts the object at 1.
    late->transform().setParent(&parent->transform(), false);
    journal.clear();
    late->addComponent<Probe>("late");
    EXPECT_TRUE(journal.empty());  // asleep under the inactive parent
    EXPECT_EQ(late->transform().position(), Vec3(11, 0, 0));
    EXPECT_FALSE(late->activeInHierarchy());
    w.step(0.1f, 0.1f);
    ASSERT_EQ(w.find("late"), late);  // not destroyed with it: it was not there at the time
    EXPECT_EQ(late->transform().parent(), nullptr);
    EXPECT_EQ(late->transform().position(), Vec3(1, 0, 0));
    EXPECT_TRUE(late->activeInHierarchy());
    // Losing the inactive parent activates the object during the teardown, so awake and enable run
    // in this step, while start is left for the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.awake", "late.enable"}));
}
