/*
 * Sets how much snow one ski's emitter throws, from the skier's heading. Reset events switch the
 * object on or off, and update then picks the rate each frame while running_ is set. Rates go
 * through setRate, which keeps emissionRate and the emitter in step.
 */
#include "skier/ski_particles.h"

#include <cmath>

#include "buddies/target_to_follow.h"
#include "course/level.h"
#include "platform/engine/world.h"
#include "quality/game_quality.h"
#include "skier/controller.h"

namespace slopes {

void SkiParticles::awake() {
    if (!emitter) emitter = gameObject().getComponent<engine::ParticleEmitter>();
    setRate(0);
    // Removing before adding keeps a repeated awake from subscribing a handler twice.
    Controller::playerDead.remove(this, &SkiParticles::onPlayerDead);
    Controller::playerDead.add(this, &SkiParticles::onPlayerDead);
    Level::levelReset.remove(this, &SkiParticles::switchOff);
    Level::levelReset.add(this, &SkiParticles::switchOff);
    Level::levelContinue.remove(this, &SkiParticles::switchOff);
    Level::levelContinue.add(this, &SkiParticles::switchOff);
    Controller::playerWillResetEvent.remove(this, &SkiParticles::switchOn);
    Controller::playerWillResetEvent.add(this, &SkiParticles::switchOn);
    TargetToFollow::softResetEvent.remove(this, &SkiParticles::switchOn);
    TargetToFollow::softResetEvent.add(this, &SkiParticles::switchOn);
}

void SkiParticles::onDestroy() { unsubscribe(); }

void SkiParticles::unsubscribe() {
    Controller::playerDead.remove(this, &SkiParticles::onPlayerDead);
    Level::levelReset.remove(this, &SkiParticles::switchOff);
    Level::levelContinue.remove(this, &SkiParticles::switchOff);
    Controller::playerWillResetEvent.remove(this, &SkiParticles::switchOn);
    TargetToFollow::softResetEvent.remove(this, &SkiParticles::switchOn);
}

// The rate is recorded even without an emitter, so emissionRate still shows what was asked for.
void SkiParticles::setRate(float rate) {
    emissionRate = rate;
    if (emitter) emitter->rateOverDistance = rate;
}

void SkiParticles::onEnable() {
    if (!emitter) return;
    emitter->clear();
    emitter->startSpeed = defaultStartSpeed;
}

// Unlike switchOff, this neither clears the emitter nor deactivates the object, so snow already in
// the air can finish its flight.
void SkiParticles::onPlayerDead() {
    setRate(0);
    running_ = false;
}

void SkiParticles::switchOff() {
    setRate(0);
    running_ = false;
    if (emitter) emitter->clear();
    gameObject().setActive(false);
}

void SkiParticles::switchOn() {
    // Quality is checked at each switch-on, so a changed setting takes effect at the next reset
    // and not in the middle of a run.
    if (GameQuality::isUsingLowQuality()) {
        running_ = false;
        gameObject().setActive(false);
        return;
    }
    running_ = true;
    // The rate is zeroed before activation so that no snow comes out at a rate left from the
    // previous run; update sets the real one.
    setRate(0);
    gameObject().setActive(true);
    if (emitter) emitter->clear();
}

void SkiParticles::update() {
    if (!running_) return;
    if (Controller::headstarting) {
        setRate(0);
        return;
    }
    // The sign tells the side of the turn. A yaw of 210 gives a = 30, which makes the right ski
    // the outer one: it gets rate 30 * 0.2 = 6 and start speed 30 * 0.12 = 3.6, while the left
    // stays at STRAIGHT_RATE. A missing target counts as straight ahead.
    const float a = engine::deltaAngle(180.0f, target ? target->eulerAngles().y : 180.0f);
    // Straight ahead within rounding is straight: both skis throw the same.
    const bool outer = std::abs(a) > STRAIGHT_TOLERANCE && (left ? a < 0 : a > 0);
    if (outer) {
        setRate(std::abs(a) * 0.2f);
        if (emitter) emitter->startSpeed = std::abs(a) * 0.12f;
    } else {
        setRate(STRAIGHT_RATE);
    }
}

}  // namespace slopes
