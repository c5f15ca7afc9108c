/*
 * Runs the player's skier from level start to death or reset. The component is enabled only
 * between those events, and while it is, update turns the input's target into speed, position and
 * heading, then passes the new position to the chain and the distance hook. Head start,
 * invulnerability and the alive count are process-wide state, so their changes are announced
 * through events. Several sequences here depend on order: flags are cleared before some events and
 * after others, and the skier is moved before the chain is reset.
 */
#include "skier/controller.h"

#include <algorithm>

#include "buddies/combined_follow.h"
#include "buddies/buddies_picked_up_counter.h"
#include "buddies/character_shield.h"
#include "buddies/follower.h"
#include "course/level.h"
#include "course/level_data.h"
#include "flow/game_controller.h"
#include "skier/course_speed.h"
#include "skier/input_position_tracker.h"
#include "skier/skier_hooks.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace slopes {

using engine::Vec3;

namespace {
// Each of the skier's notifications also goes into the run trace.
void raise(const engine::Event<>& event, const char* name) {
    engine::trace::event(name);
    event.invoke();
}
void raiseAliveChanged(int alive) {
    engine::trace::event("playersAliveChanged", {{"alive", alive}});
    // The pickup counter is told before the event's subscribers, so they find it up to date.
    BuddiesPickedUpCounter::onPlayersAliveChanged(alive, GameController::ingameRunning());
    Controller::playersAliveChanged.invoke();
}
}  // namespace

// Sets the values without raising events, and leaves subscriptions as they are.
void Controller::resetStatics() {
    headstartDistance = 1000;
    headstarting = false;
    isInvulnerable = false;
    characterPosition = Vec3(0);
    alivePlayers_ = 1;
}

// Only marks the head start and tells the course; speed rises in update, and invulnerability comes
// with onLevelStart.
void Controller::startHeadStart(float distance) {
    headstartDistance = distance;
    headstarting = true;
    LevelData::onHeadStartActivated();
}

void Controller::setPlayers(int count) {
    alivePlayers_ = count;
    raiseAliveChanged(alivePlayers_);
}

void Controller::addPlayer() {
    alivePlayers_ += 1;
    raiseAliveChanged(alivePlayers_);
}

void Controller::awake() {
    if (SkierHooks::setCollectDistance) SkierHooks::setCollectDistance(0.3f);

    origin = transform().position();
    if (!follow) follow = gameObject().getComponent<TargetToFollow>();
    if (follow) {
        follow->character.transform = &transform();
        follow->character.setPlayers = [](int n) { Controller::setPlayers(n); };
        follow->character.addPlayer = [] { Controller::addPlayer(); };
        // This callback holds the controller's address, so the chain must not call it once the
        // controller is gone.
        follow->character.shielded = [this] { return shielded(); };
    }

    playerDead.remove(this, &Controller::onDeath);
    // Added ahead of the round driver and the chain, so the skier has stopped and any head start
    // has ended before they react.
    playerDead.add(this, &Controller::onDeath);
    Level::levelReset.remove(this, &Controller::onLevelReset);
    Level::levelReset.add(this, &Controller::onLevelReset);
    Level::levelStart.remove(this, &Controller::onLevelStart);
    Level::levelStart.add(this, &Controller::onLevelStart);
    Follower::followerDeathEvent.remove(this, &Controller::onFollowerDeath);
    Follower::followerDeathEvent.add(this, &Controller::onFollowerDeath);
    GameController::gameEndedEvent.remove(this, &Controller::onDeath);
    GameController::gameEndedEvent.add(this, &Controller::onDeath);
    // The round driver ends the round when the player dies.
    playerDead.remove(&playerDead, &GameController::onPlayerDead);
    // A static handler has no object of its own, so the event's address serves as its key.
    // onDestroy leaves this entry in place, and the remove above keeps the next controller from
    // adding it twice.
    playerDead.add(&playerDead, &GameController::onPlayerDead);
    // The chain's kill sequence runs after the skier has stopped.
    if (follow) {
        playerDead.remove(follow, &TargetToFollow::onPlayerDead);
        playerDead.add(follow, &TargetToFollow::onPlayerDead);
    }

    shield = gameObject().getComponent<CharacterShield>();
    if (shield) {
        SkierHooks::boostActivated.remove(shield, &CharacterShield::onBoostActivated);
        SkierHooks::boostActivated.add(shield, &CharacterShield::onBoostActivated);
    }
    // Room to dispatch the skier's notifications, made now: the first of each comes in a run.
    playerWillResetEvent.reserveDispatch(64);
    playerDead.reserveDispatch(64);
    playersAliveChanged.reserveDispatch(64);
    headStartEnd.reserveDispatch(64);
    SkierHooks::boostActivated.reserveDispatch(64);

    // No movement until onLevelStart enables the component.
    setEnabled(false);
}

void Controller::onDestroy() {
    // The shield's and chain's subscriptions were made here on their behalf, so they are taken
    // back here too.
    if (shield) SkierHooks::boostActivated.remove(shield, &CharacterShield::onBoostActivated);
    playerDead.remove(this, &Controller::onDeath);
    Level::levelReset.remove(this, &Controller::onLevelReset);
    Level::levelStart.remove(this, &Controller::onLevelStart);
    Follower::followerDeathEvent.remove(this, &Controller::onFollowerDeath);
    GameController::gameEndedEvent.remove(this, &Controller::onDeath);
    if (follow) playerDead.remove(follow, &TargetToFollow::onPlayerDead);
}

