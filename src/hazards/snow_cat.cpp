/*
 * Drives a groomer only after it has been seen and while it is not frozen; enabling clears both
 * states, so a reused one waits to be seen again.
 */
#include "hazards/snow_cat.h"

#include <cmath>

#include "platform/engine/world.h"

namespace slopes {

void SnowCat::update() {
    if (!move || freezed) return;
    engine::Transform& t = moveTarget ? *moveTarget : transform();
    const engine::Vec3 next = t.position() + t.forward() * speed * world().time().deltaTime;
    // A step that would reach the edge is dropped whole, z included.
    if (std::abs(next.x) < EDGE_X) t.setPosition(next);
}

void SnowCat::onFreeze() {
    freezed = true;
    MovingObstacle::onFreeze();
}

void SnowCat::onEnable() {
    freezed = false;
    move = false;
    MovingObstacle::onEnable();
}

}  // namespace slopes
