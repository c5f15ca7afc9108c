/*
 * Collects a pickup with a burst and finds which pickup a collider belongs to. Subclasses such as
 * CoinObject add their own effect first, then call this collect to finish.
 */
#include "pickups/collectable_object.h"

#include "pickups/coin_collect_emiter.h"
#include "platform/engine/physics.h"

namespace slopes {

void CollectableObject::collect() {
    if (!collectable()) return;
    // Reads the position before dispose gives the object back.
    CoinCollectEmiter::Emit(transform().position());
    dispose();
}

CollectableObject* CollectableObject::on(engine::Collider& collider) {
    // The pool reference is tried first; if it is absent or names something else, the parents are
    // searched.
    if (auto* ref = collider.gameObject().getComponent<PoolableReference>())
        if (auto* c = dynamic_cast<CollectableObject*>(ref->reference)) return c;
    return collider.gameObject().getComponentInParent<CollectableObject>();
}

}  // namespace slopes
