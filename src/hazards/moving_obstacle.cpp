/*
 * Shows a mover's ice block while it is frozen and hides it on enable; at a level start the
 * disposer returns its off-screen target to the pool.
 */
#include "hazards/moving_obstacle.h"

#include "course/level.h"

namespace slopes {

void MovingObstacle::onFreeze() {
    // This base handler leaves freezed alone; an override sets it for isFreezed() to report.
    if (freezeObject) freezeObject->setActive(true);
}

void MovingObstacle::onEnable() {
    if (freezeObject) freezeObject->setActive(false);
}

void MovingObstacleDisposer::onEnable() {
    Level::levelStart.remove(this, &MovingObstacleDisposer::onLevelStart);
    Level::levelStart.add(this, &MovingObstacleDisposer::onLevelStart);
}

void MovingObstacleDisposer::onDisable() { unsubscribe(); }

void MovingObstacleDisposer::unsubscribe() { Level::levelStart.remove(this, &MovingObstacleDisposer::onLevelStart); }

void MovingObstacleDisposer::onLevelStart() {
    if (!target || !target->isActive) return;
    if (m_renderer && m_renderer->isVisible()) return;
    target->dispose();
}

void faceAlong(engine::Transform& t, const engine::Vec3& direction) {
    // Compares the squared length, so directions shorter than 0.00001 count as zero.
    if (glm::dot(direction, direction) < 1e-10f) return;
    t.setRotation(engine::lookRotation(direction));
}

}  // namespace slopes
