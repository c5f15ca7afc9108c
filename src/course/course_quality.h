// Whether the game runs at low graphics quality, which drops random turns of placed
// objects and uses the low-quality tree meshes.
#pragma once

namespace slopes {

struct CourseQuality {
    static bool low();
};

}  // namespace slopes
