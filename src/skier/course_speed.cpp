/*
 * Reads the course's current top speed from LevelData on each call.
 */
#include "skier/course_speed.h"

#include "course/level_data.h"

namespace slopes {

float courseMaxSpeed() { return LevelData::currentMaxSpeed; }

}  // namespace slopes
