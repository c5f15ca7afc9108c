// Boots the whole flow headless in a fresh world with its own save folder and preference
// file, and steps it with a fixed frame time.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "flow/all_states.h"
#include "flow/back_stack.h"
#include "flow/event_manager.h"
#include "flow/flow_hooks.h"
#include "flow/game_controller.h"
#include "flow/kavrin_game.h"
#include "flow/startup.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/world.h"
#include "quality/game_quality.h"

namespace flowtest {

// 50 frames to the second, so run(1.0f) steps 50 frames. Tolerances in the tests are given in
// multiples of this.
constexpr float kDt = 0.02f;

// Static flow state outlives the world and would leak from one test into the next within the same
// process, so it is reset both before and after each test.
inline void resetStatics() {
    slopes::AllStates::resetForTests();
    slopes::KavrinGame::resetForTests();
    slopes::GameController::resetForTests();
    slopes::EventManager::resetForTests();
    slopes::GameInitialization::resetForTests();
    slopes::FlowHooks::resetForTests();
    slopes::BackStack::clearAllCallbacks();
    slopes::GameQuality::resetForTests();
    slopes::InitSceneLoader::isSplashShown = true;
    slopes::InitSceneLoader::splashRemovedEvent.clear();
    slopes::Continue::Instance().onNewRun();
}

class FlowTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        // Process id and test name together keep test processes running side by side out of each
        // other's saves.
        dir = std::filesystem::temp_directory_path() /
              ("slopes_flow_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "saves");
        engine::SaveFolder::get().setRoot((dir / "saves").string());
        engine::Preferences::get().open((dir / "prefs.json").string());
        engine::World::reset();
        resetStatics();
    }
    void TearDown() override {
        // The world goes first, so that whatever its teardown changes in the statics is wiped by
        // the reset after it.
        engine::World::reset();
        resetStatics();
        std::filesystem::remove_all(dir);
    }

    void boot() { slopes::flow::bootGame(engine::world()); }
    // Steps whole frames until at least `seconds` of real time passed.
    void run(float seconds) {
        // Rounds to the nearest frame: 0.3 / 0.02 can land just under 15 in float, and a plain
        // cast would then step only 14.
        int frames = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < frames; ++i) step();
    }
    void step() {
        engine::World& w = engine::world();
        w.input().beginFrame();
        w.step(kDt, kDt);
    }
    // Boots and runs until the main menu is up.
    void bootToMenu() {
        // The splash may still cover the menu afterwards; tests that press buttons have to wait
        // for it as well.
        boot();
        run(1.0f);
        ASSERT_EQ(slopes::KavrinGame::currentState(), slopes::AllStates::preGameState);
    }
    void raise(slopes::KavrinEvent e) { slopes::EventManager::TriggerEvent(e); }
    slopes::GameState* current() { return slopes::KavrinGame::currentState(); }
    // Real time, which keeps running in a pause; gameTime() stands still while the time scale is
    // 0.
    double now() { return engine::world().time().unscaledTime; }
    double gameTime() { return engine::world().time().time; }
    void pressBack() {
        engine::World& w = engine::world();
        w.input().beginFrame();
        // The key goes down between beginFrame and step, so the frame being stepped sees the
        // press.
        w.input().keyPressed(engine::Key::Back);
        w.step(kDt, kDt);
        w.input().keyReleased(engine::Key::Back);
    }
    // Bus-event counter.
    struct Counter {
        slopes::KavrinEvent event;
        int count = 0;
        // Registers its own address and removes it in the destructor, so a Counter must not be
        // copied.
        explicit Counter(slopes::KavrinEvent e) : event(e) {
            slopes::EventManager::StartListening(e, this, &Counter::hit);
        }
        ~Counter() { slopes::EventManager::StopListening(event, this, &Counter::hit); }
        void hit() { ++count; }
    };
};

// Records the times a notification was raised.
struct Stamps {
    // Both clocks are read in the same call, so equal indexes belong to the same notification.
    std::vector<double> game, real;
    void hit() {
        game.push_back(engine::world().time().time);
        real.push_back(engine::world().time().unscaledTime);
    }
    // The event calls back into this object. A local Stamps must be taken off with removeOwner
    // before it goes out of scope.
    void listen(engine::Event<>& e) { e.add(this, &Stamps::hit); }
};

}  // namespace flowtest
