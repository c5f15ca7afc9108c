/*
 * Spawns and simulates particles in a fixed-size buffer per emitter, and steps a world's enabled
 * emitters from one list. Live particles fill the first count_ slots; a dead one is overwritten by
 * the last live one, so their order is not kept. A step first ages and moves what exists, then
 * emits for the time passed and the distance moved, carrying fractions over to the next step.
 * Emitters enter the list on enable and leave it on disable; one removed during the sweep leaves a
 * null that is closed up afterwards.
 */
#include "platform/engine/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/world.h"

namespace engine {

// Drops all live particles; a negative capacity counts as 0.
void ParticleEmitter::setCapacity(int maxParticles) {
    capacity_ = std::max(0, maxParticles);
    buffer_.assign(static_cast<size_t>(capacity_), Particle{});
    count_ = 0;
}

void ParticleEmitter::awake() {
    if (buffer_.size() != static_cast<size_t>(capacity_)) buffer_.assign(static_cast<size_t>(capacity_), Particle{});
    // A stream of its own per object: the same scene gives the same effects.
    uint32_t id = gameObject().id();
    random_.setSeed(Random::kDefaultSeed ^ id, id);
}

void ParticleEmitter::onEnable() {
    world().particles().add(this);
    // Forgetting the last position keeps movement made while disabled from being paid out as
    // distance emission.
    havePosition_ = false;
    if (playOnAwake) {
        clear();
        play();
    }
}

void ParticleEmitter::onDisable() { world().particles().remove(this); }

// Restarts the clock and both carries but leaves live particles alone; call clear as well for a
// fresh start.
void ParticleEmitter::play() {
    playing_ = true;
    playTime_ = 0;
    timeCarry_ = 0;
    distanceCarry_ = 0;
    havePosition_ = false;
}

void ParticleEmitter::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) clear();
}

void ParticleEmitter::clear() { count_ = 0; }

// Covers only the automatic rates: emit works whether or not the emitter is playing and does not
// show here.
bool ParticleEmitter::isEmitting() const { return playing_ && (rateOverTime > 0 || rateOverDistance > 0); }

void ParticleEmitter::emit(int n) { spawn(n); }

Vec3 ParticleEmitter::worldPosition(int index) const {
    const Vec3& p = buffer_[static_cast<size_t>(index)].position;
    return simulateInWorldSpace ? p : transform().transformPoint(p);
}

