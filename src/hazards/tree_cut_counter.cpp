/*
 * Counts cut trees in a static whose address is also the owner key for removing both handlers.
 */
#include "hazards/tree_cut_counter.h"

#include "course/level.h"
#include "hazards/saw_blades.h"

namespace slopes {

void TreeCutCounter::install() {
    // Keeps a repeated install from counting each tree twice.
    uninstall();
    SawBladeAnimator::treeTransmutedEvent.add(&treesCut_, [](engine::Vec3) { ++treesCut_; });
    Level::levelReset.add(&treesCut_, [] { treesCut_ = 0; });
}

void TreeCutCounter::uninstall() {
    SawBladeAnimator::treeTransmutedEvent.removeOwner(&treesCut_);
    Level::levelReset.removeOwner(&treesCut_);
    treesCut_ = 0;
}

}  // namespace slopes
