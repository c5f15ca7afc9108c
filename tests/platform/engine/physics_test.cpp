// Trigger contacts, the layer matrix and the physics queries.
#include "platform/engine/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/random.h"
#include "platform/engine/world.h"

using namespace engine;

namespace {

// Shared by all the listeners, so its order is the order of dispatch across objects. Some tests
// also write their own lines here to place contacts among other calls.
std::vector<std::string> contacts;

// Logs "<own object>.<enter|stay|exit>.<other object>".
struct ContactLog : Component {
    void note(const char* what, Collider& other) {
        contacts.push_back(gameObject().name + "." + what + "." + other.gameObject().name);
    }
    void onTriggerEnter(Collider& o) override { note("enter", o); }
    void onTriggerStay(Collider& o) override { note("stay", o); }
    void onTriggerExit(Collider& o) override { note("exit", o); }
};

::testing::AssertionResult near3(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// The reference w is taken when the fixture is built, before SetUp resets the world, and is used
// after further resets. The tests therefore depend on World::get() giving the same object across a
// reset.
class PhysicsTest : public ::testing::Test {
protected:
    // Tests that run a table also call this by hand, so that a case starts with no colliders or
    // log lines from the one before.
    void SetUp() override {
        World::reset();
        contacts.clear();
    }
    World& w = World::get();
    void step() { w.step(1.0f / 60, 1.0f / 60); }

    // Puts a collider on an object of its own. With the defaults it is a sphere of radius 0.5 that
    // is a trigger, not a body, on layer 0, with a listener beside it. Pass log = false to keep an
    // object's own side of the contacts out of the list.
    template <class C = SphereCollider>
    C* make(const char* name, Vec3 at, bool body = false, int layer = 0, bool log = true) {
        GameObject* o = w.createObject(name);
        o->layer = layer;
        o->transform().setPosition(at);
        if (log) o->addComponent<ContactLog>();
        C* c = o->addComponent<C>();
        // Set after the collider was added, so the physics has to go by the flag's present value
        // and not the one it had on creation.
        c->isBody = body;
        return c;
    }
};

TEST_F(PhysicsTest, EnterStayExitAcrossFrames) {
    SphereCollider* skier = make("skier", Vec3(-5, 0, 0), true);
    make("coin", Vec3(0, 0, 0));
    step();
    EXPECT_TRUE(contacts.empty());
    // The centres are now 0.5 apart and two spheres of radius 0.5 touch up to 1.0.
    skier->transform().setPosition(Vec3(0.5f, 0, 0));
    step();  // contacts use the positions as the last frame left them
    EXPECT_EQ(contacts, (std::vector<std::string>{"skier.enter.coin", "coin.enter.skier"}));
    contacts.clear();
    step();
    // A pair that was already touching gets a stay and no second enter; both sides hear it, the
    // skier's first.
    EXPECT_EQ(contacts, (std::vector<std::string>{"skier.stay.coin", "coin.stay.skier"}));
    contacts.clear();
    skier->transform().setPosition(Vec3(5, 0, 0));
    step();
    EXPECT_EQ(contacts, (std::vector<std::string>{"skier.exit.coin", "coin.exit.skier"}));
    contacts.clear();
    step();
    // The exit comes once, and the pair is then forgotten.
    EXPECT_TRUE(contacts.empty());
}

TEST_F(PhysicsTest, ContactsComeBeforeUpdateInTheFrame) {
    struct Mover : Component {
        void update() override { contacts.push_back("update"); }
    };
    SphereCollider* skier = make("skier", Vec3(0), true);
    skier->gameObject().addComponent<Mover>();
    make("coin", Vec3(0));
    step();
    // Two enters and one update. With the update last, both contacts must have come before it.
    ASSERT_EQ(contacts.size(), 3u);
    EXPECT_EQ(contacts.back(), "update");
}

TEST_F(PhysicsTest, ExitsThenEntersThenStaysEachInCreationOrder) {
    SphereCollider* skier = make("skier", Vec3(0), true);
    skier->radius = 1.0f;
    make("a", Vec3(0.5f, 0, 0), false, 0, false);
    make("b", Vec3(1.2f, 0, 0), false, 0, false);
    make("c", Vec3(3.0f, 0, 0), false, 0, false);
    // The skier's radius is 1 and the others' 0.5, so they touch up to 1.5: a at 0.5 and b at 1.2
    // are in, c at 3.0 is out.
    step();
    EXPECT_EQ(contacts, (std::vector<std::string>{"skier.enter.a", "skier.enter.b"}));
    contacts.clear();
    skier->transform().setPosition(Vec3(2.2f, 0, 0));  // leaves a, stays in b, meets c
    step();
    // From x = 2.2 the distances are 1.7 to a, 1.0 to b and 0.8 to c. The stay of b comes last
    // although b was created before c, so the kind of contact sorts ahead of creation order.
    EXPECT_EQ(contacts, (std::vector<std::string>{"skier.exit.a", "skier.enter.c", "skier.stay.b"}));
}

TEST_F(PhysicsTest, WhichPairsMakeContacts) {
    struct Case {
        const char* what;
        bool aBody, aTrigger, bBody, bTrigger;
        bool contact;
    };
    // The table amounts to two conditions: exactly one of the pair is a body, and at least one of
    // them is a trigger.
    const Case cases[] = {
        {"body meets trigger", true, false, false, true, true},
        {"trigger body meets solid", true, true, false, false, true},
        {"trigger meets trigger, no body", false, true, false, true, false},
        {"body meets body", true, true, true, true, false},
        {"two solids", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SphereCollider* a = make("a", Vec3(0), c.aBody, 0, false);
        SphereCollider* b = make("b", Vec3(0.2f, 0, 0), c.bBody, 0, false);
        // Both flags are written out, because a sphere is a trigger unless told otherwise and the
        // solid cases would not be solid.
        a->isTrigger = c.aTrigger;
        b->isTrigger = c.bTrigger;
        // One listener is enough here, since the question is only whether the pair meets.
        b->gameObject().addComponent<ContactLog>();
        step();
        EXPECT_EQ(!contacts.empty(), c.contact);
    }
}

TEST_F(PhysicsTest, CollidersOnTheSameObjectNeverMeet) {
    SphereCollider* body = make("skier", Vec3(0), true);
    // It lies right on top of the sphere, so without the rule the body would be touching its own
    // box at each step.
    body->gameObject().addComponent<BoxCollider>();  // a second, non-body collider
    step();
    EXPECT_TRUE(contacts.empty());
}

TEST_F(PhysicsTest, LayerMatrixFiltersContacts) {
    SphereCollider* skier = make("skier", Vec3(0), true, 8);
    make("tree", Vec3(0.5f, 0, 0), false, kLayerStaticObstacles);
    make("coin", Vec3(-0.5f, 0, 0), false, kLayerCollectables);
    Physics& p = w.physics();
    EXPECT_TRUE(p.layersCollide(kLayerDeadSkiers, kLayerStaticObstacles));  // all collide by default
    // Set between the dead layer and the obstacles only. The skier is still on layer 8, so the
    // step below must be untouched by it.
    p.ignoreLayerCollision(kLayerDeadSkiers, kLayerStaticObstacles);
    EXPECT_FALSE(p.layersCollide(kLayerStaticObstacles, kLayerDeadSkiers));  // symmetric
    EXPECT_EQ(p.collisionMask(kLayerDeadSkiers) & layerBit(kLayerStaticObstacles), 0u);
    step();
    // Two pairs, each heard from both sides.
    EXPECT_EQ(contacts.size(), 4u);
    contacts.clear();
    // The skier dies: its collider moves to the dead layer and leaves the tree.
    skier->gameObject().layer = kLayerDeadSkiers;
    // Nothing has moved: the layer is read afresh, so the tree's pair ends with a real exit while
    // the coin's pair carries on as a stay.
    step();
    EXPECT_EQ(contacts, (std::vector<std::string>{"skier.exit.tree", "tree.exit.skier", "skier.stay.coin",
                                                  "coin.stay.skier"}));
    p.setLayerCollision(kLayerDeadSkiers, kLayerStaticObstacles, true);
    EXPECT_TRUE(p.layersCollide(kLayerDeadSkiers, kLayerStaticObstacles));
    // Layer numbers just outside 0 to 31 answer false.
    EXPECT_FALSE(p.layersCollide(-1, 3));
    EXPECT_FALSE(p.layersCollide(32, 3));
}

TEST_F(PhysicsTest, NoExitForCollidersDestroyedOrDeactivatedInside) {
    struct Case {
        const char* what;
        void (*leave)(World&, GameObject&);
    };
    const Case cases[] = {
        {"destroyed", [](World& world, GameObject& o) { world.destroy(&o); }},
        {"deactivated", [](World&, GameObject& o) { o.setActive(false); }},
        {"collider disabled", [](World&, GameObject& o) { o.getComponent<Collider>()->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        // Each way of leaving is tried from both sides, so the one left behind is once the body
        // and once the trigger.
        for (const char* who : {"coin", "skier"}) {
            SCOPED_TRACE(std::string(c.what) + " " + who);
            SetUp();
            SphereCollider* skier = make("skier", Vec3(0), true);
            SphereCollider* coin = make("coin", Vec3(0.5f, 0, 0));
            step();
            contacts.clear();
            // Compared as std::string, since comparing two char pointers would compare addresses.
            GameObject& leaving = std::string(who) == "coin" ? coin->gameObject() : skier->gameObject();
            c.leave(w, leaving);
            step();
            // The second step would catch an exit that came a frame late. The contact count then
            // shows that the pair was dropped and not merely kept quiet.
            step();
            EXPECT_TRUE(contacts.empty()) << contacts.front();
            EXPECT_EQ(w.physics().contactCount(), 0u);
        }
    }
}

TEST_F(PhysicsTest, ReactivatedInsideEntersAgain) {
    make("skier", Vec3(0), true);
    SphereCollider* coin = make("coin", Vec3(0.5f, 0, 0));
    step();
    coin->gameObject().setActive(false);
    // This step with the coin away drops the pair; the return then counts as a new meeting and not
    // as a stay.
    step();
    contacts.clear();
    coin->gameObject().setActive(true);
    step();
    EXPECT_EQ(contacts, (std::vector<std::string>{"skier.enter.coin", "coin.enter.skier"}));
}

TEST_F(PhysicsTest, HandlerDestroyingDuringDispatchSilencesTheRest) {
    // The first coin's handler destroys the second coin and deactivates the third: neither
    // hears anything more in this dispatch, and no exit follows.
    struct Collect : Component {
        GameObject* destroyMe = nullptr;
        GameObject* hideMe = nullptr;
        // Acts in the middle of a dispatch whose other pairs are already touching. It runs for a
        // single enter in this test, so the pointer to the destroyed object is not used again.
        void onTriggerEnter(Collider&) override {
            if (destroyMe) world().destroy(destroyMe);
            if (hideMe) hideMe->setActive(false);
        }
    };
    make("skier", Vec3(0), true);
    SphereCollider* a = make("a", Vec3(0.1f, 0, 0));
    SphereCollider* b = make("b", Vec3(0.2f, 0, 0));
    SphereCollider* c = make("c", Vec3(0.3f, 0, 0));
    // Added after the listener that make() put on a, and a's own enter is still logged.
    auto* collect = a->gameObject().addComponent<Collect>();
    collect->destroyMe = &b->gameObject();
    collect->hideMe = &c->gameObject();
    step();
    // All three coins overlap the skier in this step, but only the first pair is delivered.
    EXPECT_EQ(contacts, (std::vector<std::string>{"skier.enter.a", "a.enter.skier"}));
    contacts.clear();
    step();
    // The pairs with b and c leave no trace in the next step either: a's stay is all that is
    // heard.
    EXPECT_EQ(contacts, (std::vector<std::string>{"skier.stay.a", "a.stay.skier"}));
}

TEST_F(PhysicsTest, DisabledComponentsHearContactsToo) {
    SphereCollider* s = make("skier", Vec3(0), true);
    s->gameObject().getComponent<ContactLog>()->setEnabled(false);
    make("coin", Vec3(0));
    step();
    // Both sides are still heard, the skier's through its disabled listener. This differs from a
    // disabled collider, which takes no part in contacts at all.
    EXPECT_EQ(contacts.size(), 2u);
}

TEST_F(PhysicsTest, ShapesHonourRotationAndScale) {
    struct Case {
        const char* what;
        void (*setup)(World&, Collider*&);
        Vec3 probe;
        bool overlaps;
    };
    // Half lengths 2 and 0.25 in the ground plane. Both box probes lie 1.3 x 1.414 = 1.84 from the
    // centre: within the long side, far outside the thin one.
    auto box = [](World& world, Collider*& out) {
        GameObject* o = world.createObject("box");
        o->transform().setEulerAngles(Vec3(0, 45, 0));
        auto* b = o->addComponent<BoxCollider>();
        b->size = Vec3(4, 1, 0.5f);
        out = b;
    };
    // The scaled ends are at y = 3 and y = -3. The probe of radius 0.1 reaches down to 2.8 from
    // 2.9, which hits, and to 3.1 from 3.2, which misses.
    auto capsule = [](World& world, Collider*& out) {
        GameObject* o = world.createObject("capsule");
        o->transform().setLocalScale(Vec3(1, 3, 1));
        auto* c = o->addComponent<CapsuleCollider>();
        c->radius = 0.5f;
        c->height = 2;  // scaled to 6 along Y
        out = c;
    };
    // The centre moves to z = 1 x 2 = 2 and the radius grows to 0.5 x 4 = 2, so the far edge is at
    // z = 4. Probes at 3.9 and 4.2 fall on either side of it.
    auto sphere = [](World& world, Collider*& out) {
        GameObject* parent = world.createObject("parent");
        parent->transform().setLocalScale(Vec3(1, 4, 2));
        GameObject* o = world.createObject("sphere", &parent->transform());
        auto* s = o->addComponent<SphereCollider>();
        s->center = Vec3(0, 0, 1);  // offset scaled by the parent too
        s->radius = 0.5f;           // scaled by the largest axis: 2
        out = s;
    };
    const float r = 0.1f;  // probe radius
    const Case cases[] = {
        // Yaw 45 turns the box's +X (its long side) to (1, 0, -1).
        {"box along its rotated long side", box, Vec3(1.3f, 0, -1.3f), true},
        {"box off its thin side", box, Vec3(1.3f, 0, 1.3f), false},
        {"capsule near its scaled top", capsule, Vec3(0, 2.9f, 0), true},
        {"capsule past its top", capsule, Vec3(0, 3.2f, 0), false},
        {"capsule beside its middle", capsule, Vec3(0.55f, 0, 0), true},
        {"sphere at the scaled offset", sphere, Vec3(0, 0, 2 + 1.9f), true},
        {"sphere beyond its scaled radius", sphere, Vec3(0, 0, 2 + 2.2f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Collider* shape = nullptr;
        c.setup(w, shape);
        std::vector<Collider*> hits;
        // Asked before the probe body exists, so the shape is the only thing that can be found.
        w.physics().overlapSphere(c.probe, r, kAllLayers, hits);
        EXPECT_EQ(hits.size(), c.overlaps ? 1u : 0u);
        // The same answer as contacts give for a body there.
        SphereCollider* probe = make("probe", c.probe, true);
        // The same radius as the query, so that the two answers can be compared.
        probe->radius = r;
        step();
        EXPECT_EQ(w.physics().contactCount(), c.overlaps ? 1u : 0u);
    }
}

TEST_F(PhysicsTest, ShapePairsOverlapExactly) {
    // Every kind against every kind, just touching and just apart.
    struct Case {
        const char* what;
        int kindA, kindB;  // 0 sphere, 1 box, 2 capsule (along X)
        float gap;         // centre distance along X beyond the touching distance
        bool overlaps;
    };
    // Sphere r 0.5, box 1 x 1 x 1, capsule r 0.5 height 3 along X: half lengths 0.5, 0.5, 1.5.
    const float half[3] = {0.5f, 0.5f, 1.5f};
    const Case cases[] = {
        {"sphere sphere", 0, 0, -0.01f, true},   {"sphere sphere", 0, 0, 0.01f, false},
        {"sphere box", 0, 1, -0.01f, true},      {"sphere box", 0, 1, 0.01f, false},
        {"sphere capsule", 0, 2, -0.01f, true},  {"sphere capsule", 0, 2, 0.01f, false},
        {"box box", 1, 1, -0.01f, true},         {"box box", 1, 1, 0.01f, false},
        {"box capsule", 1, 2, -0.01f, true},     {"box capsule", 1, 2, 0.01f, false},
        {"capsule capsule", 2, 2, -0.01f, true}, {"capsule capsule", 2, 2, 0.01f, false},
    };
    // Sizes not set here are the defaults the half lengths rely on. A capsule's height includes
    // its round ends, so 3 along X reaches 1.5 each way.
    auto build = [&](int kind, const char* name, float x) -> Collider* {
        GameObject* o = w.createObject(name);
        o->transform().setPosition(Vec3(x, 0, 0));
        if (kind == 0) return o->addComponent<SphereCollider>();
        if (kind == 1) return o->addComponent<BoxCollider>();
        auto* c = o->addComponent<CapsuleCollider>();
        c->height = 3;
        c->direction = 0;
        return c;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.what << " gap " << c.gap);
        SetUp();
        Collider* a = build(c.kindA, "a", 0);
        // A sphere and a capsule touch at 0.5 + 1.5 = 2.0, so their two cases stand at 1.99 and
        // 2.01.
        Collider* b = build(c.kindB, "b", half[c.kindA] + half[c.kindB] + c.gap);
        a->isBody = true;
        (void)b;
        step();
        EXPECT_EQ(w.physics().contactCount(), c.overlaps ? 1u : 0u);
    }
    // A box turned 45 degrees reaches further along X: its corner touches where its face would not.
    SetUp();
    // At 1.2 apart two straight boxes would miss, as their faces reach 0.5 + 0.5 = 1.0. The turned
    // one's corner reaches 0.707, which makes 1.207.
    Collider* a = build(1, "a", 0);
    a->isBody = true;
    Collider* b = build(1, "b", 1.2f);
    b->transform().setEulerAngles(Vec3(0, 45, 0));
    step();
    EXPECT_EQ(w.physics().contactCount(), 1u);
}

TEST_F(PhysicsTest, OverlapSphereByMaskInCreationOrder) {
    make("tree", Vec3(1, 0, 0), false, kLayerStaticObstacles, false);
    make("groomer", Vec3(0, 0, 1), false, kLayerMovingObstacles, false);
    make("coin", Vec3(-1, 0, 0), false, kLayerCollectables, false);
    make("far", Vec3(30, 0, 0), false, kLayerMovingObstacles, false);
    SphereCollider* solid = make("rock", Vec3(0, 0, -1), false, kLayerStaticObstacles, false);
    solid->isTrigger = false;
    std::vector<Collider*> out{nullptr, nullptr};  // cleared first
    // Reads the result list as it stands at the moment of the call, so it has to follow the query
    // it is meant for.
    auto names = [&] {
        std::vector<std::string> n;
        for (Collider* c : out) n.push_back(c->gameObject().name);
        return n;
    };
    // The return value is the number found. The query sees the new colliders although this test
    // has not run a step.
    EXPECT_EQ(w.physics().overlapSphere(Vec3(0), 1.0f, kAllLayers, out), 4);
    EXPECT_EQ(names(), (std::vector<std::string>{"tree", "groomer", "coin", "rock"}));
    w.physics().overlapSphere(Vec3(0), 1.0f, layerBit(kLayerMovingObstacles), out);
    EXPECT_EQ(names(), (std::vector<std::string>{"groomer"}));
    w.physics().overlapSphere(Vec3(0), 1.0f, layerBit(kLayerStaticObstacles) | layerBit(kLayerCollectables), out);
    EXPECT_EQ(names(), (std::vector<std::string>{"tree", "coin", "rock"}));
    // The last argument leaves triggers out, so only the solid rock remains.
    w.physics().overlapSphere(Vec3(0), 1.0f, kAllLayers, out, false);
    EXPECT_EQ(names(), (std::vector<std::string>{"rock"}));
    // Objects that moved since the last frame are seen where they are now.
    w.find("far")->transform().setPosition(Vec3(0.5f, 0, 0.5f));
    w.physics().overlapSphere(Vec3(0), 1.0f, layerBit(kLayerMovingObstacles), out);
    // The moved object keeps its place by creation, after the groomer.
    EXPECT_EQ(names(), (std::vector<std::string>{"groomer", "far"}));
    // Destroyed objects are gone at once; inactive ones are never found.
    w.destroy(w.find("coin"));
    w.find("tree")->setActive(false);
    w.physics().overlapSphere(Vec3(0), 1.0f, kAllLayers, out);
    // No step has run since the changes, so the query itself must pass over the destroyed coin and
    // the inactive tree.
    EXPECT_EQ(names(), (std::vector<std::string>{"groomer", "far", "rock"}));
}

TEST_F(PhysicsTest, ClosestPoints) {
    SphereCollider* s = make("s", Vec3(0), false, 0, false);
    s->radius = 2;
    EXPECT_TRUE(near3(s->closestPoint(Vec3(10, 0, 0)), Vec3(2, 0, 0)));
    // Compared exactly, because a point inside comes back as it was given.
    EXPECT_EQ(s->closestPoint(Vec3(0.5f, 0, 0)), Vec3(0.5f, 0, 0));  // inside: itself

    BoxCollider* b = make<BoxCollider>("b", Vec3(10, 0, 0), false, 0, false);
    b->size = Vec3(2, 2, 2);
    b->transform().setEulerAngles(Vec3(0, 45, 0));
    Vec3 p = b->closestPoint(Vec3(20, 0, 0));
    EXPECT_TRUE(near3(p, Vec3(10 + std::sqrt(2.0f), 0, 0)));  // the rotated corner
    // The bounds' closest point is the axis-aligned box around it.
    EXPECT_TRUE(near3(b->closestPointOnBounds(Vec3(20, 5, 0)), Vec3(10 + std::sqrt(2.0f), 1, 0)));

    CapsuleCollider* c = make<CapsuleCollider>("c", Vec3(0, 0, 10), false, 0, false);
    c->radius = 0.5f;
    c->height = 4;
    // The capsule stands along Y by default; its height of 4 puts the top at y = 2.
    EXPECT_TRUE(near3(c->closestPoint(Vec3(0, 10, 10)), Vec3(0, 2, 10)));
    // The straight part runs from y = -1.5 to 1.5, so at y = 1 the nearest point lies straight out
    // at the radius.
    EXPECT_TRUE(near3(c->closestPoint(Vec3(3, 1, 10)), Vec3(0.5f, 1, 10)));
}

TEST_F(PhysicsTest, RaycastsFindTheNearestOnTheMask) {
    make("near", Vec3(0, 0, 5), false, kLayerStaticObstacles, false);
    BoxCollider* box = make<BoxCollider>("box", Vec3(0, 0, 10), false, kLayerMovingObstacles, false);
    box->size = Vec3(2);
    CapsuleCollider* cap = make<CapsuleCollider>("cap", Vec3(0, 0, 20), false, kLayerCollectables, false);
    cap->direction = 0;
    cap->height = 6;
    RaycastHit hit;
    ASSERT_TRUE(w.physics().raycast(Vec3(0), Vec3(0, 0, 2), 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "near");
    // 5 - 0.5 = 4.5. The direction passed in has length 2, so the distance is in world units and
    // not in multiples of the direction.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_TRUE(near3(hit.normal, Vec3(0, 0, -1)));
    ASSERT_TRUE(w.physics().raycast(Vec3(0), Vec3(0, 0, 1), 100, layerBit(kLayerMovingObstacles), hit));
    EXPECT_EQ(hit.collider, box);
    // The sphere in front is on another layer and is looked through; the box's near face is at 10
    // - 1 = 9.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_TRUE(near3(hit.point, Vec3(0, 0, 9)));
    // The straight part of the capsule spans x = -2.5 to 2.5, so a ray at 2.4 still meets the side
    // and not the round end.
    ASSERT_TRUE(w.physics().raycast(Vec3(2.4f, 0, 0), Vec3(0, 0, 1), 100, layerBit(kLayerCollectables), hit));
    EXPECT_EQ(hit.collider, cap);
    EXPECT_NEAR(hit.distance, 20.0f - std::sqrt(0.25f - 0.0f), 1e-3f);  // the side of the cylinder
    EXPECT_FALSE(w.physics().raycast(Vec3(0), Vec3(0, 0, 1), 4.0f, kAllLayers, hit));  // too short
    EXPECT_FALSE(w.physics().raycast(Vec3(0), Vec3(0, 0, -1), 100, kAllLayers, hit));  // behind
    EXPECT_FALSE(w.physics().raycast(Vec3(0, 0, 10), Vec3(0, 0, 1), 5, layerBit(kLayerMovingObstacles), hit));  // inside
    // A zero direction is a miss and not an error.
    EXPECT_FALSE(w.physics().raycast(Vec3(0), Vec3(0), 100, kAllLayers, hit));
}

TEST_F(PhysicsTest, CameraRaysMeetTheGround) {
    GameObject* camObj = w.createObject("camera");
    camObj->transform().setPosition(Vec3(0, 10, 0));
    // Almost straight down: over a drop of 10 the tilt moves the ground point by 0.001, well
    // within the 0.01 allowed below.
    camObj->transform().setRotation(lookRotation(Vec3(0, -1, 0.0001f)));
    auto* cam = camObj->addComponent<Camera>();
    cam->aspect = 1;
    Vec2 screen(100, 100);
    // The middle of the screen, so the ray runs along the camera's own view direction.
    Camera::Ray ray = cam->screenPointToRay(Vec2(50, 50), screen);
    Vec3 ground;
    ASSERT_TRUE(Physics::groundPoint(ray, ground));
    EXPECT_TRUE(near3(ground, Vec3(0, 0, 0), 1e-2f));
    // The third argument is the height of the ground plane.
    ASSERT_TRUE(Physics::groundPoint(ray, ground, 2.0f));
    EXPECT_NEAR(ground.y, 2.0f, 1e-4f);
    // A ray that never comes down misses.
    EXPECT_FALSE(Physics::groundPoint(Camera::Ray{Vec3(0, 1, 0), Vec3(0, 1, 0)}, ground));
    // A level ray runs parallel to the ground, so it has no meeting point either.
    EXPECT_FALSE(Physics::groundPoint(Camera::Ray{Vec3(0, 1, 0), Vec3(1, 0, 0)}, ground));
    // And the same ray finds a collider lying there.
    make<BoxCollider>("slab", Vec3(0), false, 0, false)->size = Vec3(4, 0.2f, 4);
    RaycastHit hit;
    ASSERT_TRUE(w.physics().raycast(ray, 100, kAllLayers, hit));
    // The slab is 0.2 thick around y = 0, so its top is at 0.1.
    EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f);
    float enter;
    // The plane holds the points whose dot product with the normal is 2, here z = 2. From z = -3
    // that is 5 along the ray.
    ASSERT_TRUE(Physics::raycastPlane(Vec3(0, 0, -3), Vec3(0, 0, 1), Vec3(0, 0, 1), 2.0f, enter));
    EXPECT_NEAR(enter, 5.0f, 1e-5f);
}

TEST_F(PhysicsTest, BroadPhaseAgreesWithBruteForce) {
    // Hundreds of random colliders of every kind and size, some huge, a few moving bodies:
    // every frame the contact set must equal the all-pairs answer.
    Random rng(77);
    // Holds the 400 obstacles but not the bodies, so the plain loop below counts only what a body
    // can make a contact with.
    std::vector<Collider*> all;
    for (int i = 0; i < 400; ++i) {
        GameObject* o = w.createObject("o" + std::to_string(i));
        o->transform().setPosition(Vec3(rng.range(-40.0f, 40.0f), rng.range(-1.0f, 1.0f), rng.range(-80.0f, 0.0f)));
        o->transform().setEulerAngles(Vec3(0, rng.range(0.0f, 360.0f), 0));
        Collider* c;
        // The upper end is left to the default branch, which makes capsules lying along Z.
        switch (rng.range(0, 3)) {
            case 0: c = o->addComponent<SphereCollider>(); static_cast<SphereCollider*>(c)->radius = rng.range(0.2f, 2.0f); break;
            case 1: c = o->addComponent<BoxCollider>(); static_cast<BoxCollider*>(c)->size = Vec3(rng.range(0.2f, 3.0f), 1, rng.range(0.2f, 3.0f)); break;
            default: c = o->addComponent<CapsuleCollider>(); static_cast<CapsuleCollider*>(c)->direction = 2; break;
        }
        // Picks 0, 97, 194, 291 and 388: five wide colliders spread through the order of creation.
        if (i % 97 == 0) o->transform().setLocalScale(Vec3(30, 1, 30));  // wider than the grid takes
        all.push_back(c);
    }
    std::vector<SphereCollider*> bodies;
    for (int i = 0; i < 6; ++i) {
        SphereCollider* b = make("body", Vec3(0), true, 0, false);
        b->radius = 1.0f;
        bodies.push_back(b);
    }
    size_t total = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // The bodies stand 10 apart with radius 1, so they do not overlap each other, and they
        // travel from z = -80 to about -3, through the whole strip of obstacles.
        for (size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->transform().setPosition(Vec3(-30.0f + 10.0f * static_cast<float>(i), 0, -80.0f + 1.3f * frame));
        // A few obstacles move too.
        for (int k = 0; k < 5; ++k) all[static_cast<size_t>(k)]->transform().translate(Vec3(0.7f, 0, -0.4f));
        // Nothing moves after this step until the next frame, so the contacts, the query and the
        // plain loop all describe the same positions.
        step();
        size_t expected = 0;
        std::vector<Collider*> hits;
        for (SphereCollider* b : bodies) {
            // The grid's answer (through overlapSphere) against a plain loop over everything.
            w.physics().overlapSphere(b->transform().position(), b->radius, kAllLayers, hits);
            size_t brute = 0;
            for (Collider* c : all) {
                // An obstacle overlaps the body when its nearest point is no further from the
                // centre than the radius. For a centre inside the obstacle that distance is 0.
                Vec3 cp = c->closestPoint(b->transform().position());
                if (glm::length(cp - b->transform().position()) <= b->radius + 1e-4f) ++brute;
            }
            size_t nonBody = 0;
            // The query also finds the body itself, which is not in the list of obstacles and has
            // to be left out of the comparison.
            for (Collider* h : hits)
                if (!h->isBody) ++nonBody;
            EXPECT_EQ(nonBody, brute) << "frame " << frame;
            expected += brute;
        }
        // A pair counts once here, although both of its sides are told about it.
        EXPECT_EQ(w.physics().contactCount(), expected) << "frame " << frame;
        total += expected;
    }
    // Guards against a layout in which nothing touches, where all the comparisons above would pass
    // as 0 against 0.
    EXPECT_GT(total, 100u);  // the sweep really meets things
}

// Bodies keep their grid entries apart from the rest (so many bodies in one place do not
// walk each other): a collider that becomes a body, or stops being one, is still found
// by the queries and meets what it should.
TEST_F(PhysicsTest, ManyBodiesInOnePlaceAndBodiesThatChangeStillMeetTheirTriggers) {
    SphereCollider* zone = make("zone", Vec3(0), false, 0, false);
    zone->isTrigger = true;
    std::vector<SphereCollider*> bodies;
    for (int i = 0; i < 50; ++i) bodies.push_back(make("b", Vec3(0.1f, 0, 0), true, 0, false));
    step();
    // One contact for each body with the zone; the bodies all overlap one another too, but two
    // bodies make no contact.
    EXPECT_EQ(w.physics().contactCount(), 50u);
    std::vector<Collider*> hits;
    w.physics().overlapSphere(Vec3(0), 0.5f, kAllLayers, hits);
    // Queries do not tell bodies from the rest: 50 bodies and the zone.
    EXPECT_EQ(hits.size(), 51u);

    SphereCollider* flip = make("flip", Vec3(0.2f, 0, 0), false, 0, false);
    // Goes into the body state twice, so the change is tried in both directions on the same
    // collider.
    for (bool body : {true, false, true}) {
        SCOPED_TRACE(body);
        flip->isBody = body;
        step();
        // As a body it meets the zone; as a trigger of its own every body meets it.
        EXPECT_EQ(w.physics().contactCount(), body ? 51u : 100u);
        w.physics().overlapSphere(Vec3(0), 0.5f, kAllLayers, hits);
        // The same 52 either way; an entry left in both places or in neither would change the
        // number.
        EXPECT_EQ(hits.size(), 52u);
    }
    // The loop ends with flip as a body, so this removes a collider that has changed sides, and
    // its contact with the zone must go with it.
    w.destroy(&flip->gameObject());
    step();
    EXPECT_EQ(w.physics().contactCount(), 50u);
}

}  // namespace
