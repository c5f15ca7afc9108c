/*
 * Checks how pools hand objects out and take them back: by id or at random, beyond their count, on
 * disposal and on a level reset. Most tests register a template, load a pooler from it and compare
 * items, the queue of free objects, before and after. The last part plays one scenario twice, with
 * and without spares built ahead of time, and has the objects write their callbacks into a shared
 * journal. The two journals must match, which shows that a woken spare behaves like an object made
 * on the spot.
 */
#include <map>
#include <set>

#include "course/course_templates.h"
#include "course/level_spawn_target.h"
#include "course/spline_poolable.h"
#include "course_fixture.h"
#include "platform/engine/random.h"
#include "util/shared_random.h"

namespace slopes::testing {
namespace {

using engine::Vec3;

class PoolTest : public CourseTest {};

engine::GameObject* buildThing(engine::World& w) {
    engine::GameObject* o = w.createObject("Thing");
    o->addComponent<BaseObject>();
    o->addComponent<LevelSpawnTarget>()->target = ObjectId::rock1;
    return o;
}

TEST_F(PoolTest, GroupsOfObjectIds) {
    struct Case {
        int value;
        ObstacleGroup group;
    };
    // Negative ids such as -1 and -7 must fall to OTHER, and so must 6, 9 and 17, which have no
    // group of their own.
    const Case cases[] = {{6, ObstacleGroup::OTHER},  {16, ObstacleGroup::Fence}, {-1, ObstacleGroup::OTHER},
                          {9, ObstacleGroup::OTHER},  {0, ObstacleGroup::Tree},   {8, ObstacleGroup::Rock},
                          {13, ObstacleGroup::SlalomFlag}, {15, ObstacleGroup::Snowcat}, {17, ObstacleGroup::OTHER},
                          {-7, ObstacleGroup::OTHER}};
    for (const Case& c : cases) EXPECT_EQ(ObstacleGroupHelper::getGroupFromSpecific(c.value), c.group) << c.value;
}

TEST_F(PoolTest, DisposingTwiceQueuesOnce) {
    engine::world().registerTemplate("Thing", buildThing);
    auto* pooler = engine::world().createObject("pool")->addComponent<ObjectPooler>();
    pooler->load("Thing", 2);
    ASSERT_EQ(pooler->items.size(), 2u);
    PooledItem* a = pooler->getObject(Vec3(1, 0, -3), engine::kQuatIdentity);
    EXPECT_EQ(a->transform().position(), Vec3(1, 0, -3));
    EXPECT_TRUE(a->gameObject().activeSelf());
    // The first call brings the queue from 1 back to 2 and the second must change nothing. An
    // object queued twice could be handed to two users at once.
    a->dispose();
    a->dispose();
    EXPECT_EQ(pooler->items.size(), 2u);
    EXPECT_FALSE(a->gameObject().activeSelf());
}

TEST_F(PoolTest, DemandBeyondTheCountIsMetByTemporaryObjects) {
    engine::world().registerTemplate("Thing", buildThing);
    auto* pooler = engine::world().createObject("pool")->addComponent<ObjectPooler>();
    pooler->load("Thing", 2);
    PooledItem* taken[3];
    for (auto& t : taken) t = pooler->getObject(Vec3(0), engine::kQuatIdentity);
    EXPECT_EQ(pooler->temporaryMade(), 1);
    EXPECT_EQ(taken[2]->m_pooler, nullptr);
    // Fetched while the item is still in use. The third object has no pooler to return to, so
    // dispose() destroys it, and the queue ends at the two it was loaded with.
    engine::GameObject* temporary = &taken[2]->gameObject();
    for (auto* t : taken) t->dispose();
    EXPECT_EQ(pooler->items.size(), 2u);
    EXPECT_TRUE(temporary->destroyed());
    step();
    EXPECT_FALSE(pooler->items.contains(taken[2]));
}

TEST_F(PoolTest, LevelResetGivesBackEveryObjectInUse) {
    engine::world().registerTemplate("Thing", buildThing);
    auto* pooler = engine::world().createObject("pool")->addComponent<ObjectPooler>();
    pooler->load("Thing", 3);
    for (int i = 0; i < 3; ++i) pooler->getObject(Vec3(0), engine::kQuatIdentity);
    EXPECT_TRUE(pooler->items.empty());
    // The test disposes of nothing itself: the pooler has to react to the event and collect what
    // it handed out.
    Level::levelReset.invoke();
    EXPECT_EQ(pooler->items.size(), 3u);
}

TEST_F(PoolTest, EveryStaticSlotMakesItsOwnKind) {
    initPools(2);
    ObjectPool* pool = ObjectPool::Instance;
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->poolers.size(), 18u);
    for (int i = 0; i < OBJECT_ID_SLOTS; ++i) {
        if (i == UNNAMED_OBJECT_SLOT) continue;
        PooledItem* item = ObjectPool::getObject(static_cast<ObjectId>(i), Vec3(0, 0, -5), engine::kQuatIdentity);
        ASSERT_NE(item, nullptr) << i;
        auto* marker = item->gameObject().getComponent<LevelSpawnTarget>();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(static_cast<int>(marker->target), i);
        // Obstacles and coins carry a collider on their layer and a way back to the item.
        const CourseObjectKind* kind = courseObjectKind(static_cast<ObjectId>(i));
        EXPECT_EQ(item->gameObject().layer, kind->layer);
        if (kind->collider.shape != ColliderShape::None) {
            auto* ref = item->gameObject().getComponent<PoolableReference>();
            ASSERT_NE(ref, nullptr);
            EXPECT_EQ(ref->reference, item);
        }
    }
    auto* mover = ObjectPool::getObject(MovingObstacleID::SkiDude, Vec3(0), engine::kQuatIdentity);
    EXPECT_NE(dynamic_cast<SplinePoolable*>(mover), nullptr);
}

TEST_F(PoolTest, RandomDrawsNeverYieldAMoverOrTheEmptySlot) {
    initPools(2);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) {
        PooledItem* item = ObjectPool::getObject(ObjectId::random, Vec3(0), engine::kQuatIdentity);
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(dynamic_cast<SplinePoolable*>(item), nullptr);
        auto* marker = item->gameObject().getComponent<LevelSpawnTarget>();
        ASSERT_NE(marker, nullptr);
        seen[static_cast<int>(marker->target)] += 1;
        // Given back at once, because the pools hold two objects each and 3000 draws would
        // otherwise run them dry.
        item->dispose();
    }
    EXPECT_EQ(seen.count(UNNAMED_OBJECT_SLOT), 0u);
    EXPECT_EQ(seen.count(static_cast<int>(ObjectId::FakeCoin)), 0u);
    EXPECT_EQ(seen.count(static_cast<int>(ObjectId::FakeTree)), 0u);
    // Movers come only from their own pieces.
    EXPECT_EQ(seen.count(static_cast<int>(ObjectId::Snowcat)), 0u);
    EXPECT_EQ(seen.count(static_cast<int>(ObjectId::SkiierEnemy)), 0u);
    // The tolerance of 75 below is five standard deviations: sqrt(3000 * 1/12 * 11/12) is about
    // 15.1, so a fair draw practically stays inside it.
    ASSERT_EQ(seen.size(), 12u);
    // Each of the 12 static pools is equally likely: 250 expected, sd about 15.
    for (auto [slot, n] : seen) EXPECT_NEAR(n, 250.0, 75) << slot;
}

