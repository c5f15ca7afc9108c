/*
 * Handles coins from placement to counting, both those the skier touches and those a magnet draws
 * in. A touched coin is counted and given back at once. The magnet trigger instead swaps the coin
 * for a pooled flying coin, whose mover chases a FollowTargets handle each update and runs a
 * callback on arrival; only then is the coin counted. Handles let a flying coin outlive the skier
 * it was heading for.
 */
#include "pickups/coin_object.h"

#include <cmath>

#include "course/level.h"
#include "course/level_data.h"
#include "course/object_pool.h"
#include "pickups/coin_collect_emiter.h"
#include "pickups/collected_coins.h"
#include "platform/engine/physics.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace slopes {

using engine::Vec3;

// fmod keeps the sign of z, and z is negative down the slope, hence the fabs. At z = -50 the
// remainder is -10, so the turn is 10 / 40 x 360 = 90 degrees. The result stays below 360.
float spawnYawDegrees(float z) {
    return std::fabs(std::fmod(z, CoinObject::SPAWN_ROTATION_DISTANCE)) / CoinObject::SPAWN_ROTATION_DISTANCE *
           CoinObject::SPAWN_ANGLE;
}

void CoinObject::resetItem() {
    if (!meshTransform) return;
    meshTransform->setLocalRotation(engine::kQuatIdentity);
    const float yaw = spawnYawDegrees(meshTransform->position().z);
    // Sets the rotation outright, so a coin reused from the pool does not add to its earlier turn.
    meshTransform->setLocalRotation(glm::angleAxis(yaw * engine::kDeg2Rad, engine::kVecUp));
}

void CoinObject::collect() {
    // Tested here as well as in the base, because the base's test would come after the coin had
    // been counted.
    if (!collectable()) return;
    CollectedCoins::CollectCoin(SINGLE_COIN_OBJECT_VALUE);
    CollectableObject::collect();
}

void MoveTowardsCharacter::awake() { m_transform = &transform(); }

void MoveTowardsCharacter::startFollow(FollowTargetHandle t, std::function<void()> completion) {
    setEnabled(true);
    target = t;
    completed = std::move(completion);
}

void MoveTowardsCharacter::clearTarget() {
    target = {};
    completed = nullptr;
    setEnabled(false);
}

void MoveTowardsCharacter::update() {
    // The callback doubles as the "in flight" mark: without one the mover switches itself off.
    if (!completed) {
        setEnabled(false);
        return;
    }
    // A skier that left the chain (died, went back to its pool) takes no more coins: the
    // coin goes on to the player instead.
    engine::Transform* t = FollowTargets::resolve(target);
    const Vec3 goal = t ? t->position() : LevelHooks::skierPosition();
    // Scaled by frame time: at a course speed of 20 and a frame of 0.02 s the step is 20 x 1.3 x
    // 0.02 = 0.52 units.
    const float step = LevelData::currentMaxSpeed * 1.3f * engine::time().deltaTime;
    const Vec3 now = engine::moveTowards(m_transform->position(), goal, step);
    m_transform->setPosition(now);
    // Compares squared lengths to avoid a root; the default 0.09 means arrival within 0.3 units.
    if (glm::dot(goal - now, goal - now) < minSqrMagnitude) {
        // The callback is moved out and the state cleared before the call, because it leads to
        // FakeCoinObject::dispose, which sets `completed` to null. Called in place, the function
        // would be destroyed while running.
        std::function<void()> done = std::move(completed);
        completed = nullptr;
        target = {};
        setEnabled(false);
        done();
    }
}

void FakeCoinObject::awake() {
    if (!movement) movement = gameObject().getComponent<MoveTowardsCharacter>();
}

void FakeCoinObject::resetItem() {
    if (movement) movement->clearTarget();
}

void FakeCoinObject::dispose() {
    // Drops the target and callback before the coin goes back, so a flight cut short cannot count
    // a coin later.
    if (movement) {
        movement->target = {};
        movement->completed = nullptr;
    }
    BaseObject::dispose();
}

void FakeCoinObject::follow(FollowTargetHandle t) {
    if (movement) movement->startFollow(t, [this] { collectCoin(); });
}

void FakeCoinObject::collectCoin() {
    // A coin that is no longer active is not counted again. The burst comes before dispose, while
    // the coin still stands at the place of arrival.
    if (!isActive) return;
    CollectedCoins::CollectCoin(CoinObject::SINGLE_COIN_OBJECT_VALUE);
    CoinCollectEmiter::Emit(transform().position());
    dispose();
}

namespace {
engine::Transform* rootOf(engine::Transform* t) {
    while (t && t->parent()) t = t->parent();
    return t;
}
}  // namespace

void CoinMagnetTrigger::onEnable() {
    // Releases any earlier handle first, so enabling twice does not occupy two slots.
    FollowTargets::release(handle_);
    handle_ = FollowTargets::acquire(collectFollowTarget ? collectFollowTarget : rootOf(&transform()));
}

// Flying coins hold copies of this handle. Releasing it makes those copies resolve to null, which
// sends the coins to the player.
void CoinMagnetTrigger::onDisable() { FollowTargets::release(handle_); }
void CoinMagnetTrigger::onDestroy() { FollowTargets::release(handle_); }

void CoinMagnetTrigger::onTriggerEnter(engine::Collider& other) {
    if (!enabled() || !gameObject().activeInHierarchy()) return;
    CollectableObject* c = CollectableObject::on(other);
    if (!c || !c->isActive || c->getCollectableType() != CollectableObject::CollectablType::coin) return;
    // The sphere is built before its skier adopts it: follow whatever root it has now.
    engine::Transform* root = collectFollowTarget ? collectFollowTarget : rootOf(&transform());
    // When the root has changed, the old handle is given up and a new one taken. Coins launched
    // with the old one then head for the player.
    if (FollowTargets::resolve(handle_) != root) {
        FollowTargets::release(handle_);
        handle_ = FollowTargets::acquire(root);
    }
    // Copied before the coin is disposed, since the flying coin and the trace both need the place
    // where it stood.
    const engine::Vec3 at = c->transform().position();
    PooledItem* item = ObjectPool::getObject(ObjectId::FakeCoin, at, engine::kQuatIdentity);
    if (auto* fake = dynamic_cast<FakeCoinObject*>(item)) fake->follow(handle_);
    c->dispose();
    if (engine::trace::enabled()) engine::trace::event("magnetCoin", {{"x", at.x}, {"z", at.z}});
}

}  // namespace slopes
