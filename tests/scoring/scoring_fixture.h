// A fresh world and save folder for each test, and the scoring's process-wide values
// back at their start.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "course/level.h"
#include "flow/app_suspension.h"
#include "flow/event_manager.h"
#include "flow/states.h"
#include "persistence/value_containers.h"
#include "platform/engine/files.h"
#include "platform/engine/world.h"
#include "../support/scratch_save_folder.h"
#include "scoring/distance_travelled.h"
#include "scoring/local_high_scores.h"
#include "scoring/player_save.h"
#include "scoring/reward_multiplier.h"
#include "scoring/scoring.h"
#include "scoring/scoring_hooks.h"
#include "scoring/wallet.h"
#include "skier/controller.h"

namespace scoringtest {

inline void resetScoring() {
    slopes::DistanceTravelled::resetForTests();
    slopes::RewardMultiplier::resetForTests();
    slopes::PlayerSave::resetForTests();
    slopes::Wallet::resetForTests();
    slopes::LocalHighScores::resetForTests();
    slopes::Scoring::resetForTests();
    slopes::ScoringHooks::resetForTests();
    slopes::EventManager::resetForTests();
    slopes::Controller::resetStatics();
}

class ScoringTest : public ::testing::Test {
protected:
    std::optional<testsupport::ScratchSaveFolder> saves_;
    std::filesystem::path dir;

    void SetUp() override {
        saves_.emplace("slopes_scoring_");
        dir = saves_->path();
        engine::World::reset();
        resetScoring();
    }
    void TearDown() override {
        // Notes on screen go with their views, which need the world.
        resetScoring();
        engine::World::reset();
        saves_.reset();
    }

    // What is on disk under `key`, read back as a fresh record would be.
    template <class T>
    auto stored(const char* key) {
        auto r = slopes::DataContainer::create<T>(key);
        return r->data;
    }
};

}  // namespace scoringtest
