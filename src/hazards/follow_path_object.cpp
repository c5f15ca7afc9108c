/*
 * Moves the skier down the slope each frame at a share of the course speed, takes x from the curve
 * and turns it along the step just made. Enabling resets the motion for reuse from a pool, and
 * freezing stops update() until then.
 */
#include "hazards/follow_path_object.h"

#include "course/level_data.h"
#include "platform/engine/world.h"

namespace slopes {

using engine::Vec3;

void FollowPathObject::awake() {
    faceAlong(transform(), Vec3(0, 0, -5));
    previousPosition = transform().position();
}

void FollowPathObject::update() {
    if (freezed) return;
    const float dt = world().time().deltaTime;
    timeElapsed += dt * xSpeed;
    const Vec3 p = transform().position();
    // Without a curve (placed by something other than its piece) it keeps its line.
    const float x = curve && curve->length() > 0 ? curve->evaluate(timeElapsed) * xMagnitude : p.x;
    const Vec3 next(x, p.y, p.z - LevelData::currentMaxSpeed * relativeSpeed * dt);
    transform().setPosition(next);
    direction = next - previousPosition;
    faceAlong(transform(), 2.0f * direction);
    previousPosition = next;
}

void FollowPathObject::onFreeze() {
    freezed = true;
    MovingObstacle::onFreeze();
}

void FollowPathObject::onEnable() {
    freezed = false;
    timeElapsed = 0;
    // The path has to be set after enabling; set before, it is lost here and the skier keeps its
    // x.
    curve = nullptr;
    faceAlong(transform(), Vec3(0, 0, -5));
    previousPosition = transform().position();
    MovingObstacle::onEnable();
}

}  // namespace slopes