TEST_F(PoolTest, OneOffObjectsAreDestroyedWhenDisposed) {
    engine::world().registerTemplate("Yeti", buildThing);
    initPools(1);
    PooledItem* yeti = ObjectPool::instantiateCached("Yeti", Vec3(0, 0, -10), engine::kQuatIdentity);
    ASSERT_NE(yeti, nullptr);
    EXPECT_TRUE(yeti->isActive);
    // A one-off object has no queue to go back to, so the reset that refills pools must destroy
    // it.
    Level::levelReset.invoke();
    EXPECT_TRUE(yeti->gameObject().destroyed());
}

TEST_F(PoolTest, ABadRegistryEntryNamesTheFileAndField) {
    Json pools = smallPools(1);
    // An entry's position decides which id it must carry, so slot 3 accepts just "rock1". Two
    // entries are spoiled to show that the first problem does not stop the second from being
    // reported.
    pools["pools"][3]["id"] = "rock2";
    pools["pools"][5]["template"] = "NoSuchTemplate";
    ObjectPool::InitPools(pools, "Pools");
    EXPECT_TRUE(loggedContaining("Pools: pools[3].id: slot 3 needs \"rock1\""));
    EXPECT_TRUE(loggedContaining("Pools: pools[5].template: no template \"NoSuchTemplate\""));
}

// Writes down every callback with the object's id and the frame, and draws in onEnable,
// so two runs can be compared line by line.
std::vector<std::string> journal;

