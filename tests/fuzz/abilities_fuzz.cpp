// A holder's abilities ("Abilities/<name>_abilities"): no crash, at most the bound of
// abilities, and whatever is built gives sound values at every level.
#include "characters/abilities.h"
#include "characters/ability_holders.h"
#include "characters/ability_kinds.h"
#include "course/content_limits.h"
#include "fuzz_support.h"
#include "platform/engine/world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace slopes;
    fuzz::useScratchResources();
    fuzz::writeResource("Abilities/Fuzz_abilities", data, size);
    engine::World::reset();
    Abilities::resetForTests();
    registerAbilityHolders(engine::world());
    engine::GameObject* holder = engine::world().instantiate("Abilities/Fuzz_abilities");
    if (!holder) return 0;
    std::vector<Ability*> built;
    holder->getComponentsInChildren<Ability>(built, true);
    if (built.size() > limits::kMaxAbilitiesPerHolder) fuzz::finding("too many abilities built");
    for (Ability* a : built) {
        if (!a->data) continue;  // no data for the kind: it is left out in play
        for (int level = 0; level <= Abilities::MAX_UPGRADE_LEVEL; ++level) {
            (*a->data->levelContainer->data)[a->getType()] = level;  // in memory only
            a->refresh();
            if (auto* f = dynamic_cast<FreezeAbility*>(a); f && !(f->coolDown >= 0)) fuzz::finding("a negative cooldown");
            if (auto* m = dynamic_cast<CoinMultiplierAbility*>(a); m && !(m->multiplier() >= 1)) fuzz::finding("a coin multiplier below 1");
            if (auto* d = dynamic_cast<DistanceMultiplierAbility*>(a); d && !(d->multiplier() >= 1))
                fuzz::finding("a distance multiplier below 1");
            if (auto* g = dynamic_cast<CoinMagnetAbility*>(a); g && !(g->currentRadius() >= 0)) fuzz::finding("a negative radius");
        }
    }
    return 0;
}
