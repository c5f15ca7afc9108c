/*
 * Checks what a launch does: which states it enters, how long the splash stays, when queued
 * initialisation callbacks run, and what the next launch finds. The tests start the game with
 * boot() or bootToMenu() and move it on with run(), which takes simulated seconds. A second launch
 * is imitated inside one process by resetting the world and then the statics, so only what was
 * saved carries over.
 */
#include <fstream>
#include <sstream>

#include "flow_harness.h"
#include "persistence/value_containers.h"
#include "platform/engine/trace.h"

using namespace slopes;
using flowtest::FlowTest;

TEST_F(FlowTest, StartupEntersTheMenuGroupThenTheMainMenuAndTracesIt) {
    std::string error;
    const std::string tracePath = (dir / "trace.jsonl").string();
    ASSERT_TRUE(engine::trace::open(tracePath, error)) << error;
    boot();
    run(1.0f);
    // The trace is closed before it is read back, so that the count of enter lines below is taken
    // from a complete file.
    engine::trace::close();
    EXPECT_EQ(KavrinGame::currentTopTierState(), AllStates::menuStateGroup);
    EXPECT_EQ(KavrinGame::currentState(), AllStates::preGameState);

    std::ifstream in(tracePath);
    std::string line;
    std::vector<std::string> enters;
    while (std::getline(in, line))
        if (line.find("\"event\":\"enter\"") != std::string::npos) enters.push_back(line);
    ASSERT_EQ(enters.size(), 2u);
    EXPECT_NE(enters[0].find("\"state\":\"AnyMenuState\""), std::string::npos);
    EXPECT_NE(enters[1].find("\"state\":\"PreGameState\""), std::string::npos);
}

TEST_F(FlowTest, SplashStaysThreeSecondsFromTheLoaderStart) {
    // Stays at -1 if the event never fires, which the check for at least 3.0 then catches.
    double removedAt = -1;
    struct Probe {
        double* at;
        void hit() { *at = engine::world().time().unscaledTime; }
    } probe{&removedAt};
    InitSceneLoader::splashRemovedEvent.add(&probe, &Probe::hit);
    boot();
    run(2.9f);
    EXPECT_TRUE(InitSceneLoader::isSplashShown);
    // Initialisation is already done while the splash still shows, so it is the time and not the
    // loading that holds it here.
    EXPECT_TRUE(GameInitialization::isInitialized);
    run(0.3f);
    EXPECT_FALSE(InitSceneLoader::isSplashShown);
    // The loader starts in the first frame; a frame or two of slack after 3.0 s.
    EXPECT_GE(removedAt, 3.0);
    EXPECT_LE(removedAt, 3.0 + 4 * flowtest::kDt);
    EXPECT_EQ(engine::world().find("InitSceneLoader"), nullptr);
    EXPECT_NE(engine::world().find("EventManager"), nullptr);
}

TEST_F(FlowTest, InitializeWhenDoneRunsQueuedOnceAndLateAtOnce) {
    int early = 0, late = 0;
    GameInitialization::initializeWhenDone([&] { ++early; });
    bootToMenu();
    run(0.5f);
    EXPECT_EQ(early, 1);
    GameInitialization::initializeWhenDone([&] { ++late; });
    // No frame runs between the call and this check: the late callback has to run inside
    // initializeWhenDone itself.
    EXPECT_EQ(late, 1);
}

TEST_F(FlowTest, NukePreferenceWipesEverySaveFileAtTheNextLaunch) {
    // A first launch that leaves records behind.
    bootToMenu();
    auto coins = std::make_unique<IntContainer>();
    coins->path = "coins";
    coins->data = 1234;
    ASSERT_TRUE(coins->save());
    ASSERT_TRUE(engine::SaveFolder::get().exists("StartCount"));
    GameInitialization::triggerDeleteOnNextBoot();
    // An ordinary setting, there to show that the wipe takes the other preferences along with the
    // flag.
    engine::Preferences::get().setInt("volume", 3);

    // The next launch.
    engine::World::reset();
    flowtest::resetStatics();
    engine::Preferences::get().open((dir / "prefs.json").string());
    // Checked before the boot, because the boot consumes the key.
    ASSERT_TRUE(engine::Preferences::get().hasKey("nuke"));
    bootToMenu();
    EXPECT_FALSE(engine::Preferences::get().hasKey("nuke"));
    EXPECT_FALSE(engine::Preferences::get().hasKey("volume"));
    EXPECT_FALSE(engine::SaveFolder::get().exists("coins"));
    // The first launch had already saved a count, so 1 instead of 2 shows that the count was wiped
    // before this launch added its own.
    EXPECT_EQ(GameInitialization::gameStartCount(), 1);
    EXPECT_EQ(DataContainer::create<IntContainer>("StartCount")->data, 1);
}

TEST_F(FlowTest, StartCountGrowsPerLaunch) {
    bootToMenu();
    engine::World::reset();
    flowtest::resetStatics();
    bootToMenu();
    EXPECT_EQ(GameInitialization::gameStartCount(), 2);
}
