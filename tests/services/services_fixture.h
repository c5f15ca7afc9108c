// A world with a dialog root, an audio manager and a scratch save folder; the services'
// statics are dropped between tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/scratch_save_folder.h"
#include "audio/audio_manager.h"
#include "flow/event_manager.h"
#include "persistence/data_serializer.h"
#include "platform/engine/world.h"
#include "scoring/player_save.h"
#include "scoring/scoring.h"
#include "scoring/scoring_hooks.h"
#include "services/ad_provider.h"
#include "services/game_service_bridge.h"
#include "services/kavrin_ad_system.h"
#include "services/service_dialogs.h"
#include "services/service_settings.h"
#include "ui/kavrin_dialog.h"

namespace servicestest {

// Runs each test against a freshly reset world and records the keys that the serializer reports as
// saved. SetUp clears the static state, builds the scene objects, initialises audio and player
// data, and only then starts listening for saves. Tests advance time with step or run, then ask
// savesOf how often a key was reported. TearDown detaches the listener before clearing everything
// again.
class ServicesTest : public ::testing::Test {
protected:
    testsupport::ScratchSaveFolder folder{"slopes_services_"};
    slopes::AudioManager* audio = nullptr;
    std::vector<std::string> saved;

    void SetUp() override {
        resetAll();
        engine::World::reset();
        // Searching backwards from position 0 can match only at the start, so this accepts names
        // by prefix: "UI-Icon-X" passes, "My-UI-Icon-X" does not.
        slopes::KavrinDialogView::hasIcon = [](const std::string& n) { return n.rfind("UI-Icon-", 0) == 0; };
        engine::world().createObject("DialogRoot")->addComponent<slopes::KavrinDialogUIRoot>();
        engine::world().createObject("EventManager")->addComponent<slopes::EventManager>();
        audio = engine::world().createObject("AudioManager")->addComponent<slopes::AudioManager>();
        slopes::AudioManager::init();
        slopes::PlayerSave::Initialize();
        slopes::DataSerializer::recordSavedEvent().add(
            this, [self = this](std::string_view key) { self->saved.emplace_back(key); });
    }
    void TearDown() override {
        // The listener captured this fixture, which gtest destroys after the test, so it must not
        // stay subscribed.
        slopes::DataSerializer::recordSavedEvent().removeOwner(this);
        resetAll();
        engine::World::reset();
        slopes::KavrinDialogView::hasIcon = nullptr;
    }
    void resetAll() {
        slopes::KavrinAdSystem::resetForTests();
        slopes::GameServiceBridge::resetForTests();
        slopes::ServiceSettings::resetForTests();
        slopes::clearNotesForTests();
        slopes::PlayerSave::resetForTests();
        slopes::Scoring::resetForTests();
        slopes::EventManager::resetForTests();
        slopes::AudioManager::setAdSilence(false);
        slopes::ScoringHooks::resetForTests();
    }
    void step(float seconds = 0.02f) { engine::world().step(seconds, seconds); }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest step count, so run(1) takes 50 steps and run(0.005f)
        // takes none.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) step();
    }
    int savesOf(const std::string& key) const {
        int n = 0;
        // The comparison is evaluated first and adds 1 per match; repeated saves of one key count
        // separately.
        for (const std::string& k : saved) n += k == key;
        return n;
    }
};

}  // namespace servicestest
