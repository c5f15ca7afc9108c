// Whether the game runs at low graphics quality, which drops random turns of placed
// objects and uses the low-quality tree meshes.
//
// Hook: whoever owns the quality settings sets `lowQualityMode`; unset means high quality.
#pragma once

#include <functional>

namespace slopes {

struct CourseQuality {
    static inline std::function<bool()> lowQualityMode;
    static bool low() { return lowQualityMode && lowQualityMode(); }
};

}  // namespace slopes
