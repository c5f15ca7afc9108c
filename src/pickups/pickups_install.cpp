/*
 * Connects the pickups to the rest of the game at boot. installPickups registers the object
 * templates, points the course and start-up hooks at the pickup classes, and subscribes trace
 * listeners to the coin events. The two builders run later, when the world needs an object from a
 * template, and each assembles its object while inactive and switches it on last.
 */
#include "pickups/pickups_install.h"

#include "course/course_physics.h"
#include "course/level.h"
#include "course/level_spawn_target.h"
#include "course/mesh_group.h"
#include "flow/startup.h"
#include "pickups/coin_collect_emiter.h"
#include "pickups/coin_object.h"
#include "pickups/collectable_characters_logic.h"
#include "pickups/collected_coins.h"
#include "pickups/powerup_object.h"
#include "platform/engine/mesh.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace slopes {

using engine::GameObject;
using engine::Vec3;

namespace {

GameObject* buildCoin(engine::World& w) {
    GameObject* o = w.createObject("coin");
    o->setActive(false);
    o->layer = LAYER_COLLECTABLES;
    auto* coin = o->addComponent<CoinObject>();
    o->addComponent<LevelSpawnTarget>()->target = ObjectId::coin;
    // The mesh is a child so that the coin can be turned through meshTransform without turning the
    // root, which carries the collider.
    GameObject* mesh = w.createObject("Mesh", &o->transform());
    mesh->addComponent<engine::MeshRenderer>()->mesh = meshOrPlaceholder("coin", Vec3(0.4f, 0.4f, 0.1f));
    coin->meshTransform = &mesh->transform();
    addCollider(*o, {ColliderShape::Sphere, {0, 0.4f, 0}, {0.5f, 0, 0}});
    o->addComponent<PoolableReference>()->reference = coin;
    o->setActive(true);
    return o;
}

// Unlike the coin, this one gets no collider: it is counted when its flight ends, not by contact.
GameObject* buildFakeCoin(engine::World& w) {
    GameObject* o = w.createObject("FakeCoin");
    o->setActive(false);
    auto* fake = o->addComponent<FakeCoinObject>();
    o->addComponent<LevelSpawnTarget>()->target = ObjectId::FakeCoin;
    o->addComponent<engine::MeshRenderer>()->mesh = meshOrPlaceholder("fake_coin", Vec3(0.4f, 0.4f, 0.1f));
    fake->movement = o->addComponent<MoveTowardsCharacter>();
    // Off from the start, because a running mover without a live target heads for the player's
    // skier.
    fake->movement->setEnabled(false);
    o->setActive(true);
    return o;
}

}  // namespace

void registerPickupTemplates(engine::World& world) {
    world.registerTemplate("Coin", buildCoin);
    world.registerTemplate("FakeCoin", buildFakeCoin);
    registerCoinParticles(world);
}

void installPickups(engine::World& world) {
    registerPickupTemplates(world);

    // Plain assignments, so installing again replaces the hooks instead of stacking them.
    LevelHooks::powerupsInitialize = [] { CollectableCharactersLogic::initialize(); };
    LevelHooks::powerupsResetDistance = [] { CollectableCharactersLogic::resetDistance(); };
    LevelHooks::checkPowerup = [](float z) { return CollectableCharactersLogic::checkPowerup(z); };
    LevelHooks::triggerCollectablePowerup = [](const Vec3& p) { CollectableCharactersLogic::triggerCollectablePowerup(p); };
    GameInitialization::hooks().coinParticles = [] { CoinCollectEmiter::Initialize(); };

    // Only the address matters, as the owner key of both listeners. Being static, it is the same
    // on each call, so removeOwner finds the listeners of an earlier install and no change is
    // traced twice.
    static const char traceToken = 0;
    CollectedCoins::coinCountChanged.removeOwner(&traceToken);
    CollectedCoins::coinCountChanged.add(&traceToken, [](int change) {
        // A coin may add only a fraction: going from 0.5 to 0.9 announces a change of 0, which is
        // skipped, as is clearing a run without coins. The trace carries the new total, not the
        // change, so clearing 7 coins logs 0.
        if (change != 0) engine::trace::event("coins", {{"total", CollectedCoins::wholeCoins()}});
    });
    CollectedCoins::multiplierChangedEvent.removeOwner(&traceToken);
    // Logged on each notification, even when the value is unchanged, since clear announces the
    // multiplier every time.
    CollectedCoins::multiplierChangedEvent.add(
        &traceToken, [] { engine::trace::event("coinMultiplier", {{"value", CollectedCoins::multiplier()}}); });
    // Room to dispatch them, made now: the first of each comes in a run.
    CollectedCoins::coinCountChanged.reserveDispatch(64);
    CollectedCoins::multiplierChangedEvent.reserveDispatch(64);
    // No listener is added here for this event; only its dispatch room is prepared.
    PowerupObject::powerUpTriggered.reserveDispatch(64);
}

}  // namespace slopes
