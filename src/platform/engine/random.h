// Seeded pseudo-random numbers: a PCG32 generator and the helpers game code draws with.
// Only integer arithmetic and IEEE float operations are used, so one seed gives the same
// sequence on every platform and compiler (no rand(), no standard distributions).
#pragma once

#include <cstdint>

#include "platform/engine/math.h"

namespace engine {

class Random {
public:
    static constexpr uint64_t kDefaultSeed = 0x5eed5107e5ull;

    // The one shared source all gameplay draws from; the app seeds it from --seed.
    static Random& shared();

    static constexpr uint64_t kDefaultStream = 0xda3e39cb94b95bdbull;

    explicit Random(uint64_t seed = kDefaultSeed, uint64_t stream = kDefaultStream) { setSeed(seed, stream); }

    // Different streams give unrelated sequences for the same seed (one per emitter, say).
    void setSeed(uint64_t seed, uint64_t stream = kDefaultStream);
    uint64_t seed() const { return seed_; }

    // The full generator state, to resume a sequence exactly.
    struct State {
        uint64_t state = 0;
        uint64_t increment = 0;
        friend bool operator==(const State&, const State&) = default;
    };
    State state() const { return {state_, inc_}; }
    void setState(const State& s) { state_ = s.state; inc_ = s.increment | 1u; }

    // Uniform over all 32-bit values.
    uint32_t nextUInt();
    // Uniform integer in [lo, hi): the bounds are ordered first, equal bounds give lo.
    int range(int lo, int hi);
    // Uniform float in [lo, hi], both bounds included; the bounds are ordered first.
    float range(float lo, float hi);
    // Uniform in [0, 1], both ends included.
    float value();
    // A point uniformly inside (or on) the unit circle or sphere, and a unit direction.
    Vec2 insideUnitCircle();
    Vec3 insideUnitSphere();
    Vec3 onUnitSphere();
    // A uniformly distributed rotation.
    Quat rotationUniform();

private:
    uint64_t seed_ = 0;
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

}  // namespace engine
