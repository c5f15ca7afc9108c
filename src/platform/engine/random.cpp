#include "platform/engine/random.h"

#include <cmath>

namespace engine {

Random& Random::shared() {
    static Random r;
    return r;
}

void Random::setSeed(uint64_t seed, uint64_t stream) {
    // The reference PCG32 seeding: the increment from the stream, the state from the seed.
    seed_ = seed;
    state_ = 0;
    inc_ = (stream << 1u) | 1u;
    nextUInt();
    state_ += seed;
    nextUInt();
}

uint32_t Random::nextUInt() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ull + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    if (lo == hi) return lo;
    // Lemire's multiply-and-reject: unbiased for every span up to 2^32 - 1.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
    uint64_t m = static_cast<uint64_t>(nextUInt()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(nextUInt()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(m >> 32));
}

float Random::value() { return static_cast<float>(nextUInt() / 4294967295.0); }

float Random::range(float lo, float hi) {
    if (lo > hi) std::swap(lo, hi);
    double u = nextUInt() / 4294967295.0;
    auto v = static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
    // Rounding to float may step just past a bound; the range promises both are inclusive.
    return v < lo ? lo : (v > hi ? hi : v);
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        float len2 = p.x * p.x + p.y * p.y + p.z * p.z;
        // Away from the centre so the division stays exact enough; sqrt is correctly rounded.
        if (len2 <= 1.0f && len2 > 1e-4f) return p / std::sqrt(len2);
    }
}

Quat Random::rotationUniform() {
    // A uniform point on the 4D unit sphere is a uniform rotation.
    for (;;) {
        Vec4 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        float len2 = p.x * p.x + p.y * p.y + p.z * p.z + p.w * p.w;
        if (len2 <= 1.0f && len2 > 1e-4f) {
            float inv = 1.0f / std::sqrt(len2);
            return Quat(p.w * inv, p.x * inv, p.y * inv, p.z * inv);
        }
    }
}

}  // namespace engine
