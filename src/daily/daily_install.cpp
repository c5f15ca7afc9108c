#include "daily/daily_install.h"

#include "daily/collectable_letter.h"
#include "daily/daily_challenge_module.h"
#include "daily/daily_challenge_ui.h"
#include "flow/flow_hooks.h"
#include "flow/startup.h"
#include "pickups/pickup_hooks.h"

namespace slopes {

void installDaily(engine::World& world) {
    registerLetterTemplate(world);
    PickupHooks::dailyChallengeOpen = [] { return DailyChallengeModule::hasActive(); };
    FlowHooks::buildDailyChallengeScreen = [](engine::GameObject& screen) { buildDailyChallengeScreen(screen); };
    // After any pending wipe: the menu scene comes after the start-up scene's clean-up.
    flow::addSceneContents(InitSceneLoader::SCENE_MENU, [](engine::World&) { DailyChallengeModule::create(); });
}

}  // namespace slopes
