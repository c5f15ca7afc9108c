// Brings the pickups into the game at boot: the coin, flying-coin and burst templates
// (registered before the course's plain ones), the course's pickup-placement hooks, the
// burst at start-up, and each whole-coin change into the trace as
// {"event":"coins","total":N}.
#pragma once

namespace engine {
class World;
}

namespace slopes {

void registerPickupTemplates(engine::World& world);
void installPickups(engine::World& world);

}  // namespace slopes
