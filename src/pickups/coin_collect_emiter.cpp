/*
 * Shows the pickup burst through one shared emitter. registerCoinParticles has to run first, as it
 * gives the world the template that Initialize instantiates; awake then publishes the component as
 * Instance, and Emit moves it and fires it. If a step has not happened, Emit returns without
 * effect. The look comes from an optional JSON resource, with a default for each value that is
 * absent.
 */
#include "pickups/coin_collect_emiter.h"

#include "platform/engine/particles.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "util/shared_random.h"

namespace slopes {

void CoinCollectEmiter::awake() {
    // The template fills m_system itself; the lookup covers a component added without it.
    if (!m_system) m_system = gameObject().getComponent<engine::ParticleEmitter>();
    Instance = this;
}

void CoinCollectEmiter::onDestroy() {
    // Only the current holder clears the pointer, so a late destroy of an older emitter does not
    // unhook its replacement.
    if (Instance == this) Instance = nullptr;
}

void CoinCollectEmiter::Initialize() {
    // A pointer to a destroyed object counts as no emitter, so a later call can make a new one.
    if (Instance && !Instance->gameObject().destroyed()) return;
    engine::World& w = engine::world();
    if (!w.hasTemplate(RESOURCE)) return;
    if (engine::GameObject* o = w.instantiate(RESOURCE)) w.keepAlive(o);
}

void CoinCollectEmiter::Emit(const engine::Vec3& position) {
    CoinCollectEmiter* self = Instance;
    if (!self || self->gameObject().destroyed() || !self->m_system) return;
    self->transform().setPosition(position);
    // Drawn from the shared source as the rules say, but after the move so the order of
    // gameplay draws is the same whether or not the burst is visible.
    self->m_system->emit(sharedRange(5, 7));
}

void registerCoinParticles(engine::World& world) {
    world.registerTemplate(CoinCollectEmiter::RESOURCE, [](engine::World& w) {
        engine::GameObject* o = w.createObject(CoinCollectEmiter::RESOURCE);
        o->setActive(false);
        auto* e = o->addComponent<engine::ParticleEmitter>();
        engine::SchemaCheck check(CoinCollectEmiter::RESOURCE);
        // Static because d may refer to it. With no resource, each optional key is simply absent
        // and the defaults below apply.
        static const nlohmann::json empty = nlohmann::json::object();
        const nlohmann::json* doc = engine::Resources::json(CoinCollectEmiter::RESOURCE);
        const nlohmann::json& d = doc ? *doc : empty;
        // lo and hi are the defaults, min and max the allowed limits. For "lifetime", [0.4, 0.5]
        // is taken as it stands, while [0.6, 0.35] is reported as unordered and gives 0.35 to 0.6.
        auto range = [&](const char* key, float lo, float hi, float min, float max) {
            const nlohmann::json* a = check.array(d, key, {}, engine::SchemaCheck::Need::Optional);
            if (!a) return engine::FloatRange(lo, hi);
            // Compared as read, before narrowing: 1e300 is out of range, not a float overflow.
            const bool numbers = a->size() == 2 && (*a)[0].is_number() && (*a)[1].is_number();
            const double x = numbers ? (*a)[0].get<double>() : 0, y = numbers ? (*a)[1].get<double>() : 0;
            // Checking x against min, y against max and x against y is enough to bound both ends.
            if (!numbers || !(x >= min && y <= max && x <= y)) {
                check.fail(key, "must be two ordered numbers within range");
                return engine::FloatRange(lo, hi);
            }
            return engine::FloatRange(static_cast<float>(x), static_cast<float>(y));
        };
        e->setCapacity(check.integer(d, "capacity", 64, 8, 512, {}, engine::SchemaCheck::Need::Optional));
        e->startLifetime = range("lifetime", 0.35f, 0.6f, 0.05f, 5.0f);
        e->startSpeed = range("speed", 2.0f, 4.0f, 0.0f, 50.0f);
        e->startSize = range("size", 0.12f, 0.22f, 0.01f, 2.0f);
        e->gravity = engine::Vec3(0, check.number(d, "gravity", -6.0f, -50.0f, 50.0f, {}, engine::SchemaCheck::Need::Optional), 0);
        // The default is set first and replaced only by a complete valid colour. With [1, 0.5, 2,
        // 1] the loop stops at the 2, the error is reported and none of the four numbers is used.
        e->startColor = engine::Color(1.0f, 0.85f, 0.2f, 1.0f);
        if (const nlohmann::json* c = check.array(d, "color", {}, engine::SchemaCheck::Need::Optional)) {
            float v[4] = {0, 0, 0, 0};
            bool ok = c->size() == 4;
            for (size_t i = 0; ok && i < 4; ++i) {
                ok = (*c)[i].is_number() && (*c)[i].get<double>() >= 0 && (*c)[i].get<double>() <= 1;
                v[i] = ok ? static_cast<float>((*c)[i].get<double>()) : 0.0f;
            }
            if (ok)
                e->startColor = engine::Color(v[0], v[1], v[2], v[3]);
            else
                check.fail("color", "must be four numbers from 0 to 1");
        }
        // Nothing flows by itself; particles come from the counts Emit passes.
        e->rateOverTime = 0;
        e->looping = true;
        e->playOnAwake = true;
        e->spreadDegrees = 70;
        e->direction = engine::Vec3(0, 1, 0);
        e->shapeRadius = 0.2f;
        // Sparkles already in flight stay where they were thrown when the emitter jumps to the
        // next pickup.
        e->simulateInWorldSpace = true;
        // m_system is set before the object is switched on, so the emitter is complete when it
        // becomes active.
        o->addComponent<CoinCollectEmiter>()->m_system = e;
        o->setActive(true);
        return o;
    });
}

}  // namespace slopes
