/*
 * Ties a pooled object to a spline and the walker that moves along it: awake finds both, resetItem
 * lays the spline at the object's pose, and activate and dispose switch the walker on and off.
 */
#include "course/spline_poolable.h"

namespace slopes {

void SplinePoolable::awake() {
    if (!spawnData) spawnData = gameObject().getComponent<SplineSpawnTarget>();
    if (spawnData) {
        if (!walker) walker = spawnData->walker;
        if (!spline) spline = spawnData->spline;
    }
    if (walker && !walker->spline) walker->spline = spline;
}

void SplinePoolable::initiateOnce(const SplineInstruction& record) {
    if (!walker || !spline) return;
    walker->duration = record.duration;
    // The points go in before the walker restarts, so place works on the new curve.
    spline->SetPoints(record.points);
    walker->restart();
    walker->place();
}

void SplinePoolable::resetItem() {
    if (spline && walker) {
        // The spline starts where the mover was placed, turned as it was placed.
        spline->transform().setPositionAndRotation(transform().position(), transform().rotation());
        walker->restart();
    }
}

void SplinePoolable::activate() {
    PooledItem::activate();
    if (walker) walker->setEnabled(true);
}

void SplinePoolable::dispose() {
    if (!isActive) return;
    if (walker) walker->setEnabled(false);
    PooledItem::dispose();
    if (spline) spline->transform().setPosition(transform().position());
}

}  // namespace slopes
