/*
 * Puts skiers in the way of obstacles, strikes, shields and pickups and checks who dies, what is
 * counted and what is left behind. DeathTest adds a running round to the fixture's scene. Hits
 * come either by letting the skier run into a placed collider or by calling handelTrigger or
 * strike directly. Followers share one last hit time, so tests that need two hits to count must
 * let more than two seconds pass between them.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "buddies/buddies_picked_up_counter.h"
#include "buddies/character_shield.h"
#include "characters/body_outfit.h"
#include "characters/character_loader.h"
#include "characters/character_piece.h"
#include "pickups/collectable_object.h"
#include "platform/engine/trace.h"
#include "skier/skier_hooks.h"
#include "platform/engine/physics.h"
#include "skier_fixture.h"

namespace slopes::testing {
namespace {

using engine::Vec3;

class DeathTest : public SkierScene {
protected:
    void SetUp() override {
        SkierScene::SetUp();
        AllStates::initializeOutsideFieldInitializers();
        GameController* gc = engine::world().createObject("GameController")->addComponent<GameController>();
        gc->startGame();  // a round is running
        Level::levelStart.invoke();
        chain = skier->getComponent<TargetToFollow>();
    }
    // An obstacle's trigger sphere on a layer, placed on the skier's way.
    engine::GameObject* obstacle(int layer, Vec3 at) {
        engine::GameObject* o = engine::world().createObject("obstacle");
        o->layer = layer;
        auto* c = o->addComponent<engine::SphereCollider>();
        c->radius = 0.5f;
        o->transform().setPosition(at);
        return o;
    }
    // Joining the chain does not raise the number of living skiers, so addPlayer is called as
    // well; with the player that makes two.
    Follower* addBuddy() {
        engine::GameObject* o = engine::world().instantiate("Follower");
        chain->AddFollower(o->getComponent<CombinedFollow>(), true, false);
        Controller::addPlayer();
        return o->getComponent<Follower>();
    }
    TargetToFollow* chain = nullptr;
};

TEST_F(DeathTest, AStaticOrMovingObstacleKillsThePlayersSkier) {
    for (int layer : {engine::kLayerStaticObstacles, engine::kLayerMovingObstacles}) {
        SCOPED_TRACE(layer);
        // Builds a new world for each layer, so one pass's obstacle and death do not reach the
        // next. Listeners have to be added after it, because it clears the events.
        SetUp();
        static std::vector<std::string> order;
        order.clear();
        Controller::playerDead.add(&order, [] { order.push_back("dead:" + std::to_string(Controller::alivePlayers())); });
        Controller::playersAliveChanged.add(&order, [] { order.push_back("alive:" + std::to_string(Controller::alivePlayers())); });
        // At 5 units a second and gaining speed, the skier covers about 7.5 units in the second
        // that follows, well past this point.
        obstacle(layer, Vec3(0, 0.5f, -4));
        run(1.0f);
        // The count is already 0 when playerDead is raised, and playersAliveChanged comes after
        // it.
        EXPECT_EQ(order, (std::vector<std::string>{"dead:0", "alive:0"}));
        EXPECT_FALSE(controller->enabled());
        EXPECT_TRUE(GameController::isPlayerSkierDead());
        const Vec3 at = skier->transform().position();
        run(0.5f);
        EXPECT_EQ(skier->transform().position(), at);  // stays where it died
        TearDown();
    }
}

TEST_F(DeathTest, ABuddyDeathOnlyLowersTheCount) {
    Follower* buddy = addBuddy();
    static int dead = 0;
    dead = 0;
    Controller::playerDead.add(&dead, [] { ++dead; });
    buddy->handelTrigger(nullptr);  // the yeti's strike comes without a collider
    EXPECT_EQ(Controller::alivePlayers(), 1);
    EXPECT_EQ(dead, 0);
    EXPECT_TRUE(controller->enabled());
}

TEST_F(DeathTest, HitsAreIgnoredWhileInvulnerableOrJustAfterAnotherHit) {
    Follower* buddy = addBuddy();
    Follower* player = chain->followerObjects.front();
    Controller::isInvulnerable = true;
    player->handelTrigger(nullptr);
    EXPECT_TRUE(player->alive);
    Controller::isInvulnerable = false;
    // Counts at once, so the hit ignored while invulnerable did not start the two second wait.
    buddy->handelTrigger(nullptr);
    EXPECT_FALSE(buddy->alive);
    run(1.5f);
    player->handelTrigger(nullptr);  // within two seconds of the buddy's hit
    EXPECT_TRUE(player->alive);
    // Makes 2.1 seconds since the buddy's hit.
    run(0.6f);
    player->handelTrigger(nullptr);
    EXPECT_FALSE(player->alive);
}

// A collectable that only counts its pickups.
class CountingCollectable : public CollectableObject {
public:
    void collect() override {
        if (!collectable()) return;
        ++collected;
    }
    int collected = 0;
};

TEST_F(DeathTest, CollectablesAreHandedOnAndNeverKill) {
    engine::GameObject* o = obstacle(engine::kLayerCollectables, Vec3(0, 0.5f, -3));
    auto* counting = o->addComponent<CountingCollectable>();
    run(1.0f);
    // Collecting does not remove this object, so it may be touched more than once and only a lower
    // bound holds.
    EXPECT_GE(counting->collected, 1);
    EXPECT_TRUE(controller->enabled());
    EXPECT_EQ(Controller::alivePlayers(), 1);
}

}  // namespace
}  // namespace slopes::testing

namespace slopes::testing {
namespace {

TEST_F(DeathTest, TheShieldTakesOneHitAndThenTheCooldownHolds) {
    const std::string tracePath = dir.string() + "/shield.jsonl";
    // SetUp deleted the folder, and the trace needs it to exist.
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(engine::trace::open(tracePath, error)) << error;
    Follower* player = chain->followerObjects.front();
    // The shield boost's listener, as the boost will call it.
    SkierHooks::boostActivated.invoke(BoostId::shield);
    auto* shield = skier->getComponent<CharacterShield>();
    ASSERT_TRUE(shield->isActive);
    EXPECT_TRUE(shield->visualRoot->activeSelf());
    obstacle(engine::kLayerStaticObstacles, Vec3(0, 0.5f, -2));
    run(0.5f);
    EXPECT_TRUE(player->alive);
    EXPECT_FALSE(shield->isActive);
    EXPECT_FALSE(shield->visualRoot->activeSelf());
    // The saved hit fell somewhere in the first half second, so this point is at most 1.5 seconds
    // after it, and the one a second later is at least 2.
    run(1.0f);  // inside the two seconds after the saved hit nothing can die
    player->handelTrigger(nullptr);
    EXPECT_TRUE(player->alive);
    run(1.0f);
    player->handelTrigger(nullptr);  // the shield is used up
    EXPECT_FALSE(player->alive);
    // Closed before reading, so that everything written is in the file.
    ASSERT_TRUE(engine::trace::close());

    std::ifstream in(tracePath);
    std::vector<std::string> story;
    for (std::string line; std::getline(in, line);)
        for (const char* e : {"\"shield\",\"active\":true", "\"shield\",\"active\":false", "\"followerDeath\""})
            if (line.find(e) != std::string::npos) story.emplace_back(e);
    // One death only: the hit ignored during the cooldown leaves no entry.
    EXPECT_EQ(story, (std::vector<std::string>{"\"shield\",\"active\":true", "\"shield\",\"active\":false",
                                               "\"followerDeath\""}));
}

TEST_F(DeathTest, OnlyObstaclesAndTheStrikeHarm) {
    struct Case {
        int layer;  // -1: the yeti's strike
        bool dies;
    };
    const Case cases[] = {{engine::kLayerStaticObstacles, true},
                          {engine::kLayerMovingObstacles, true},
                          {-1, true},
                          {engine::kLayerDefault, false},
                          {engine::kLayerDeadSkiers, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        SetUp();
        Follower* buddy = addBuddy();
        if (c.layer < 0) {
            buddy->strike();
        } else {
            // The collider is handed over directly and no step runs, so its position plays no
            // part.
            engine::GameObject* o = obstacle(c.layer, Vec3(0));
            buddy->handelTrigger(o->getComponent<engine::Collider>());
        }
        EXPECT_EQ(!buddy->alive, c.dies);
        TearDown();
    }
}

TEST_F(DeathTest, ADeadSkierCollectsNothing) {
    Follower* buddy = addBuddy();
    buddy->strike();
    // Made after the strike and passed straight to the dead buddy, so only its being dead can keep
    // the count at 0.
    engine::GameObject* o = obstacle(engine::kLayerCollectables, Vec3(0));
    auto* counting = o->addComponent<CountingCollectable>();
    buddy->handelTrigger(o->getComponent<engine::Collider>());
    EXPECT_EQ(counting->collected, 0);
}

TEST_F(DeathTest, TheBodyLeftOnTheSlopeIsTheAnimalThatFell) {
    engine::GameObject* o = engine::world().instantiate("Follower");
    o->getComponent<CharacterLoader>()->load("Cat");
    chain->AddFollower(o->getComponent<CombinedFollow>(), true, false);
    Follower* cat = o->getComponent<Follower>();
    // Taken before the strike, to compare the outfit worn in life with the one on the fallen body.
    auto* live = cat->realBody->gameObject().getComponentInChildren<CharacterOutfitSelector>(true);
    cat->strike();
    engine::GameObject* dead = nullptr;
    // The fallen body's pieces hang directly under deathBody, and loadedObject is the animal model
    // put in for one of them.
    for (engine::Transform* t : cat->deathBody->children())
        if (auto* piece = t->gameObject().getComponent<BodyPiece>()) dead = piece->loadedObject;
    ASSERT_NE(dead, nullptr);  // not the built-in panda body
    auto* selector = dead->getComponent<CharacterOutfitSelector>();
    ASSERT_TRUE(live && selector);
    EXPECT_EQ(selector->currentIndex, live->currentIndex);
}

TEST_F(DeathTest, BuddiesFoundCountsEveryNewSkierOfTheRun) {
    BuddiesPickedUpCounter::install();
    // Raised after install, so the counter hears it and starts from 0.
    Level::levelReset.invoke();
    Follower* first = addBuddy();
    addBuddy();
    EXPECT_EQ(BuddiesPickedUpCounter::buddiesFound(), 2);
    first->strike();  // one lost
    // Outlasts the two second wait after this hit, or the player's strike further down would be
    // ignored.
    run(2.5f);
    addBuddy();
    EXPECT_EQ(BuddiesPickedUpCounter::buddiesFound(), 3);
    // The player falls with two buddies left; a continue lists everyone still in the
    // chain again, which finds nobody new.
    chain->followerObjects.front()->strike();
    run(1.0f);
    Level::levelContinue.invoke();
    // Two buddies outlived the player, and the continue brings the player back: 2 + 1 = 3. The
    // found count stays at 3 because it goes by skiers met, not by skiers alive.
    EXPECT_EQ(Controller::alivePlayers(), 3);
    EXPECT_EQ(BuddiesPickedUpCounter::buddiesFound(), 3);
    addBuddy();
    EXPECT_EQ(BuddiesPickedUpCounter::buddiesFound(), 4);
    Level::levelReset.invoke();
    EXPECT_EQ(BuddiesPickedUpCounter::buddiesFound(), 0);
    BuddiesPickedUpCounter::uninstall();
}

}  // namespace
}  // namespace slopes::testing
