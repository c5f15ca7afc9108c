// A game scene with only the skier's part: the skier and its chain, the camera rig and
// the steering input, over a temporary save folder. Course events are raised by hand.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <string>

#include "buddies/combined_follow.h"
#include "buddies/follower.h"
#include "buddies/follower_template.h"
#include "buddies/target_to_follow.h"
#include "characters/animal_looks.h"
#include "characters/character_managment.h"
#include "course/level.h"
#include "flow/flow_hooks.h"
#include "flow/all_states.h"
#include "flow/game_controller.h"
#include "platform/engine/files.h"
#include "platform/engine/world.h"
#include "skier/camera_rig.h"
#include "skier/controller.h"
#include "skier/course_speed.h"
#include "skier/input_position_tracker.h"
#include "skier/skier_scene.h"
#include "skier/skier_hooks.h"
#include "buddies/character_shield.h"

namespace slopes::testing {

constexpr float kDt = 1.0f / 60;

void setCourseSpeed(float speed);

class SkierScene : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("slopes_skier_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        previousRoot = engine::SaveFolder::get().root();
        engine::SaveFolder::get().setRoot(dir.string());
        engine::World::reset();
        clearProcessState();
        engine::world().input().setScreenSize(engine::Vec2(720, 1280));
        registerCharacterLooks(engine::world());
        registerFollowerTemplate(engine::world());
        installSkierHooks();
        setCourseSpeed(10);
        skier = buildSkier(engine::world());
        controller = skier->getComponent<Controller>();
        rig = buildCameraRig(engine::world(), skier->transform());
        follow = rig->getComponent<CameraFollow>();
        input = buildSteeringInput(engine::world())->getComponent<InputPositionTracker>();
        step();  // starts come first
        Level::levelReset.invoke();
    }
    void TearDown() override {
        // The chain's speech bubbles hang on a UI root: let the world go while the UI's
        // registry of roots still exists, not at exit after it.
        engine::World::reset();
        clearProcessState();
        engine::SaveFolder::get().setRoot(previousRoot);
        std::filesystem::remove_all(dir);
    }
    static void clearProcessState() {
        // The old world's objects are gone without their destroy callbacks.
        for (auto* e : {&Level::levelReset, &Level::levelStart, &Level::levelContinue, &Controller::playerDead,
                        &Controller::playersAliveChanged, &Controller::playerWillResetEvent, &Controller::headStartEnd,
                        &GameController::gameEndedEvent, &GameController::gamePausedEvent,
                        &GameController::gameResumedEvent})
            e->clear();
        Follower::followerDeathEvent.clear();
        SkierHooks::boostActivated.clear();
        CharacterShield::shieldBrokenEvent.clear();
        CombinedFollow::combinedFollowReadyToCleanup.clear();
        Controller::resetStatics();
        InputPositionTracker::resetStatics();
        CharacterManagment::reset();
        TargetToFollow::forgetYetiTarget();
        Follower::lastHitTime = -1e9;
        Level::editMode = false;
    }
    void step(float dt = kDt) { engine::world().step(dt, dt); }
    void run(float seconds, float dt = kDt) {
        for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) step(dt);
    }

    std::filesystem::path dir;
    std::string previousRoot;
    engine::GameObject* skier = nullptr;
    Controller* controller = nullptr;
    engine::GameObject* rig = nullptr;
    CameraFollow* follow = nullptr;
    InputPositionTracker* input = nullptr;
};

}  // namespace slopes::testing
