// The one pickup burst: a particle emitter that jumps to each pickup and throws a few
// sparkles. Made at start-up from the resource "CoinParticles".
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {
class ParticleEmitter;
}

namespace slopes {

class CoinCollectEmiter : public engine::Component {
public:
    static inline CoinCollectEmiter* Instance = nullptr;
    static constexpr const char* RESOURCE = "CoinParticles";

    void awake() override;
    void onDestroy() override;

    // Makes the emitter once (the template registers itself as Instance).
    static void Initialize();
    // Moves the emitter there and emits 5 or 6 particles; nothing without an emitter.
    static void Emit(const engine::Vec3& position);

    engine::ParticleEmitter* m_system = nullptr;
};

// "CoinParticles" as authored: {"capacity": 64, "lifetime": [0.35, 0.6], "speed": [2, 4],
// "size": [0.12, 0.22], "color": [1, 0.85, 0.2, 1], "gravity": -6}.
void registerCoinParticles(engine::World& world);

}  // namespace slopes
