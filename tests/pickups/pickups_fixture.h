// A world over a scratch save folder, with the pickups' process state cleared.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "characters/abilities.h"
#include "characters/ability_kinds.h"
#include "course/level.h"
#include "pickups/collectable_characters_logic.h"
#include "pickups/collected_coins.h"
#include "pickups/follow_target.h"
#include "pickups/pickup_hooks.h"
#include "platform/engine/files.h"
#include "platform/engine/world.h"

namespace slopes::testing {

class PickupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("slopes_pickups_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        previousRoot = engine::SaveFolder::get().root();
        engine::SaveFolder::get().setRoot(dir.string());
        engine::World::reset();
        clear();
    }
    void TearDown() override {
        clear();
        engine::SaveFolder::get().setRoot(previousRoot);
        std::filesystem::remove_all(dir);
    }
    static void clear() {
        CollectedCoins::resetForTests();
        CollectableCharactersLogic::resetForTests();
        PickupHooks::resetForTests();
        LevelHooks::resetForTests();
        FollowTargets::resetForTests();
        Abilities::resetForTests();
        AbilityHooks::resetForTests();
        CoinMultiplierAbility::resetForTests();
        CoinMagnetAbility::resetForTests();
        Ability::abilityActivatedEvent.clear();
        Ability::abilityDeActivatedEvent.clear();
    }
    void step(float dt = 1.0f / 60) { engine::world().step(dt, dt); }
    std::filesystem::path dir;
    std::string previousRoot;
};

}  // namespace slopes::testing
