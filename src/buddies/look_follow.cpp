#include "buddies/look_follow.h"

#include "platform/engine/mathf.h"

namespace slopes {

void LookFollow::update() {
    if (!target) return;
    const engine::Vec3 t = target->position();
    engine::Vec3 away = transform().position() - t;
    const float length = glm::length(away);
    // On top of the target there is no line to keep: hold the last direction (behind,
    // up the slope) rather than divide by zero.
    away = length > 1e-5f ? away / length : engine::Vec3(0, 0, 1);
    transform().setPosition(t + away * magnitude);
    transform().setRotation(engine::lookRotation(-away));
}

}  // namespace slopes
