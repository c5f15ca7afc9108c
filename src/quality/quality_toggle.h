// One of the options screen's four graphics toggles: low quality, high quality, shadows
// on, shadows off. Each stands for one value of one switch and is current while the
// stored switch has that value.
#pragma once

#include "platform/engine/object.h"

namespace slopes {

class QualityToggle : public engine::Component {
public:
    enum class Choice { LowQuality, HighQuality, ShadowsOn, ShadowsOff };
    Choice choice = Choice::HighQuality;

    bool isCurrent() const;
    // Stores the value this toggle stands for (saved and announced at once).
    void select();
};

}  // namespace slopes
