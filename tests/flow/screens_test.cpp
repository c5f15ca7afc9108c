#include "flow/startup.h"
#include "flow/tap_pattern_tracker.h"
#include "flow_harness.h"
#include "platform/engine/automation.h"
#include "platform/ui/ui_root.h"

using namespace slopes;
using flowtest::FlowTest;

namespace {
class ScreensTest : public FlowTest {
protected:
    // Presses a named button as a script would, then lets the tween-out finish.
    void press(const char* name) {
        // The splash covers the menu until it is removed; no finger reaches through it.
        for (int i = 0; i < 600 && InitSceneLoader::isSplashShown; ++i) step();
        ASSERT_TRUE(::ui::press(name)) << name;
        run(0.4f);
    }
};
}  // namespace

TEST_F(ScreensTest, ButtonsByNameWalkThroughARun) {
    bootToMenu();
    EXPECT_NE(::ui::findByName("MainMenuScreen"), nullptr);
    EXPECT_EQ(::ui::findByName("OptionsScreen"), nullptr);

    press("PlayButton");  // no steering mode chosen yet
    EXPECT_EQ(current(), AllStates::inputSelectstate);
    bool slider = true;
    FlowHooks::chooseInput = [&](bool s) { slider = s; };
    press("DragButton");
    EXPECT_FALSE(slider);
    EXPECT_EQ(current(), AllStates::playGameState);
    run(2.0f);
    press("PauseButton");
    EXPECT_EQ(current(), AllStates::pauseGameState);
    press("ResumeButton");
    EXPECT_EQ(current(), AllStates::resumingGameState);
    run(2.5f);
    EXPECT_EQ(current(), AllStates::playGameState);
    GameController::onPlayerDead();
    run(2.0f);
    ASSERT_EQ(current(), AllStates::endGameWaitState);
    press("SkipTapArea");
    EXPECT_EQ(current(), AllStates::postGameState);
    press("HomeButton");
    EXPECT_EQ(current(), AllStates::preGameState);

    FlowHooks::inputIntroduced = [] { return true; };
    press("PlayButton");
    EXPECT_EQ(current(), AllStates::playGameState);
}

TEST_F(ScreensTest, MenuScreensOpenAndGoBack) {
    bootToMenu();
    struct Case {
        const char* button;
        GameState* state;
    } cases[] = {
        {"OptionsButton", AllStates::optionsState},     {"ShopButton", AllStates::shopState},
        {"MissionsButton", AllStates::missionsState},   {"CharactersButton", AllStates::characterSelectState},
        {"DailyButton", AllStates::dailyChallengeState},
    };
    for (const Case& c : cases) {
        press(c.button);
        EXPECT_EQ(current(), c.state) << c.button;
        press("BackButton");
        EXPECT_EQ(current(), AllStates::preGameState) << c.button;
    }
}

TEST_F(ScreensTest, TheHiddenRhythmOnTheOptionsScreenOpensTheDeveloperOptions) {
    bootToMenu();
    press("OptionsButton");
    ASSERT_EQ(current(), AllStates::optionsState);
    auto tap = [&](float waitAfter) {
        ASSERT_TRUE(::ui::press("SecretTapArea"));
        run(waitAfter);
    };
    // A wrong rhythm (a tap inside the hold) fails and blocks for a while.
    tap(0.3f);
    tap(0.3f);
    tap(0.3f);
    tap(0.3f);
    tap(0.3f);  // during the hold: fails
    run(1.5f);
    EXPECT_EQ(current(), AllStates::optionsState);
    run(5.0f);
    // The rhythm: four quick taps, hold 1 s, two quick taps, hold.
    tap(0.3f);
    tap(0.3f);
    tap(0.3f);
    tap(1.1f);
    tap(0.3f);
    tap(1.0f);
    EXPECT_EQ(current(), AllStates::devOptionsState);
    press("InvulnerableToggle");
    EXPECT_TRUE(DevOptionsState::isPlayerInvulnerable);
    DevOptionsState::isPlayerInvulnerable = false;
}

TEST_F(ScreensTest, ScriptsRaiseFlowEventsAndPressWidgetsByName) {
    bootToMenu();
    EXPECT_FALSE(engine::automation::raiseEvent("NoSuchEvent"));
    // Under the splash a press is refused, as a finger would be; once it is gone it goes through.
    EXPECT_FALSE(engine::automation::press("OptionsButton"));
    while (InitSceneLoader::isSplashShown) step();
    EXPECT_TRUE(engine::automation::press("OptionsButton"));
    run(0.4f);
    EXPECT_EQ(current(), AllStates::optionsState);
    EXPECT_TRUE(engine::automation::raiseEvent("Back"));
    run(0.4f);
    EXPECT_EQ(current(), AllStates::preGameState);
    EXPECT_TRUE(engine::automation::raiseEvent("Play"));
    run(0.4f);
    EXPECT_EQ(current(), AllStates::playGameState);
}
