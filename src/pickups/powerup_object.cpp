/*
 * Resets, announces and dresses a powerup pickup. resetItem hides all the looks, so setTargetId,
 * which only shows one, has to come after it.
 */
#include "pickups/powerup_object.h"

#include "pickups/coin_object.h"

namespace slopes {

void PowerupObject::resetItem() {
    if (meshTransform) {
        meshTransform->setLocalRotation(engine::kQuatIdentity);
        const float yaw = spawnYawDegrees(meshTransform->position().z);
        meshTransform->setLocalRotation(glm::angleAxis(yaw * engine::kDeg2Rad, engine::kVecUp));
    }
    for (engine::GameObject* v : visuals)
        if (v) v->setActive(false);
}

void PowerupObject::collect() {
    if (!collectable()) return;
    // Listeners hear the id before dispose gives the object back.
    powerUpTriggered.invoke(targetPowerUpId);
    dispose();
}

void PowerupObject::setTargetId(Powerups::PowerupId id) {
    targetPowerUpId = id;
    const auto i = static_cast<size_t>(id);
    // An id without a look is still stored; nothing is shown for it.
    if (i < visuals.size() && visuals[i]) visuals[i]->setActive(true);
}

}  // namespace slopes
