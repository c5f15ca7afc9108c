/*
 * Runs the freeze ability as two loops that meet in isReady and lastHitTime. update() derives
 * readiness from the time of the last hit, and the tries() routine calls tryCast() at a fixed
 * interval, which does nothing unless ready. A hit restarts the cooldown. Each change goes out
 * through readyStateChangedEvent, which switches the sparkle's particles on and off.
 */
#include "hazards/freeze_objects.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "hazards/moving_obstacle.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace slopes {

using engine::Vec3;

// Level 2 gives 4 s. From level 6 on the result is 0; without the max, level 8 would give -2.
float FreezeObjects::cooldownForLevel(int level) { return std::max(0.0f, 6.0f - 1.0f * static_cast<float>(level)); }

void FreezeObjects::awake() {
    found_.reserve(32);
    readyStateChangedEvent.reserveDispatch(16);
    freezeBoltCastEvent.reserveDispatch(16);
}

void FreezeObjects::onEnable() {
    transform().setLocalScale(Vec3(castRadius));
    // Stops a routine left from an earlier enable, so two loops never cast side by side.
    if (tries_) stopRoutine(tries_);
    tries_ = startRoutine(tries());
}

void FreezeObjects::onDisable() {
    if (tries_) stopRoutine(tries_);
    tries_ = 0;
    isReady = false;
    // update() no longer runs once disabled, so listeners have to be told here or the sparkle
    // would stay on.
    readyStateChangedEvent.invoke(false);
}

void FreezeObjects::setReady(bool ready) {
    isReady = ready;
    readyStateChangedEvent.invoke(ready);
}

void FreezeObjects::update() {
    // coolDown is read afresh each frame, so a new level also changes a wait already under way:
    // after a hit at 10 s, a cooldown of 4 ends just past 14 s.
    const bool ready = lastHitTime + coolDown < world().time().time;
    if (ready != isReady) setReady(ready);
}

engine::Routine FreezeObjects::tries() {
    co_await engine::WaitSeconds{FIRST_TRY};
    while (true) {
        tryCast();
        co_await engine::WaitSeconds{interval};
    }
}

bool FreezeObjects::tryCast() {
    if (!isReady) return false;
    // A try that finds no target leaves lastHitTime alone, so the next update() makes the caster
    // ready again.
    setReady(false);
    const Vec3 own = transform().position();
    // Downhill is toward negative z. From z = -100 the centre is -105, and a radius of 10 reaches
    // from -95 to -115.
    castPosition = Vec3(own.x, 0.1f, own.z - forwardOffset);
    world().physics().overlapSphere(castPosition, castRadius, movingObjects, found_);
    MovinObjectRef* best = nullptr;
    float bestSqr = 0;
    for (engine::Collider* c : found_) {
        auto* ref = c->gameObject().getComponent<MovinObjectRef>();
        if (!ref || ref->isFreezed()) continue;
        // Measured from the caster, not from the sphere's centre, so the obstacle closest to the
        // skier wins.
        const Vec3 d = c->transform().position() - own;
        const float sqr = glm::dot(d, d);
        if (!best || sqr < bestSqr) best = ref, bestSqr = sqr;
    }
    found_.clear();
    if (!best) return false;
    const Vec3 to = best->transform().position();
    if (bolt) {
        // Sparks strung along the bolt's line.
        for (int i = 0; i <= 8; ++i) {
            // Nine points from i/8 = 0 to 1, both ends included, with 3 sparks each make 27,
            // within the bolt's capacity of 64.
            bolt->transform().setPosition(glm::mix(own, to, static_cast<float>(i) / 8.0f) + Vec3(0, 1, 0));
            bolt->emit(3);
        }
    }
    best->freeze();
    AudioManager::playEffect(AudioID::frostHit);
    AudioManager::playEffect(AudioID::zap);
    lastHitTime = world().time().time;
    engine::trace::event("freezeBoltCastEvent", {{"z", to.z}});
    freezeBoltCastEvent.invoke();
    return true;
}

void FreezeAbilityReadyEffect::awake() {
    // Removing first keeps the handler single if awake() runs again.
    FreezeObjects::readyStateChangedEvent.remove(this, &FreezeAbilityReadyEffect::onReadyChanged);
    FreezeObjects::readyStateChangedEvent.add(this, &FreezeAbilityReadyEffect::onReadyChanged);
}

void FreezeAbilityReadyEffect::onDestroy() { unsubscribe(); }

void FreezeAbilityReadyEffect::unsubscribe() {
    FreezeObjects::readyStateChangedEvent.remove(this, &FreezeAbilityReadyEffect::onReadyChanged);
}

void FreezeAbilityReadyEffect::onReadyChanged(bool ready) {
    if (!particles) return;
    particles->rateOverTime = ready ? 14.0f : 0.0f;
}

FreezeObjects* buildFreezeObjects(engine::World& w, engine::Transform& parent) {
    engine::GameObject* o = w.createObject("FreezeObjects", &parent);
    // Kept inactive until the bolt and the sparkle exist, so the routine does not start on a
    // half-built caster.
    o->setActive(false);
    auto* freezer = o->addComponent<FreezeObjects>();

    // Made without a parent, since tryCast() places it at world positions along the bolt's line.
    engine::GameObject* boltObject = w.createObject("FreezeBolt");
    auto* bolt = boltObject->addComponent<engine::ParticleEmitter>();
    bolt->setCapacity(64);
    bolt->rateOverTime = 0;
    bolt->playOnAwake = false;
    bolt->startLifetime = {0.2f, 0.35f};
    bolt->startSpeed = {0.5f, 1.5f};
    bolt->startSize = {0.15f, 0.3f};
    bolt->startColor = engine::Color(0.6f, 0.9f, 1.0f, 1);
    freezer->bolt = bolt;

    engine::GameObject* sparkle = w.createObject("ReadyEffect", &parent);
    auto* p = sparkle->addComponent<engine::ParticleEmitter>();
    p->setCapacity(32);
    p->rateOverTime = 0;
    p->startLifetime = {0.4f, 0.8f};
    p->startSpeed = {0.3f, 0.8f};
    p->startSize = {0.06f, 0.12f};
    p->startColor = engine::Color(0.7f, 0.92f, 1.0f, 1);
    p->shapeRadius = 0.4f;
    p->transform().setLocalPosition(Vec3(0, 1.2f, 0));
    sparkle->addComponent<FreezeAbilityReadyEffect>()->particles = p;
    o->setActive(true);
    return freezer;
}

}  // namespace slopes
