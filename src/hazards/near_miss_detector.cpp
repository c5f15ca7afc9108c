/*
 * Turns an obstacle's exit from the trigger zone into a near miss in two steps. onTriggerExit
 * filters the exit, stores the obstacle's kind and shows the burst at once; the confirm routine
 * then waits 0.07 s before it announces the kind and plays the sound. A death in between cancels
 * the routine, and the detector stays disabled until the next level start.
 */
#include "hazards/near_miss_detector.h"

#include "audio/audio_manager.h"
#include "course/level.h"
#include "course/level_spawn_target.h"
#include "flow/game_controller.h"
#include "hazards/nearmiss_effect.h"
#include "platform/engine/world.h"
#include "skier/controller.h"

namespace slopes {

void NearMissDetector::awake() {
    nearMissObstacleEvent.reserveDispatch(16);
    NearmissEffect::Initialize();
    Level::levelStart.remove(this, &NearMissDetector::onLevelStart);
    Level::levelStart.add(this, &NearMissDetector::onLevelStart);
    Controller::playerDead.remove(this, &NearMissDetector::onPlayerDead);
    Controller::playerDead.add(this, &NearMissDetector::onPlayerDead);
}

void NearMissDetector::onDestroy() { unsubscribe(); }

void NearMissDetector::unsubscribe() {
    Level::levelStart.remove(this, &NearMissDetector::onLevelStart);
    Controller::playerDead.remove(this, &NearMissDetector::onPlayerDead);
}

void NearMissDetector::onDisable() {
    if (confirm_) stopRoutine(confirm_);
    confirm_ = 0;
}

void NearMissDetector::onPlayerDead() {
    previousSendTarget = nullptr;
    setEnabled(false);
    if (confirm_) stopRoutine(confirm_);
    confirm_ = 0;
    pendingNearMiss = ObjectId::random;
}

// The same collider is refused until another one has been accepted or the player has died.
void NearMissDetector::onTriggerExit(engine::Collider& other) {
    // Contacts reach disabled components too; the detector decides for itself.
    if (!isActiveAndEnabled() || !GameController::ingameRunning() || &other == previousSendTarget) return;
    const double now = world().time().time;
    if (!(now > nextAllowed)) return;
    // Any accepted exit starts the pause, near miss or not.
    previousSendTarget = &other;
    // An exit accepted at 10.0 s blocks others up to and including 10.5 s, as the test above is
    // strict.
    nextAllowed = now + nearMissDuration;

    const LevelSpawnTarget* marker = other.gameObject().getComponentInParent<LevelSpawnTarget>();
    if (!marker || marker->target == ObjectId::coin) return;
    pendingNearMiss = marker->target;
    NearmissEffect::ShowEffect(other.closestPointOnBounds(transform().position() + engine::Vec3(0, 1, 0)));
    if (confirm_) stopRoutine(confirm_);
    confirm_ = startRoutine(confirm());
}

engine::Routine NearMissDetector::confirm() {
    co_await engine::WaitSeconds{CONFIRM_SECONDS};
    // Cleared before the event goes out, so handlers see confirming() as false and no later call
    // tries to stop this finished routine.
    confirm_ = 0;
    if (pendingNearMiss != ObjectId::random && !nearMissObstacleEvent.empty()) nearMissObstacleEvent.invoke(pendingNearMiss);
    AudioManager::playEffect(AudioID::nearmiss);
}

}  // namespace slopes
