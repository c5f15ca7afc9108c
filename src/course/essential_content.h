// The resources without which no course can be laid: the pools (no pools, no obstacles:
// a run that never ends), the ground and walls, the mesh groups and at least one level set.
// The game refuses to start without them rather than play an empty slope.
#pragma once

#include <string>

namespace slopes {

// One line naming the first essential resource that fails to load and why; empty when all load.
std::string essentialContentProblem();

}  // namespace slopes
