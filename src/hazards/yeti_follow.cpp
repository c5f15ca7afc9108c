#include "hazards/yeti_follow.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "buddies/follower.h"
#include "course/level.h"
#include "course/level_data.h"
#include "course/feature_piece_hooks.h"
#include "flow/game_controller.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "skier/controller.h"
#include "skier/run_report.h"

namespace slopes {

using engine::Vec3;

void YetiFollow::awake() {
    found_.reserve(16);
    yetiCompleted.reserveDispatch(16);
    characterHitEvent.reserveDispatch(16);
    // Subscribed for the object's life, not per chase: letting the yeti out adds nothing.
    GameController::gameEndedEvent.remove(this, &YetiFollow::onGameEnded);
    GameController::gameEndedEvent.add(this, &YetiFollow::onGameEnded);
    Level::levelContinue.remove(this, &YetiFollow::onLevelContinue);
    Level::levelContinue.add(this, &YetiFollow::onLevelContinue);
    item_ = gameObject().getComponent<PooledItem>();
    if (!animator) animator = gameObject().getComponent<engine::Animator>();
    // Set and reset once, so the animator has room for its trigger before play.
    if (animator) {
        animator->setTrigger("Attack");
        animator->resetTrigger("Attack");
    }
}

void YetiItem::resetItem() {
    if (yeti) yeti->beginChase();
}

void YetiFollow::beginChase() {
    moveSpeed = CHASE_FACTOR * LevelData::currentMaxSpeed;
    follow = true;
    attacks = 0;
    updating_ = true;
    deactivated = false;
    isDestroyed = false;
    chasing_ = true;
    if (disposable) disposable->reference = nullptr;
    if (animator) animator->rebind();
    engine::trace::event("yetiChase", {{"z", transform().position().z}, {"attackCount", attackCount}});
}

void YetiFollow::start() {
    // Made as a one-off object, nobody took it from a pool.
    if (!chasing_) beginChase();
}

void YetiFollow::onDisable() {
    // Given back to its pool: this chase is over.
    if (item_ && !item_->isActive) gone();
}

void YetiFollow::onEnable() {
    if (animator) animator->setEnabled(true);
    freezed = false;
    // Not when its pool makes it at load.
    if (chasing_) AudioManager::playEffect(AudioID::yetiAppear);
    MovingObstacle::onEnable();
}

void YetiFollow::onFreeze() {
    // Only a yeti the player can see is frozen; the bolt is spent either way.
    if (!r || !r->isVisible()) return;
    freezed = true;
    if (animator) animator->setEnabled(false);
    MovingObstacle::onFreeze();
}

void YetiFollow::update() {
    if (!updating_ || freezed) return;
    const engine::Transform* chase = Controller::YetiFollowTarget;
    if (!chase) {
        // No chain to run down: nothing for it to do, and its piece must not wait for it.
        giveUp();
        return;
    }
    const float dt = world().time().deltaTime;
    const Vec3 goal = chase->position();
    const Vec3 here = transform().position();
    const Vec3 offset = goal - here;
    transform().setPosition(engine::moveTowards(here, goal, moveSpeed * dt));
    if (glm::dot(offset, offset) > 1e-10f)
        transform().setRotation(
            engine::rotateTowards(transform().rotation(), engine::lookRotation(offset), TURN_DEGREES_PER_SECOND * dt));
    const float dz = std::abs(transform().position().z - goal.z);
    // Left far behind out of sight (a head start, say): it can never catch up.
    if (r && !r->isVisible() && transform().position().z - goal.z > LOST_BEHIND) {
        giveUp();
        return;
    }
    if (follow && dz < STRIKE_RANGE_Z) {
        follow = false;
        moveSpeed = LevelData::currentMaxSpeed;
        if (animator) animator->setTrigger("Attack");
    } else if (!follow && dz > CHASE_AGAIN_Z && attacks < attackCount) {
        follow = true;
        moveSpeed = CHASE_FACTOR * LevelData::currentMaxSpeed;
    }
}

void YetiFollow::onAnimationEvent(std::string_view name) {
    if (name == "strike")
        strike();
    else if (name == "attackComplete")
        attackComplete();
}

void YetiFollow::strike() {
    if (deactivated) return;
    const Vec3 at = attackPoint ? attackPoint->position() : transform().position();
    world().physics().overlapSphere(at, STRIKE_RADIUS, target, found_);
    AudioManager::playEffect(AudioID::yetiAttack);
    Follower* victim = nullptr;
    for (engine::Collider* c : found_)
        if ((victim = c->gameObject().getComponent<Follower>())) break;
    found_.clear();
    engine::trace::event("yetiStrike", {{"hit", victim != nullptr}, {"attack", attacks + 1}});
    if (!victim) return;
    if (Controller::isInvulnerable) return;
    RunReport::noteHitCause("yeti");
    victim->handelTrigger(nullptr);
    AudioManager::playEffect(AudioID::yetieat);
    characterHitEvent.invoke();
}

void YetiFollow::attackComplete() {
    attacks += 1;
    moveSpeed = (attacks < attackCount ? FALL_BACK_FACTOR : GIVE_UP_FACTOR) * LevelData::currentMaxSpeed;
}

void YetiFollow::onHidden() {
    // Out of sight after its last strike, or frozen and left behind: out of play.
    if (attacks < attackCount && !freezed) return;
    giveUp();
}

void YetiFollow::giveUp() {
    stopUpdating();
    if (disposable) disposable->reference = item_;
    // Already out of sight it goes now: it may be beyond the disposer's reach, and its
    // piece holds the course until it has gone.
    if (item_ && item_->isActive && r && !r->isVisible()) item_->dispose();
}

void YetiFollow::onGameEnded() {
    if (!chasing_) return;
    stopUpdating();
    deactivated = true;
}

void YetiFollow::onTriggerEnter(engine::Collider& other) {
    // Running into the yeti kills like any obstacle (the skier's own hit rules decide);
    // the run's report learns what it was.
    if (other.gameObject().getComponent<Follower>()) RunReport::noteHitCause("yeti");
}

void YetiFollow::unsubscribe() {
    GameController::gameEndedEvent.remove(this, &YetiFollow::onGameEnded);
    Level::levelContinue.remove(this, &YetiFollow::onLevelContinue);
}

void YetiFollow::onLevelContinue() {
    // A continue clears the slope around the skier, the yeti on the chain's heels too.
    if (!chasing_ || !item_) return;
    const Vec3 d = transform().position() - LevelHooks::skierPosition();
    if (glm::dot(d, d) < Level::CLEAR_RADIUS * Level::CLEAR_RADIUS) item_->dispose();
}

void YetiFollow::onDestroy() {
    unsubscribe();
    // A one-off yeti is done when its object goes, chase or no chase.
    if (item_ && !item_->m_pooler) chasing_ = true;
    gone();
}

void YetiFollow::gone() {
    if (!chasing_ || isDestroyed) return;
    chasing_ = false;
    isDestroyed = true;
    engine::trace::event("yetiCompleted", {{"attacks", attacks}});
    yetiCompleted.invoke();
    FeaturePieceHooks::yetiGone.invoke(item_);
}

}  // namespace slopes
