#include "missions/missions_install.h"

#include "flow/flow_hooks.h"
#include "flow/startup.h"
#include "missions/kavrin_achievements.h"
#include "missions/mission_hooks.h"
#include "missions/mission_list.h"
#include "missions/mission_screens.h"
#include "platform/engine/log.h"

namespace slopes {

void installMissions() {
    GameInitialization::Hooks& init = GameInitialization::hooks();
    init.missions = [] { MissionList::Initialize(); };
    init.achievements = [] { KavrinAchievements::initialize(); };
    FlowHooks::missionRefillCheck = [] { MissionList::refillCheck(); };
    FlowHooks::buildMissionsScreen = [](engine::GameObject& screen) { buildMissionsScreen(screen); };
    FlowHooks::buildRewardMultiplierBadge = [](engine::GameObject& menu) { buildRewardMultiplierBadge(menu); };
    FlowHooks::buildPauseMissionList = [](engine::GameObject& screen, engine::Vec2 position) {
        buildMissionListPanel(screen, position, "Pause");
    };
    // Log-only until the online-services bridge is wired in at boot: the progress is
    // counted and saved here either way, and submitted in full at the next check.
    if (!MissionHooks::submitAchievement) {
        MissionHooks::submitAchievement = [](const std::string& id, int count) {
            engine::log::info("achievement " + id + ": " + std::to_string(count) + " (no online service)");
        };
    }
}

}  // namespace slopes
