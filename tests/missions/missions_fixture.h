// A fresh save folder and world per test, with the mission system's process-wide state
// back at its start.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "../support/scratch_save_folder.h"
#include "missions/kavrin_achievements.h"
#include "missions/mission_hooks.h"
#include "missions/mission_list.h"
#include "missions/rule_templates.h"
#include "platform/engine/world.h"
#include "platform/services/analytics.h"
#include "scoring/player_save.h"
#include "scoring/reward_multiplier.h"
#include "scoring/wallet.h"

namespace missionstest {

inline void resetMissions() {
    slopes::KavrinAchievements::resetForTests();
    slopes::MissionList::resetForTests();
    slopes::TemplateMissionBase::resetForTests();
    slopes::RewardMultiplier::resetForTests();
    slopes::PlayerSave::resetForTests();
    slopes::Wallet::resetForTests();
    slopes::MissionHooks::resetForTests();
    services::Analytics::clearForTests();
}

class MissionsTest : public ::testing::Test {
protected:
    std::optional<testsupport::ScratchSaveFolder> saves_;
    void SetUp() override {
        saves_.emplace("slopes_missions_");
        engine::World::reset();
        resetMissions();
    }
    void TearDown() override {
        resetMissions();
        engine::World::reset();
        saves_.reset();
    }
    // A new process: records are read again from the files.
    void relaunch() {
        resetMissions();
        slopes::MissionList::Initialize();
    }
};

}  // namespace missionstest
