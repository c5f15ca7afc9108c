// Brings the buddies into the game at boot: the buddy kinds' templates and their pickup,
// the kinds on offer, the count of buddies found, and the hooks the pickups, the chain
// and the pickup's head display ask of them.
#pragma once

#include "platform/engine/math.h"

namespace engine {
class World;
}

namespace slopes {

void installBuddies(engine::World& world);
// Places the buddy pickup at the point, with the next kind drawn from those on offer.
void placeBuddyPickup(const engine::Vec3& position);

}  // namespace slopes
