// The course speed, set from the tests; kept apart so the course's level data and the
// save records never meet in one file.
#include "course/level_data.h"

namespace slopes::testing {

void setCourseSpeed(float speed) { LevelData::currentMaxSpeed = speed; }

}  // namespace slopes::testing
