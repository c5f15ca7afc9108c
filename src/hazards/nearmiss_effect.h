// The one near-miss burst, moved to each near miss and fired there. Fewer particles in
// low quality. Its template is the resource "NearmissEffect".
#pragma once

#include "platform/engine/particles.h"
#include "quality/quality_listeners.h"

namespace slopes {

class NearmissEffect : public QualityListener {
public:
    static inline NearmissEffect* Instance = nullptr;
    static constexpr int HIGH_COUNT = 30;
    static constexpr int LOW_COUNT = 10;

    engine::ParticleEmitter* m_system = nullptr;
    int particleCount = HIGH_COUNT;

    ~NearmissEffect() override;
    void update() override;
    void onQualityChanged(bool low) override { particleCount = low ? LOW_COUNT : HIGH_COUNT; }

    // Destroys any instance, then makes a fresh one from "NearmissEffect".
    static void Initialize();
    static void ShowEffect(const engine::Vec3& position);
};

// Registers the "NearmissEffect" template.
void registerNearmissEffect(engine::World& world);

}  // namespace slopes
