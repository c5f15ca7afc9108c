// The game scene's rows beside a baseline's in one run: another build of bench_render (an
// older commit's) and this one run in turn as processes of their own, the order swapping
// each pair, so load on the machine falls on both alike. Every row is printed as each
// printed it, then the medians side by side.
#pragma once

#include <string>
#include <vector>

namespace benchrender {

// `forwarded` are the arguments both processes get (the scene, frames, size, seed).
// Returns the exit code for main.
int againstBaseline(const std::string& baseline, int pairs, const std::vector<std::string>& forwarded);

}  // namespace benchrender
