#include <string>
#include <vector>

#include "pickups/collectable_object.h"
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
        SetUp();
        static std::vector<std::string> order;
        order.clear();
        Controller::playerDead.add(&order, [] { order.push_back("dead:" + std::to_string(Controller::alivePlayers())); });
        Controller::playersAliveChanged.add(&order, [] { order.push_back("alive:" + std::to_string(Controller::alivePlayers())); });
        obstacle(layer, Vec3(0, 0.5f, -4));
        run(1.0f);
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
    buddy->handelTrigger(nullptr);
    EXPECT_FALSE(buddy->alive);
    run(1.5f);
    player->handelTrigger(nullptr);  // within two seconds of the buddy's hit
    EXPECT_TRUE(player->alive);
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
    EXPECT_GE(counting->collected, 1);
    EXPECT_TRUE(controller->enabled());
    EXPECT_EQ(Controller::alivePlayers(), 1);
}

}  // namespace
}  // namespace slopes::testing