void ParticleEmitter::spawn(int n) {
    // Requests beyond the free room are dropped, not queued: with capacity 100 and 95 alive,
    // asking for 10 spawns at most 5.
    n = std::min(n, capacity_ - count_);
    if (n <= 0) return;
    // Sized once (awake, or here when emitting before awake); never while playing.
    if (buffer_.size() != static_cast<size_t>(capacity_)) buffer_.assign(static_cast<size_t>(capacity_), Particle{});
    const Transform& t = transform();
    Vec3 origin = simulateInWorldSpace ? t.position() : Vec3(0);
    Vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vec3(0, 1, 0);
    Quat toWorld = simulateInWorldSpace ? t.rotation() : Quat(1, 0, 0, 0);
    // The cone is built around +Z and then turned onto the axis. A nearly vertical axis takes X as
    // its up hint, because a look direction parallel to its up leaves the sideways direction
    // undefined.
    Quat cone = toWorld * lookRotation(axis, std::abs(axis.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
    float cosMax = std::cos(std::clamp(spreadDegrees, 0.0f, 180.0f) * kDeg2Rad);
    for (int i = 0; i < n; ++i) {
        Particle& p = buffer_[static_cast<size_t>(count_)];
        p.position = origin + (shapeRadius > 0 ? random_.insideUnitSphere() * shapeRadius : Vec3(0));
        Vec3 dir;
        if (spreadDegrees >= 180.0f) {
            dir = random_.onUnitSphere();
        } else {
            // Drawing the cosine rather than the angle spreads directions evenly over the cap
            // instead of crowding them at the axis. A spread of 60 degrees draws from 0.5 to 1.
            float c = random_.range(cosMax, 1.0f);
            float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
            float phi = random_.range(0.0f, 2.0f * kPi);
            dir = cone * Vec3(s * std::cos(phi), s * std::sin(phi), c);
        }
        p.velocity = dir * random_.range(startSpeed.min, startSpeed.max);
        p.lifetime = random_.range(startLifetime.min, startLifetime.max);
        p.size = random_.range(startSize.min, startSize.max);
        p.age = 0;
        p.color = startColor;
        // The slot is not counted, so the next particle reuses it, but the attempt still uses up
        // one of the n.
        if (p.lifetime <= 0) continue;  // born dead
        ++count_;
    }
}

void ParticleEmitter::simulate(float dt) {
    if (dt < 0) dt = 0;
    for (int i = 0; i < count_;) {
        Particle& p = buffer_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle moves into this slot and i stays put, so that particle, not
            // yet aged in this step, is handled next.
            p = buffer_[static_cast<size_t>(count_ - 1)];
            --count_;
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (useColorOverLifetime) {
            // The ratio stays below 1, since expired particles were removed above, and spawn keeps
            // no particle with a lifetime of 0 or less.
            Color k = colorOverLifetime.evaluate(p.age / p.lifetime);
            p.color = Color(startColor.r * k.r, startColor.g * k.g, startColor.b * k.b, startColor.a * k.a);
        }
        ++i;
    }

    Vec3 here = transform().position();
    // The first step after play or enable has no earlier position and counts as no movement.
    float moved = havePosition_ ? glm::length(here - lastPosition_) : 0.0f;
    lastPosition_ = here;
    havePosition_ = true;
    if (!playing_) return;

    float emitTime = dt;
    if (!looping) {
        // Emission is cut at the end of the duration: with duration 1, 0.9 played and a step of
        // 0.25, only 0.1 seconds emit, and playing then stops.
        emitTime = std::min(dt, std::max(0.0f, durationSeconds - playTime_));
        if (playTime_ + dt >= durationSeconds) playing_ = false;
    }
    playTime_ += dt;
    // At a rate of 10, a step of 0.25 adds 2.5: two particles are spawned and 0.5 is carried, so
    // low rates still emit over several steps.
    timeCarry_ += std::max(0.0f, rateOverTime) * emitTime;
    distanceCarry_ += std::max(0.0f, rateOverDistance) * moved;
    auto fromTime = static_cast<int>(std::floor(timeCarry_));
    // Limited before the conversion, as a long jump could exceed what an int holds. With capacity
    // 100, 5000 owed becomes 101; being over capacity, it also resets the carry, so the excess is
    // not paid out in later steps.
    auto fromDistance = static_cast<int>(std::floor(std::min(distanceCarry_, static_cast<float>(capacity_) + 1)));
    timeCarry_ -= static_cast<float>(fromTime);
    distanceCarry_ = fromDistance > capacity_ ? 0.0f : distanceCarry_ - static_cast<float>(fromDistance);
    // Spawned after the movement loop, so new particles start at age 0 and are first moved in the
    // next step.
    spawn(fromTime + fromDistance);
}

// ---- ParticleSystems ----

void ParticleSystems::add(ParticleEmitter* e) {
    if (e->slot_ >= 0) return;
    // Room for a busy run's emitters at once: one switched on mid-run does not allocate.
    if (list_.capacity() < 256) list_.reserve(256);
    e->slot_ = static_cast<int>(list_.size());
    list_.push_back(e);
    ++count_;
}

void ParticleSystems::remove(ParticleEmitter* e) {
    if (e->slot_ < 0) return;
    // Nulled rather than erased, so the other emitters' slots and the index of a running update
    // stay valid.
    list_[static_cast<size_t>(e->slot_)] = nullptr;
    e->slot_ = -1;
    --count_;
    holes_ = true;
    if (!updating_) compact();
}

// Closes the holes in place, keeping the order. Each moved emitter's slot_ is rewritten, since
// remove relies on it to find the entry.
void ParticleSystems::compact() {
    if (!holes_) return;
    size_t out = 0;
    for (ParticleEmitter* x : list_)
        if (x) {
            x->slot_ = static_cast<int>(out);
            list_[out++] = x;
        }
    list_.resize(out);
    holes_ = false;
}

void ParticleSystems::update(float deltaTime, float unscaledDeltaTime) {
    updating_ = true;
    // Taken once: an emitter added during the sweep lands past n and is first simulated in the
    // next update.
    size_t n = list_.size();
    for (size_t i = 0; i < n; ++i)
        if (ParticleEmitter* e = list_[i]; e && !e->gameObject().destroyed())
            e->simulate(e->unscaledTime ? unscaledDeltaTime : deltaTime);
    updating_ = false;
    compact();
}

}  // namespace engine
