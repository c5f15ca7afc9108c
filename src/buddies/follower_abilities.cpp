// The ability half of Follower, apart from the course-facing half.
#include "buddies/follower.h"
#include "characters/ability.h"

namespace slopes {

void Follower::applyAbilities() {
    // A skier reset twice in one chain rebuild must not count its effect twice.
    if (abilitiesApplied_) return;
    abilitiesApplied_ = true;
    for (Ability* a : abilities) a->applyAbility();
}

void Follower::clearAbilities() {
    if (!abilitiesApplied_) return;
    abilitiesApplied_ = false;
    for (Ability* a : abilities) a->removeAbility();
}

void Follower::setAbilities(const std::vector<Ability*>& found) {
    const bool wasApplied = abilitiesApplied_;
    clearAbilities();
    abilities = found;
    if (wasApplied) applyAbilities();
}

}  // namespace slopes
