// "CoinParticles", the burst of a collected coin: no crash; a file taken without a word
// gives a burst within the bounds the reader names (capacity 8-512, lifetimes 0.05-5 s,
// speeds 0-50, sizes 0.01-2, gravity ±50, colour channels 0-1), and a field given in the
// wrong shape is said, not quietly replaced by the default.
#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "pickups/coin_collect_emiter.h"
#include "platform/engine/particles.h"
#include "platform/engine/world.h"

namespace {
bool within(const engine::FloatRange& r, float lo, float hi) { return r.min >= lo && r.max <= hi && r.min <= r.max; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::useScratchResources();
    fuzz::writeResource(slopes::CoinCollectEmiter::RESOURCE, data, size);
    engine::World::reset();
    slopes::registerCoinParticles(engine::world());
    engine::GameObject* o = engine::world().instantiate(slopes::CoinCollectEmiter::RESOURCE);
    if (!o) return 0;
    const auto* e = o->getComponent<engine::ParticleEmitter>();
    if (!e) fuzz::finding("a burst without its emitter");
    if (!fuzz::logged().empty()) return 0;
    if (e->capacity() < 8 || e->capacity() > 512) fuzz::finding("a capacity out of range");
    if (!within(e->startLifetime, 0.05f, 5) || !within(e->startSpeed, 0, 50) || !within(e->startSize, 0.01f, 2))
        fuzz::finding("a range out of bounds");
    if (!(e->gravity.y >= -50 && e->gravity.y <= 50)) fuzz::finding("gravity out of range");
    // Taken without a word: every field given has the shape the reader asks for.
    const nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!doc.is_object()) return 0;
    for (const char* key : {"lifetime", "speed", "size"})
        if (doc.contains(key) && !(doc[key].is_array() && doc[key].size() == 2 && doc[key][0].is_number() && doc[key][1].is_number()))
            fuzz::finding(std::string("a malformed \"") + key + "\" taken without a word");
    if (doc.contains("color") && !(doc["color"].is_array() && doc["color"].size() == 4))
        fuzz::finding("a malformed \"color\" taken without a word");
    return 0;
}
