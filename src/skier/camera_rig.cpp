/*
 * Drives the camera from game events and per-frame updates. The events set flags and goals, such
 * as the wanted distance to the skier, and lateUpdate and the shake routines then move the
 * transform towards them. Following writes the world position, shaking the local rotation and the
 * aspect setup the local position. Following and shaking subscribe to process-wide events, so both
 * must unsubscribe when destroyed.
 */
#include "skier/camera_rig.h"

#include <algorithm>
#include <limits>

#include "platform/ui/accessibility.h"
#include "audio/audio_manager.h"
#include "course/level.h"
#include "platform/engine/world.h"
#include "skier/controller.h"
#include "skier/skier_hooks.h"
#include "util/shared_random.h"

namespace slopes {

constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

using engine::Quat;
using engine::Vec3;

namespace {

// Draws points in the cube around the sphere and keeps the first one inside it, which gives an
// even spread. About half the draws pass, so 32 tries rarely run out; if they do, the result is
// zero, no shake for that frame.
Vec3 randomInsideUnitSphere() {
    for (int i = 0; i < 32; ++i) {
        Vec3 p(sharedRange(-1.0f, 1.0f), sharedRange(-1.0f, 1.0f), sharedRange(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
    return Vec3(0);
}

}  // namespace

// ---- CameraFollow ----

void CameraFollow::start() {
    if (!controller && target) controller = target->gameObject().getComponent<Controller>();
    Vec3 p = transform().position();
    transform().setPosition(Vec3(p.x, p.y, START_Z));
    // Measured after the move to START_Z, so the offset belongs to the rig's starting place. With
    // the target at z 0, offset.z is -26.5.
    if (target) offset = originalOffset = targetOffset = transform().position() - target->position();

    // Each handler is removed before it is added, so a repeated start does not subscribe it twice.
    Controller::playerDead.remove(this, &CameraFollow::onPlayerDead);
    Controller::playerDead.add(this, &CameraFollow::onPlayerDead);
    Controller::playersAliveChanged.remove(this, &CameraFollow::recomputeTargetOffset);
    Controller::playersAliveChanged.add(this, &CameraFollow::recomputeTargetOffset);
    Level::levelReset.remove(this, &CameraFollow::onLevelReset);
    Level::levelReset.add(this, &CameraFollow::onLevelReset);
    Level::levelStart.remove(this, &CameraFollow::onLevelStart);
    Level::levelStart.add(this, &CameraFollow::onLevelStart);
    SkierHooks::boostActivated.remove(this, &CameraFollow::onBoostActivated);
    SkierHooks::boostActivated.add(this, &CameraFollow::onBoostActivated);
    Controller::headStartEnd.remove(this, &CameraFollow::onHeadStartEnd);
    Controller::headStartEnd.add(this, &CameraFollow::onHeadStartEnd);
    following_ = false;
}

// The events outlive this component; a handler left behind would be called on a destroyed object.
void CameraFollow::onDestroy() {
    Controller::playerDead.remove(this, &CameraFollow::onPlayerDead);
    Controller::playersAliveChanged.remove(this, &CameraFollow::recomputeTargetOffset);
    Level::levelReset.remove(this, &CameraFollow::onLevelReset);
    Level::levelStart.remove(this, &CameraFollow::onLevelStart);
    SkierHooks::boostActivated.remove(this, &CameraFollow::onBoostActivated);
    Controller::headStartEnd.remove(this, &CameraFollow::onHeadStartEnd);
}

// Sets only the goal; lateUpdate moves the offset there at OFFSET_SPEED. Four skiers alive add 3 *
// 1.5 = 4.5 to z, and a head start adds 3 more. With one skier or none alive the chain adds
// nothing.
void CameraFollow::recomputeTargetOffset() {
    int extra = Controller::alivePlayers() - 1;
    targetOffset = originalOffset + headStartOffset;
    if (extra > 0) targetOffset += Vec3(0, 0, static_cast<float>(extra) * playersAliveStep);
}

void CameraFollow::onLevelReset() {
    offset = originalOffset;
    // The smoothing speed of the last run would otherwise carry into the new one and pull the
    // camera off its place.
    velocity = Vec3(0);
    if (!target) return;
    Vec3 p = transform().position();
    transform().setPosition(Vec3(p.x, p.y, target->position().z + offset.z));
}

void CameraFollow::onBoostActivated(BoostId id) {
    if (id != BoostId::headstart) return;
    headStartOffset = Vec3(0, 0, 3);
    recomputeTargetOffset();
}

void CameraFollow::onHeadStartEnd() {
    headStartOffset = Vec3(0);
    recomputeTargetOffset();
}

void CameraFollow::lateUpdate() {
    if (!following_ || !target) return;
    const float dt = engine::time().deltaTime;
    const float speed = controller ? controller->moveVelocity : 5.0f;
    // Smoothing time shrinks as speed grows, which keeps the camera's lag near
    // followTargetDistance: 0.2 s at speed 5, 0.1 s at speed 10. The floor of 0.01 prevents a
    // division by zero.
    smoothTime = followTargetDistance / std::max(speed, 0.01f);
    offset = engine::moveTowards(offset, targetOffset, OFFSET_SPEED * dt);
    Vec3 p = transform().position();
    Vec3 wanted(p.x, p.y, target->position().z + offset.z);
    // In a head start the camera is set in place without smoothing, so it cannot fall behind the
    // much faster skier.
    if (Controller::headstarting)
        transform().setPosition(wanted);
    else
        transform().setPosition(engine::smoothDamp(p, wanted, velocity, smoothTime, kNoSpeedLimit, dt));
}

// ---- CameraShake ----

void CameraShake::shake() {
    if (instance) instance->ShakeCamera(2, 0.5f);
}

void CameraShake::awake() {
    instance = this;
    Level::levelStart.remove(this, &CameraShake::onLevelStart);
    Level::levelStart.add(this, &CameraShake::onLevelStart);
    Level::levelReset.remove(this, &CameraShake::onLevelReset);
    Level::levelReset.add(this, &CameraShake::onLevelReset);
    SkierHooks::boostActivated.remove(this, &CameraShake::onBoostActivated);
    SkierHooks::boostActivated.add(this, &CameraShake::onBoostActivated);
}

void CameraShake::onDestroy() {
    // A newer shake may have taken the slot since; only the current holder clears it.
    if (instance == this) instance = nullptr;
    Level::levelStart.remove(this, &CameraShake::onLevelStart);
    Level::levelReset.remove(this, &CameraShake::onLevelReset);
    SkierHooks::boostActivated.remove(this, &CameraShake::onBoostActivated);
}


void CameraShake::ShakeCamera(float amount, float duration) {
    // Reduced motion: the camera holds still.
    if (ui::Accessibility::reducedMotion) return;
    // The start values stay fixed while the shake runs, because shakeRoutine works out the fade
    // from them.
    startAmount = shakeAmount = amount;
    startDuration = shakeDuration = duration;
    // A running shake takes the new values over.
    if (!isRunning) startRoutine(shakeRoutine());
}

// Turns part of the way to the wanted rotation, at most all of it. At 60 frames a second the shake
// passes 20 / 60, a third of the way per frame.
void CameraShake::easeTowards(const Vec3& euler, float fraction) {
    Quat wanted = engine::euler(euler);
    if (smooth)
        transform().setLocalRotation(engine::nlerp(transform().localRotation(), wanted, std::min(1.0f, fraction)));
    else
        transform().setLocalRotation(wanted);
}

engine::Routine CameraShake::shakeRoutine() {
    isRunning = true;
    while (shakeDuration > 0) {
        Vec3 r = randomInsideUnitSphere() * shakeAmount;
        shakePercentage = startDuration > 0 ? shakeDuration / startDuration : 0;
        // Fades in step with the time left: a shake of 2 over 0.5 s is down to 1 when 0.25 s
        // remain.
        shakeAmount = startAmount * shakePercentage;
        shakeDuration -= engine::time().deltaTime;
        easeTowards(Vec3(r.x, r.y, 0), engine::time().deltaTime * smoothAmount);
        co_await engine::WaitFrame{};
    }
    // Easing stops at some random tilt, so the rotation is put back exactly.
    transform().setLocalRotation(engine::kQuatIdentity);
    isRunning = false;
}

void CameraShake::onLevelStart() {
    levelStarted = true;
    // Covers a head start chosen before the level starts; onBoostActivated covers one that comes
    // after. The member headstarting means the rumble is already running and keeps a second one
    // from starting.
    if (Controller::headstarting && !headstarting) startRoutine(rumbleRoutine());
}

void CameraShake::onBoostActivated(BoostId id) {
    if (id == BoostId::headstart && levelStarted && !headstarting) startRoutine(rumbleRoutine());
}

engine::Routine CameraShake::rumbleRoutine() {
    headstarting = true;
    AudioManager::playLoop(LoopAudioID::HeadStart);
    // Checks the controller's flag once a frame, so the rumble and its sound stop however the head
    // start ends.
    while (Controller::headstarting) {
        Vec3 r = randomInsideUnitSphere() * constantShakeAmount;
        Quat wanted = engine::euler(r);
        transform().setLocalRotation(
            engine::nlerp(transform().localRotation(), wanted, std::min(1.0f, engine::time().deltaTime * constantShakeSpeed)));
        co_await engine::WaitFrame{};
    }
    transform().setLocalRotation(engine::kQuatIdentity);
    headstarting = false;
    // After a rumble, onBoostActivated starts no other until the next level start sets this again.
    levelStarted = false;
    AudioManager::stopLoop(LoopAudioID::HeadStart);
}

// ---- CameraAspectSetup ----

void CameraAspectSetup::lateUpdate() {
    if (overrideWithWide) {
        transform().setLocalPosition(overridePosition);
        return;
    }
    engine::Vec2 screen = world().input().screenSize();
    currentAspect = screen.y > 0 ? screen.x / screen.y : minAspect;
    // Gives 0 at 9:16 and 1 at 3:4; an aspect of 0.65 gives about 0.47. The value itself is not
    // clamped, so a square screen gives about 2.33.
    relativeAspect = (currentAspect - minAspect) / (maxAspect - minAspect);
    transform().setLocalPosition(engine::lerp(minPosition, maxPosition, relativeAspect));
}

}  // namespace slopes