void Controller::update() {
    const float dt = engine::time().deltaTime;
    const float maxSpeed = courseMaxSpeed();

    // Time for a follower to cover its gap at the present speed: 0.5 / 5 = 0.1 s. The faster the
    // skier, the tighter the chain follows.
    CombinedFollow::smoothingDuration = followersTargetDistance / std::max(moveVelocity, 0.01f);

    if (headstarting)
        moveVelocity = engine::moveTowards(moveVelocity, HEADSTART_SPEED, HEADSTART_ACCELERATION * dt);
    else if (!engine::approximately(moveVelocity, maxSpeed))
        moveVelocity = Level::editMode ? maxSpeed : engine::moveTowards(moveVelocity, maxSpeed, ACCELERATION * dt);

    const float targetX = std::clamp(InputPositionTracker::relativeX, -MAX_STEER_X, MAX_STEER_X);
    const Vec3 p = transform().position();
    // The share of the remaining sideways distance covered this frame. At a course speed of 10 and
    // 60 frames a second it is 10 * 0.7 / 60, about 12 percent. It uses the course speed, so
    // steering is not weaker while the skier still gathers speed.
    const float steer = headstarting ? moveVelocity * dt : maxSpeed * 0.7f * dt;
    // Height moves at 10 units a second, so the rise to 3 in a head start takes 0.3 s, and so does
    // the way down after it.
    const Vec3 next(engine::lerp(p.x, targetX, steer), engine::moveTowards(p.y, headstarting ? headsTartYTarget : 0.0f, 10 * dt),
                    p.z - moveVelocity * dt);
    transform().setPosition(next);

    if (!headstarting) {
        // The heading depends on the sideways distance left: 0.7 units off the target turns the
        // skier 45 degrees, and on target it faces straight down the slope. In a head start the
        // rotation is left alone.
        engine::Quat wanted = engine::lookRotation(Vec3(targetX - next.x, 0, -0.7f));
        transform().setRotation(engine::rotateTowards(transform().rotation(), wanted, 800 * dt));
    }

    // Published before the chain and the distance hook run, so both work with this frame's
    // position.
    characterPosition = next;
    if (follow) follow->UpdateFollow();
    if (SkierHooks::distanceUpdate) SkierHooks::distanceUpdate(next.z);

    // Down the slope is negative z, so a distance of 1000 ends past z -1000. Speed drops to the
    // course speed at once, and the event's listeners run while the skier is still invulnerable.
    if (headstarting && next.z < -headstartDistance) {
        moveVelocity = maxSpeed;
        headstarting = false;
        raise(headStartEnd, "headStartEnd");
        isInvulnerable = false;
    }
}

void Controller::onLevelStart() {
    setEnabled(true);
    if (headstarting) isInvulnerable = true;
}

void Controller::onLevelReset() {
    // A head start cut short by the reset ends like any other, and the new run must not
    // start invulnerable.
    const bool wasHeadstarting = headstarting;
    headstarting = false;
    isInvulnerable = false;
    if (wasHeadstarting) raise(headStartEnd, "headStartEnd");
    // Listeners of headStartEnd above still find the skier where the run ended; those of
    // playerWillResetEvent below find it at its start.
    transform().setPosition(origin);
    characterPosition = origin;
    raise(playerWillResetEvent, "playerWillResetEvent");
    if (SkierHooks::clearCollectedCoins) SkierHooks::clearCollectedCoins();
    alivePlayers_ = 1;
    raiseAliveChanged(alivePlayers_);
    if (SkierHooks::distanceClear) SkierHooks::distanceClear();
    // Must follow the move to origin, since it takes the skier's present z as the start of the new
    // distance.
    if (SkierHooks::distanceResetStartposition) SkierHooks::distanceResetStartposition(transform().position().z);
    moveVelocity = 5;
    transform().setRotation(engine::lookRotation(Vec3(0, 0, -1)));
    if (follow) {
        follow->resetFollowers();
        follow->resetPositions();
    }
    setEnabled(false);
}

// Ends a head start early. Death disables update, which would otherwise ease the skier down and
// move the chain, so the height is set to 0 and the chain updated here.
void Controller::endHeadStart() {
    headstarting = false;
    isInvulnerable = false;
    raise(headStartEnd, "headStartEnd");
    Vec3 p = transform().position();
    transform().setPosition(Vec3(p.x, 0, p.z));
    if (follow) follow->UpdateFollow();
}

// Answers both the player's death and the end of the game, so it may run twice; the second call
// finds no head start and changes nothing.
void Controller::onDeath() {
    if (headstarting) endHeadStart();
    setEnabled(false);
}

void Controller::onFollowerDeath(Follower* follower) {
    // Each death in the chain lowers the count, but only that of the head, the player's own skier,
    // ends the run.
    alivePlayers_ -= 1;
    if (follower && follower->_follower && follower->_follower->isHead()) {
        // Where the player died and what stood there, so deaths can be mapped on the course.
        const Vec3 at = follower->lastHitSkierPosition, hit = follower->lastHitObstaclePosition;
        const engine::trace::Field f[] = {{"x", at.x}, {"z", at.z}, {"obstacleX", hit.x}, {"obstacleZ", hit.z}};
        // The obstacle's two fields come last, so a count of 2 leaves them out when no obstacle
        // was recorded.
        engine::trace::event("playerDead", std::span<const engine::trace::Field>(f, follower->lastHitHadObstacle ? 4 : 2));
        // Invoked directly, as the trace entry with the position is already written. The death
        // handlers finish before the new alive count is announced.
        playerDead.invoke();
    }
    raiseAliveChanged(alivePlayers_);
}

}  // namespace slopes
