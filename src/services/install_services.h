// Boot's one call for the outside services: the start-up steps (ad system, leaderboard
// bridge), the flow's ad hooks, the scoring's leaderboard hooks and the services' widgets
// on the menu, results and options screens.
#pragma once

namespace slopes {

void installServices();

}  // namespace slopes
