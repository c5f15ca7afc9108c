// The ability holders a character's ability piece loads, "Abilities/<Name>_abilities",
// each registered from its authored file of the same path:
//   {"abilities": [{"kind": "CoinMagnetRadius", "base": 1.5, "step": 0.25}, ...]}
// "base" and "step" are optional and default to the kind's construction values. Each
// ability sits on its own child object (the converter and the freeze switch theirs on
// and off); the magnet's child carries its sphere trigger, the converter's its saw blades
// and the freeze's its caster (both built by AbilityHooks::buildEffect, filled by the
// hazards at boot).
#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace slopes {

void registerAbilityHolders(engine::World& world);

}  // namespace slopes
