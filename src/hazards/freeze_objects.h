// The freeze ability's caster: whenever its cooldown has run out it looks for the nearest
// moving obstacle not yet frozen within 10 units of a point 5 ahead of it, every 0.2 s,
// and freezes it with a bolt. Announces when it becomes ready and when a bolt hits.
#pragma once

#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/particles.h"
#include "platform/engine/physics.h"

namespace slopes {

class FreezeObjects : public engine::Component {
public:
    static inline engine::Event<bool> readyStateChangedEvent;
    static inline engine::Event<> freezeBoltCastEvent;
    // Seconds between bolts; the freeze ability sets it from its level.
    static inline float coolDown = 6;

    engine::LayerMask movingObjects = engine::layerBit(engine::kLayerMovingObstacles);
    // Long ago: a fresh freezer is ready at once, also in the first seconds after launch.
    double lastHitTime = -1e9;
    static constexpr float interval = 0.2f;
    static constexpr float FIRST_TRY = 0.1f;
    float castRadius = 10;
    float forwardOffset = 5;
    engine::Vec3 castPosition{0};
    bool isReady = false;
    // The bolt's sparks, from the caster to the frozen obstacle.
    engine::ParticleEmitter* bolt = nullptr;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    // One try (the routine runs it every interval); true when a bolt was cast.
    bool tryCast();

    // The cooldown the freeze ability gives at a level: 6 s less 1 s a level, never below 0.
    static float cooldownForLevel(int level);

private:
    engine::Routine tries();
    void setReady(bool ready);
    engine::RoutineId tries_ = 0;
    std::vector<engine::Collider*> found_;
};

// Shows its particles while the freezer is ready.
class FreezeAbilityReadyEffect : public engine::Component {
public:
    // The engine may tear a world down without onDestroy: leave no handler behind.
    ~FreezeAbilityReadyEffect() override { unsubscribe(); }
    engine::ParticleEmitter* particles = nullptr;
    void awake() override;
    void onDestroy() override;
    void onReadyChanged(bool ready);

private:
    void unsubscribe();
};

// The caster with its ready sparkle and bolt, a child of `parent` (the freeze ability's object).
FreezeObjects* buildFreezeObjects(engine::World& world, engine::Transform& parent);

}  // namespace slopes
