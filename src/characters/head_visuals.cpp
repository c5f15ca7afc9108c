/*
 * On each enable, hides the head at enabledIndex and shows the one nextBuddyKind picks; an index
 * outside heads shows nothing new and leaves enabledIndex as it was.
 */
#include "characters/head_visuals.h"

namespace slopes {

void HeadVisuals::onEnable() {
    const int n = static_cast<int>(heads.size());
    if (n == 0) return;
    if (enabledIndex >= 0 && enabledIndex < n && heads[static_cast<size_t>(enabledIndex)])
        heads[static_cast<size_t>(enabledIndex)]->setActive(false);
    int next = nextBuddyKind ? nextBuddyKind() : 0;
    if (next < 0 || next >= n) return;
    enabledIndex = next;
    if (heads[static_cast<size_t>(enabledIndex)]) heads[static_cast<size_t>(enabledIndex)]->setActive(true);
}

}  // namespace slopes
