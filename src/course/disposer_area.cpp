#include "course/disposer_area.h"

#include "course/level.h"
#include "course/pooled_item.h"

namespace slopes {

engine::Vec3 DisposerArea::center() const {
    engine::Vec3 skier = LevelHooks::skierPosition();
    return engine::Vec3(0, 0, skier.z + distanceBehind + radius);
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
