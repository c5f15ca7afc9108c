/*
 * Keeps one reusable particle burst. The template's emitter sends out nothing by itself;
 * Initialize makes an inactive instance, and ShowEffect moves it, activates it and emits
 * particleCount particles. Once no particle is alive, update switches the object off again.
 */
#include "hazards/nearmiss_effect.h"

#include "platform/engine/world.h"

namespace slopes {

NearmissEffect::~NearmissEffect() {
    // An older instance that goes after its replacement is in place must not clear the pointer to
    // the new one.
    if (Instance == this) Instance = nullptr;
}

void NearmissEffect::update() {
    if (m_system && m_system->aliveCount() == 0) gameObject().setActive(false);
}

void NearmissEffect::Initialize() {
    engine::World& w = engine::world();
    if (Instance) {
        w.destroy(&Instance->gameObject());
        Instance = nullptr;
    }
    engine::GameObject* o = w.instantiate("NearmissEffect");
    if (!o) return;
    Instance = o->getComponent<NearmissEffect>();
    // Shown only when fired.
    o->setActive(false);
}

void NearmissEffect::ShowEffect(const engine::Vec3& position) {
    if (!Instance) Initialize();
    // Still null when no object could be made from the template; the burst is then left out.
    if (!Instance) return;
    Instance->transform().setPosition(position);
    Instance->gameObject().setActive(true);
    if (Instance->m_system) Instance->m_system->emit(Instance->particleCount);
}

void registerNearmissEffect(engine::World& world) {
    world.registerTemplate("NearmissEffect", [](engine::World& w) {
        engine::GameObject* o = w.createObject("NearmissEffect");
        auto* p = o->addComponent<engine::ParticleEmitter>();
        // Room for 60 particles, two full bursts of 30: sparks live up to 0.6 s, while near misses
        // can follow each other after little more than 0.5 s.
        p->setCapacity(NearmissEffect::HIGH_COUNT * 2);
        p->rateOverTime = 0;
        p->playOnAwake = false;
        p->looping = false;
        // White and gold sparks bursting outwards, falling back to the snow.
        p->startLifetime = {0.35f, 0.6f};
        p->startSpeed = {4.0f, 8.0f};
        p->startSize = {0.25f, 0.5f};
        p->startColor = engine::Color(1.0f, 0.92f, 0.45f, 1.0f);
        p->useColorOverLifetime = true;
        p->colorOverLifetime = engine::Gradient::twoColor(engine::Color(1, 1, 1, 1), engine::Color(1, 0.7f, 0.2f, 0));
        p->gravity = engine::Vec3(0, -6, 0);
        p->spreadDegrees = 180;
        p->shapeRadius = 0.2f;
        auto* effect = o->addComponent<NearmissEffect>();
        effect->m_system = p;
        return o;
    });
}

}  // namespace slopes
