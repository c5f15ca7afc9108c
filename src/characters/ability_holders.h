// The ability holders a character's ability piece loads, "Abilities/<Name>_abilities",
// each registered from its authored file of the same path:
//   {"abilities": [{"kind": "CoinMagnetRadius", "base": 1.5, "step": 0.25}, ...]}
// "base" and "step" are optional and default to the kind's construction values. Each
// ability sits on its own child object (the converter and the freeze switch theirs on
// and off); the magnet's child carries its sphere trigger, the converter's its saw blades
// and the freeze's its caster (both built by AbilityHooks::buildEffect, filled by the
// hazards at boot).
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {
class World;
}

namespace slopes {

void registerAbilityHolders(engine::World& world);
// The same with another bound on a holder's list than the game's (benchmarks that load
// the runaway lists the game refuses).
void registerAbilityHolders(engine::World& world, std::size_t maxEntries);

}  // namespace slopes
