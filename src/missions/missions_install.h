// Fills the hooks the missions answer: start-up of the mission list and achievements,
// the renewal when the menu is left, the missions screen and the main menu's badge.
#pragma once

namespace slopes {
void installMissions();
}
