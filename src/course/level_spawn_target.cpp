/*
 * Copies an authored record onto a template's marker and moves the marker's own transform to the
 * recorded offset and rotation.
 */
#include "course/level_spawn_target.h"

#include "course/level_instruction.h"

namespace slopes {

void LevelSpawnTarget::setUpFromInstruction(const SpawnInstruction& record) {
    target = record.target;
    preserveTarget = record.preserveTarget;
    autoRotateHillAngle = record.autoRotateHillAngle;
    randomRotateAroundY = record.randomRotateAroundY;
    transform().setPositionAndRotation(record.offset, record.rotation);
}

void SplineSpawnTarget::setUpFromInstruction(const SplineInstruction& record) {
    target = record.target;
    transform().setPositionAndRotation(record.offset, record.rotation);
    // Both pointers may be null; the marker then still takes its target and pose.
    if (spline) spline->SetPoints(record.points);
    if (walker) walker->duration = record.duration;
}

}  // namespace slopes