struct Noted : engine::Component {
    explicit Noted(std::string l) : label(std::move(l)) {}
    std::string label;
    void note(const std::string& what) {
        journal.push_back(what + " " + label + " #" + std::to_string(gameObject().id()) + " f" +
                          std::to_string(engine::time().frameCount));
    }
    void awake() override { note("awake"); }
    // The draw ties the journal to the order of enabling: if two components swapped places, each
    // would write the other's number.
    void onEnable() override { note("enable " + std::to_string(sharedRange(0, 1000))); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onDisable() override { note("disable"); }
};

int sleepersPrepared = 0;

// Built asleep, woken at the end unless the world is making a spare.
engine::GameObject* prepareSleeper(engine::World& w) {
    // Counts each build, so playWithPool() can tell whether one happened during play. The object
    // is put to sleep before it gets components, which holds back their awake and enable callbacks
    // until it is woken.
    ++sleepersPrepared;
    engine::GameObject* o = w.createObject("Sleeper");
    o->setActive(false);
    o->addComponent<BaseObject>();
    o->addComponent<Noted>("root");
    engine::GameObject* child = w.createObject("Child", &o->transform());
    child->addComponent<Noted>("child");
    o->addComponent<Noted>("root2");
    if (!w.parking()) o->setActive(true);
    return o;
}

// What the template does once awake: a part added to the live object, as a buddy's loader.
void finishSleeper(engine::GameObject& o) {
    // For a parked spare this is the moment it wakes. On the ordinary path prepareSleeper() has
    // already woken it and the call changes nothing. The parts below must come after it, so that
    // they join a live object.
    o.setActive(true);
    engine::GameObject* part = engine::world().createObject("Part", &o.transform());
    part->addComponent<Noted>("part");
    o.addComponent<Noted>("late");
}

// One pool of one, then an object made after it (the course made after the pools), then
// three taken in play: the second and third are new objects or the spares.
std::vector<std::string> playWithPool(bool spare, int* spareHandOuts = nullptr) {
    engine::World::reset();
    // World, random numbers, journal and build count all start afresh, since ids and draws are
    // compared between the two runs.
    engine::Random::shared().setSeed(7);
    journal.clear();
    sleepersPrepared = 0;
    engine::World& w = engine::world();
    w.registerTemplate("Sleeper", [](engine::World& wd) {
        engine::GameObject* o = prepareSleeper(wd);
        finishSleeper(*o);
        return o;
    });
    if (spare)
        ObjectPooler::setSpareRecipe("Sleeper", {prepareSleeper, finishSleeper});
    else
        ObjectPooler::clearSpareRecipe("Sleeper");
    auto* pooler = w.createObject("pool")->addComponent<ObjectPooler>();
    pooler->load("Sleeper", 1);
    const int preparedAtLoad = sleepersPrepared;
    EXPECT_EQ(pooler->sparesReady(), spare ? ObjectPooler::kSpares : 0);
    if (engine::GameObject* next = pooler->spare()) {
        EXPECT_FALSE(next->activeSelf());
        EXPECT_EQ(next->id(), 0u) << "a parked spare has no number yet";
    }
    // Nothing finds a parked spare.
    std::vector<Noted*> found;
    w.findComponents(found, true);
    // The count goes into the journal, so a spare that could be found would make the two runs
    // differ.
    journal.push_back("found " + std::to_string(found.size()));
    // Made after the spares but before they are handed out. A new object would update after this
    // one, so a spare must too, although it was built earlier.
    w.createObject("Other")->addComponent<Noted>("other");
    w.step(1.0f / 60, 1.0f / 60);
    journal.push_back("-- play");
    PooledItem* taken[3] = {};
    int handOuts = 0;
    for (PooledItem*& t : taken) {
        // Looks at the next spare before taking an object, so that comparing addresses shows
        // whether it was the one handed out. The first object comes from the pool itself and does
        // not count.
        engine::GameObject* next = pooler->spare();
        t = pooler->getObject(Vec3(1, 0, -5), engine::kQuatIdentity);
        if (t && next && &t->gameObject() == next) ++handOuts;
    }
    if (spareHandOuts) *spareHandOuts = handOuts;
    EXPECT_EQ(sleepersPrepared, spare ? preparedAtLoad : preparedAtLoad + 2) << "a spare is never built in play";
    EXPECT_EQ(pooler->temporaryMade(), 2);
    EXPECT_EQ(pooler->spare(), nullptr);
    for (int i = 0; i < 2; ++i) w.step(1.0f / 60, 1.0f / 60);
    const Vec3 at = taken[2]->transform().position();
    journal.push_back("-- at " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z));
    for (PooledItem* t : taken) t->dispose();
    w.step(1.0f / 60, 1.0f / 60);
    // Catches a draw or an id used up without a callback to show for it, as either would shift
    // these two numbers.
    journal.push_back("next draw " + std::to_string(sharedRange(0, 1000)) + ", next id " +
                      std::to_string(w.createObject("Last")->id()));
    Level::levelReset.invoke();
    EXPECT_EQ(pooler->sparesReady(), spare ? ObjectPooler::kSpares : 0) << "the reset after a run that used them makes new spares";
    // Recipes are kept by template name outside this pooler, so this one is removed before another
    // pool uses the name.
    ObjectPooler::clearSpareRecipe("Sleeper");
    // Returned as a copy, because the next run clears the shared journal.
    return journal;
}

TEST_F(PoolTest, ADryPoolHandsOutItsSpareWhichWakesAsANewObjectWould) {
    const std::vector<std::string> made = playWithPool(false);
    int handOuts = 0;
    const std::vector<std::string> spared = playWithPool(true, &handOuts);
    EXPECT_EQ(handOuts, 2) << "the second and third objects taken are the spares";
    // Same callbacks, in the same order, with the same ids, frames and draws; updates
    // after the object made before it, as a new object's would be.
    EXPECT_EQ(spared, made);
    // Two empty journals would be equal as well, so these checks make sure that play was reached
    // and that the parts added after waking did report.
    EXPECT_NE(std::find(made.begin(), made.end(), "-- play"), made.end());
    auto lateAwake = std::find_if(spared.begin(), spared.end(), [](const std::string& l) { return l.starts_with("awake late"); });
    EXPECT_NE(lateAwake, spared.end());
}

}  // namespace
}  // namespace slopes::testing
