// Shared set-up of the hazard tests: a fresh engine with the course's and the hazards'
// templates, small pools, a stand-in skier and a running round.
#pragma once

#include <gtest/gtest.h>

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

inline Json smallPools(int count = 12) {
    const char* templates[] = {"Tree1", "Tree2", "Bush", "Rock1", "Rock2", "Fence", "Coin", "Rock3Big", "RockCircle",
                               "", "FakeCoin", "FakeTree", "FlagRed", "FlagBlue", "SkiierEnemy", "SnowCat", "FenceDouble"};
    Json pools = Json::array();
    for (int i = 0; i < 17; ++i) {
        Json e = {{"template", templates[i]}, {"itemCount", i == 9 ? 0 : count}};
        if (i == 9)
            e["id"] = 9;
        else
            e["id"] = std::string(objectIdName(static_cast<ObjectId>(i)));
        pools.push_back(e);
    }
    return {{"pools", pools}};
}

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
        ObjectPool::InitPools(smallPools(), "fixture Pools");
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
