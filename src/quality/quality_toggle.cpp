/*
 * Reads and writes two booleans in GameQuality: low and high quality are opposite readings of one,
 * the two shadow choices of the other, so selecting a toggle ends its partner's claim to be
 * current.
 */
#include "quality/quality_toggle.h"

#include "quality/game_quality.h"

namespace slopes {

bool QualityToggle::isCurrent() const {
    switch (choice) {
        case Choice::LowQuality: return GameQuality::isUsingLowQuality();
        case Choice::HighQuality: return !GameQuality::isUsingLowQuality();
        case Choice::ShadowsOn: return GameQuality::useShadows();
        case Choice::ShadowsOff: return !GameQuality::useShadows();
    }
    // Reached only when choice holds none of the four enumerators.
    return false;
}

void QualityToggle::select() {
    switch (choice) {
        case Choice::LowQuality: GameQuality::setUsingLowQuality(true); break;
        case Choice::HighQuality: GameQuality::setUsingLowQuality(false); break;
        case Choice::ShadowsOn: GameQuality::setUseShadows(true); break;
        case Choice::ShadowsOff: GameQuality::setUseShadows(false); break;
    }
}

}  // namespace slopes
