// A world over a scratch save folder, with the pickups' process state cleared.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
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
#include "../support/scratch_save_folder.h"

namespace slopes::testing {

// Starts a test with a new world, an empty scratch save folder and cleared statics. Derived
// fixtures call this SetUp before installing their own hooks, since it would wipe hooks set
// earlier, and call this TearDown last.
class PickupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saves_.emplace("slopes_pickups_");
        dir = saves_->path();
        engine::World::reset();
        clear();
    }
    void TearDown() override {
        // Clearing both before and after keeps a test from inheriting state from another or
        // leaving its own behind.
        clear();
        saves_.reset();
    }
    // These classes keep state in statics that World::reset is not relied on to clear. A pickup
    // static left out of here would make results depend on test order.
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
    // One step is a sixtieth of a second by default, so 30 steps make half a second.
    void step(float dt = 1.0f / 60) { engine::world().step(dt, dt); }
    std::optional<testsupport::ScratchSaveFolder> saves_;
    std::filesystem::path dir;
};

}  // namespace slopes::testing
