// Particle emitters: the simulation state the renderer draws as camera-facing billboards.
// Each emitter keeps its particles in a buffer of fixed capacity (no allocation while
// playing), emits by rate over time and over distance moved, and simulates in the frame's
// animation phase. Particles use a random stream of their own, so effects never change
// the gameplay's shared random sequence.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/curve.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"

namespace engine {

struct Particle {
    Vec3 position{0};  // world space, or the emitter's local space when not simulating in world space
    Vec3 velocity{0};
    float age = 0;       // seconds since birth
    float lifetime = 1;  // seconds
    float size = 1;
    Color color{1, 1, 1, 1};
};

struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}  // one value: a range of one
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

class ParticleEmitter : public Component {
public:
    // Settings. Changing capacity drops the live particles.
    int capacity() const { return capacity_; }
    void setCapacity(int maxParticles);

    float rateOverTime = 10.0f;      // particles per second while emitting
    float rateOverDistance = 0.0f;   // particles per unit the emitter moves while emitting
    FloatRange startLifetime{1.0f};
    FloatRange startSpeed{1.0f};
    FloatRange startSize{0.2f};
    Color startColor{1, 1, 1, 1};
    bool useColorOverLifetime = false;
    Gradient colorOverLifetime;       // multiplies startColor over age / lifetime
    Vec3 gravity{0};                  // world acceleration
    float shapeRadius = 0.0f;         // births spread inside this sphere
    Vec3 direction{0, 1, 0};          // local emission axis
    float spreadDegrees = 180.0f;     // cone half angle around it; 180 is every direction
    bool simulateInWorldSpace = true;
    bool playOnAwake = true;          // (re)starts, cleared, whenever the emitter is enabled
    bool looping = true;
    float durationSeconds = 5.0f;     // emission stops after this when not looping
    bool unscaledTime = false;

    // Starts emitting (from the start of the duration); live particles stay.
    void play();
    // Stops emitting; live particles finish their lives unless cleared.
    void stop(bool clearParticles = false);
    void clear();
    // Emits n particles at once, playing or not; as many as fit.
    void emit(int n);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    // Emitting, or particles still alive.
    bool isAlive() const { return playing_ || count_ > 0; }
    int aliveCount() const { return count_; }
    const Particle* particles() const { return buffer_.data(); }
    // A live particle's position in the world whatever the simulation space.
    Vec3 worldPosition(int index) const;

    // Ages, moves and emits; the frame loop calls it through ParticleSystems.
    void simulate(float deltaSeconds);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class ParticleSystems;
    void spawn(int n);

    std::vector<Particle> buffer_;
    int capacity_ = 100;
    int count_ = 0;
    bool playing_ = false;
    float playTime_ = 0;
    float timeCarry_ = 0;
    float distanceCarry_ = 0;
    Vec3 lastPosition_{0};
    bool havePosition_ = false;
    Random random_;
    int slot_ = -1;
};

// Every enabled emitter, for the frame loop and the renderer; owned by World.
class ParticleSystems {
public:
    void add(ParticleEmitter* e);
    void remove(ParticleEmitter* e);
    void update(float deltaTime, float unscaledDeltaTime);
    const std::vector<ParticleEmitter*>& emitters() const { return list_; }
    size_t count() const { return count_; }

private:
    void compact();
    std::vector<ParticleEmitter*> list_;
    size_t count_ = 0;
    bool updating_ = false;
    bool holes_ = false;
};

}  // namespace engine
