#include "course/disposer_area.h"

#include <algorithm>

#include "course/level.h"
#include "course/pooled_item.h"

namespace slopes {

engine::Vec3 DisposerArea::center() const {
    engine::Vec3 skier = LevelHooks::skierPosition();
    // Behind the whole chain too: the yeti chases its last slot, and neither it nor a
    // mover near the chain may be taken while still in play.
    float tail = LevelHooks::chainTailDistance ? LevelHooks::chainTailDistance() : 0.0f;
    float behind = std::max(distanceBehind, tail + CHAIN_MARGIN);
    return engine::Vec3(0, 0, skier.z + behind + radius);
}

void DisposerArea::update() {
    overlapSphere(center(), radius, mask, found_);
    for (engine::Collider* c : found_) {
        auto* ref = c->gameObject().getComponent<PoolableReference>();
        // Colliders that belong to no pooled object are not ours to give back.
        if (!ref || !ref->reference || !ref->reference->isActive) continue;
        ref->reference->dispose();
        ++disposed_;
    }
    found_.clear();
}

}  // namespace slopes
