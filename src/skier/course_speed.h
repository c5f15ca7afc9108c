// The course speed (LevelData.currentMaxSpeed) behind a function, so the skier's own
// files need not see the course's level data.
#pragma once

namespace slopes {

float courseMaxSpeed();

}  // namespace slopes
