/*
 * Runs a particle streak behind the skier during a head start and measures the head start's top
 * speed. Activating the boost starts both the emitter and the measuring, update() keeps the
 * highest speed, and the end event stops the emitter and writes the trace. A level reset drops the
 * measurement without a trace. The emitter's object stays active after the stop until its last
 * particles are gone.
 */
#include "scoring/head_start_trail.h"

#include <algorithm>

#include "course/level.h"
#include "platform/engine/particles.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "scoring/boost.h"
#include "skier/controller.h"

namespace slopes {

HeadStartTrail* HeadStartTrail::build(engine::World& w, engine::GameObject& skierObject) {
    auto* trail = skierObject.addComponent<HeadStartTrail>();
    trail->skier = skierObject.getComponent<Controller>();
    engine::GameObject* o = w.createObject("HeadStartTrail", &skierObject.transform());
    o->transform().setLocalPosition(engine::Vec3(0, 0.6f, 0.4f));
    auto* e = o->addComponent<engine::ParticleEmitter>();
    e->setCapacity(160);
    e->playOnAwake = false;
    // Emission is set by distance instead of time, so the streak follows how far the skier
    // travels.
    e->rateOverTime = 0;
    e->rateOverDistance = 0.6f;
    e->startLifetime = engine::FloatRange(0.5f, 0.9f);
    e->startSpeed = engine::FloatRange(0.5f, 2.0f);
    e->startSize = engine::FloatRange(0.25f, 0.55f);
    e->startColor = engine::Color(1.0f, 0.85f, 0.55f, 0.85f);
    e->shapeRadius = 0.4f;
    e->direction = engine::Vec3(0, 0, 1);
    e->spreadDegrees = 30;
    e->stop(true);
    trail->m_system = e;
    // Stays inactive until onBoostActivate() switches it on.
    o->setActive(false);
    return trail;
}

void HeadStartTrail::awake() {
    BoostListener::awake();
    Controller::headStartEnd.remove(this, &HeadStartTrail::onHeadStartEnd);
    Controller::headStartEnd.add(this, &HeadStartTrail::onHeadStartEnd);
    Level::levelReset.remove(this, &HeadStartTrail::onLevelReset);
    Level::levelReset.add(this, &HeadStartTrail::onLevelReset);
}

void HeadStartTrail::onDestroy() {
    BoostListener::onDestroy();
    // These events are static and outlive the component, so a subscription left behind would point
    // at a destroyed object.
    Controller::headStartEnd.remove(this, &HeadStartTrail::onHeadStartEnd);
    Level::levelReset.remove(this, &HeadStartTrail::onLevelReset);
}

HeadStartTrail::~HeadStartTrail() { onDestroy(); }

void HeadStartTrail::onBoostActivate(BoostId id) {
    if (id != BoostId::headstart) return;
    // Set before the emitter check, so the head start is traced even without a particle system.
    tracking_ = true;
    if (!m_system) return;
    m_system->gameObject().setActive(true);
    // Particles left from an earlier streak would otherwise show up again beside the new one.
    m_system->clear();
    m_system->play();
}

void HeadStartTrail::onHeadStartEnd() {
    if (m_system) m_system->stop();
    // An end without a preceding activation, or after a level reset, writes no trace.
    if (!tracking_) return;
    tracking_ = false;
    engine::trace::event("headStart", {{"topSpeed", topSpeed_},
                                       {"distance", Controller::headstartDistance},
                                       {"z", Controller::characterPosition.z}});
    topSpeed_ = 0;
}

void HeadStartTrail::onLevelReset() {
    if (m_system) m_system->stop();
    tracking_ = false;
    topSpeed_ = 0;
}

void HeadStartTrail::update() {
    // Counts only speeds reached while the head start is running, not those before or after it.
    if (tracking_ && skier && Controller::headstarting) topSpeed_ = std::max(topSpeed_, skier->moveVelocity);
    if (m_system && m_system->gameObject().activeSelf() && !m_system->isAlive())
        m_system->gameObject().setActive(false);
}

}  // namespace slopes
