/*
 * Runs one skier of the chain, the player's or a buddy's, from leaving the pool through contacts
 * to death and reuse. handelTrigger sorts each contact: collectables are collected, and obstacles
 * pass a row of checks before they kill. A death swaps the live body for a detached one, tells the
 * chain member to slide out, and then raises followerDeathEvent. resetDefaultState undoes all of
 * that, for both reset and dispose.
 */
#include "buddies/follower.h"

#include "audio/audio_manager.h"
#include "buddies/combined_follow.h"
#include "characters/body_outfit.h"
#include "course/level_spawn_target.h"
#include "course/spline_poolable.h"
#include "pickups/collectable_object.h"
#include "flow/game_controller.h"
#include "flow/states.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace slopes {

// Remembers the collider's authored layer here, before any death can change it, because
// resetDefaultState puts it back.
void Follower::awake() {
    if (!_follower) _follower = gameObject().getComponent<CombinedFollow>();
    if (_follower) _follower->follower = this;
    if (mCollider) defaultLayer = mCollider->gameObject().layer;
    // Its first give-back comes in play.
    deathPoseReturnedEvent.reserveDispatch(4);
}

void Follower::onDestroy() {
    // A detached death body is not ours to destroy with us; take it back first.
    if (deathBody && deathBody->parent() != &transform() && !deathBody->gameObject().destroyed())
        world().destroy(&deathBody->gameObject());
}

void Follower::resetDefaultState() {
    alive = true;
    if (mCollider) mCollider->gameObject().layer = defaultLayer;
    gameObject().setActive(true);
    if (realBody) realBody->gameObject().setActive(true);
    if (deathBody) {
        deathBody->gameObject().setActive(false);
        // Takes the body back from where die left it on the slope. The local pose is zeroed
        // because the body may have lain anywhere in the world.
        deathBody->setParent(&transform(), false);
        deathBody->setLocalPosition(engine::Vec3(0));
        deathBody->setLocalRotation(engine::kQuatIdentity);
    }
    deathPoseReturnedEvent.invoke();
}

void Follower::activate() { PooledItem::activate(); }

// A second call does nothing. The reset switches the object back on, so the base class's dispose
// has to come after it.
void Follower::dispose() {
    if (!isActive) return;
    resetDefaultState();
    // Leave nothing switched on behind a skier that leaves the slope.
    clearAbilities();
    PooledItem::dispose();
}

void Follower::reset() {
    resetDefaultState();
    applyAbilities();
}

// Changes only the layer, abilities and bodies; it does not clear alive, which handelTrigger does
// afterwards.
void Follower::die() {
    if (!alive) return;
    if (mCollider) mCollider->gameObject().layer = DEAD_SKIER_LAYER;
    clearAbilities();
    if (realBody) realBody->gameObject().setActive(false);
    if (deathBody) {
        deathBody->gameObject().setActive(true);
        // The body left on the slope wears what the skier wore.
        auto* live = realBody ? realBody->gameObject().getComponentInChildren<CharacterOutfitSelector>(true) : nullptr;
        auto* dead = deathBody->gameObject().getComponentInChildren<CharacterOutfitSelector>(true);
        // If either body lacks a selector, the one left on the slope keeps the outfit it had.
        if (live && dead) dead->showOutfit(live->currentIndex);
        // Detached with its world pose kept, so it stays where the skier fell while the skier's
        // object moves on.
        deathBody->setParent(nullptr, true);
    }
}

// A null collider means a strike with no obstacle. It skips the layer tests but must pass the same
// checks as an obstacle. Collecting comes before the invulnerability checks, so an invulnerable
// skier still picks things up.
void Follower::handelTrigger(engine::Collider* other) {
    if (!GameController::ingameRunning()) return;
    // A dead skier's collider stays where it fell: it neither collects nor dies again.
    if (mCollider && mCollider->gameObject().layer == DEAD_SKIER_LAYER) return;
    if (other && other->layer() == COLLECTABLE_LAYER) {
        if (CollectableObject* c = CollectableObject::on(*other)) c->collect();
        return;
    }
    if (other && other->layer() != engine::kLayerStaticObstacles && other->layer() != engine::kLayerMovingObstacles) return;
    if (SkierState::isInvulnerable) return;
    if (DevOptionsState::isPlayerInvulnerable) return;
    if (!alive) return;

    const double now = engine::time().time;
    if (!(now > lastHitTime + followerDeathCooldown)) return;
    // Set before the shield is asked, so a hit the shield takes also starts the cooldown, and
    // touching the same obstacle again within it does not kill.
    lastHitTime = now;

    // Raised before the shield check, so listeners also hear of hits that the shield takes. The
    // search through the parents is skipped when nobody listens.
    if (other && !hitObstacleEvent.empty()) {
        if (auto* marker = other->gameObject().getComponentInParent<LevelSpawnTarget>())
            hitObstacleEvent.invoke(marker->target);
        else if (other->gameObject().getComponentInParent<SplinePoolable>())
            // Enemy skiers on their curves come from spline pools, which carry no spawn marker.
            hitObstacleEvent.invoke(ObjectId::SkiierEnemy);
    }

    if (isCharacter && character && character->shielded && character->shielded()) {
        AudioManager::playEffect(AudioID::shieldBreak);
        return;
    }

    // Taken before the death changes anything, from the collider where there is one. A strike
    // leaves the obstacle position at zero, so lastHitHadObstacle has to be read with it.
    lastHitSkierPosition = (mCollider ? mCollider->transform() : transform()).position();
    lastHitHadObstacle = other != nullptr;
    lastHitObstaclePosition = other ? other->transform().position() : engine::Vec3(0);
    if (mCollider) mCollider->gameObject().layer = DEAD_SKIER_LAYER;
    // Must run while alive is still true, since die returns at once for a dead skier.
    die();
    if (_follower) _follower->destroyed();
    alive = false;

    if (other) {
        AudioManager::playEffect(AudioID::followerCollision);
        if (isCharacter && onPlayerHit) onPlayerHit();
    }
    // A buddy that hits an obstacle plays both sounds, and a struck buddy only this one. The
    // player plays only the collision sound, and nothing here on a strike.
    if (!isCharacter) AudioManager::playEffect(AudioID::followerDie);

    if (engine::trace::enabled()) {
        // The two obstacle fields must stay last: a strike passes just the first 5 of the 7.
        const engine::trace::Field f[] = {{"skier", gameObject().name},       {"player", isCharacter},
                                          {"hit", other ? "obstacle" : "strike"}, {"x", lastHitSkierPosition.x},
                                          {"z", lastHitSkierPosition.z},          {"obstacleX", lastHitObstaclePosition.x},
                                          {"obstacleZ", lastHitObstaclePosition.z}};
        // A strike has no obstacle of its own: its fields are left out.
        engine::trace::event("followerDeath", std::span<const engine::trace::Field>(f, other ? 7 : 5));
    }
    // Comes last, so listeners find the skier already dead and the last-hit fields filled in.
    followerDeathEvent.invoke(this);
}

}  // namespace slopes
