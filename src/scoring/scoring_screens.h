// What the scoring adds to the flow's screens (found by name under "UIRoot"): the in-run
// readouts and boost panel on "GameHud", the tally and score board on "ResultsScreen",
// the boost cards on "ShopScreen", and the owned coins and reward multiplier on
// "MainMenuScreen". Widgets are named so scripts can press them:
//   UseHeadStartButton, UseShieldButton, UseScoreMultiplierButton   (in a run)
//   BuyHeadStartButton, BuyShieldButton, BuyScoreMultiplierButton   (shop)
//   ScoreBoardPrevButton, ScoreBoardNextButton, LeaderboardButton   (results)
#pragma once

namespace engine {
class World;
}

namespace slopes {

// Runs in the menu scene, after the flow built its screens.
void buildScoringScreens(engine::World& world);

}  // namespace slopes
