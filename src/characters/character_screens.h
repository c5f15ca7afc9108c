// The characters' menus: the select screen's carousel, the selected character turning, the
// upgrade cards and the slot machine (both opened from the select screen), and the
// selected character on the main menu. Widgets are named so scripts can press them:
//   "Char-<Name>" (select), "Buy-<Name>" (buy), "UpgradesButton", "Upgrade-<Kind>",
//   "UpgradeCloseButton", "SlotMachineButton", "SlotPlayButton", "SlotCloseButton".
#pragma once

namespace slopes {

// Fills FlowHooks::buildCharacterSelectScreen and buildMainMenuCharacter, and
// LevelHooks::recenterCarousel.
void installCharacterScreens();

}  // namespace slopes
