#include "course/course_quality.h"

// The quality header holds its records by value; it needs their type complete.
#include "persistence/value_containers.h"
#include "quality/game_quality.h"

namespace slopes {

bool CourseQuality::low() { return GameQuality::isUsingLowQuality(); }

}  // namespace slopes
