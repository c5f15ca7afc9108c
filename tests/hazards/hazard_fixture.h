// Shared set-up of the hazard tests: a fresh engine with the course's and the hazards'
// templates, small pools, a stand-in skier and a running round.
#pragma once

#include <gtest/gtest.h>

#include "../course/course_fixture.h"
#include "audio/audio_manager.h"
#include "course/course_templates.h"
#include "course/level.h"
#include "course/level_data.h"
#include "course/object_pool.h"
#include "course/feature_piece_hooks.h"
#include "flow/game_controller.h"
#include "hazards/hazard_templates.h"
#include "hazards/install_hazards.h"
#include "platform/engine/world.h"
#include "skier/controller.h"

namespace slopes::hazardtest {

class HazardTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    engine::Vec3 skier{0};

    void SetUp() override {
        engine::World::reset();
        LevelHooks::resetForTests();
        FeaturePieceHooks::resetForTests();
        Controller::resetStatics();
        LevelData::currentMaxSpeed = LevelData::START_SPEED;
        engine::World& w = engine::world();
        registerHazards(w);
        registerCourseTemplates(w);
        installHazardHooks();
        ObjectPool::InitPools(testing::smallPools(12, false), "fixture Pools");
        LevelHooks::characterPosition = [this] { return skier; };
        // A running round: the near-miss detector and the hit rules only act in one.
        controller_ = w.createObject("GameController")->addComponent<GameController>();
        controller_->startGame();
        // Only the round's flag is wanted here, not the state machine behind it.
        controller_->setEnabled(false);
    }
    void TearDown() override {
        engine::World::reset();
        LevelHooks::resetForTests();
        FeaturePieceHooks::resetForTests();
        Controller::resetStatics();
        GameController::resetForTests();
    }
    void step(float dt = kDt) { engine::world().step(dt, dt); }
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt) step();
    }
    double now() const { return engine::world().time().time; }

private:
    GameController* controller_ = nullptr;
};

}  // namespace slopes::hazardtest
