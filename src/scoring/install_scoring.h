// Boot's one call for the scoring: fills the hooks of the flow, the skier and the run
// report, puts the player save and the scoring into the start-up order, and adds the
// scoring's screens to the menu scene. Call before slopes::flow::bootGame.
#pragma once

namespace slopes {

void installScoring();

}  // namespace slopes
