/*
 * Drives the state flow through raised events, Back presses and button signals, and checks where
 * it ends up and what it tells its listeners. raise() hands an event to the flow directly, while
 * pressBack() is subject to a cooldown and to any open dialog. Many changes land only after a
 * short tween-out, so a check of current() usually follows a run(). The lengths of these runs
 * decide whether a cooldown or tween is still going, which makes them part of what is tested.
 */
#include "flow_harness.h"
#include "flow/app_suspension.h"
#include "flow/kavrin_button.h"
#include "platform/render/backdrop.h"
#include "ui/kavrin_dialog.h"

using namespace slopes;
using flowtest::FlowTest;

TEST_F(FlowTest, ShopReturnsToTheScreenItWasOpenedFrom) {
    bootToMenu();
    struct Case {
        KavrinEvent open;
        GameState* from;
    };
    // Main menu -> shop -> back, then missions -> shop -> back.
    raise(KavrinEvent::Shop);
    run(0.3f);
    ASSERT_EQ(current(), AllStates::shopState);
    raise(KavrinEvent::Back);
    run(0.3f);
    EXPECT_EQ(current(), AllStates::preGameState);

    raise(KavrinEvent::Missions);
    run(0.3f);
    ASSERT_EQ(current(), AllStates::missionsState);
    raise(KavrinEvent::Shop);
    run(0.3f);
    ASSERT_EQ(current(), AllStates::shopState);
    raise(KavrinEvent::Back);
    run(0.3f);
    EXPECT_EQ(current(), AllStates::missionsState);

    // Results -> shop -> back.
    raise(KavrinEvent::Back);
    run(0.3f);
    raise(KavrinEvent::Play);
    run(2.5f);
    GameController::onPlayerDead();
    // 2.1 s after the death the wait is far enough along to accept a tap, and Forward then opens
    // the results at once.
    run(2.1f);
    raise(KavrinEvent::Forward);
    ASSERT_EQ(current(), AllStates::postGameState);
    raise(KavrinEvent::Shop);
    run(0.3f);
    ASSERT_EQ(current(), AllStates::shopState);
    raise(KavrinEvent::Back);
    run(0.3f);
    EXPECT_EQ(current(), AllStates::postGameState);
}

TEST_F(FlowTest, TwoRequestsWithinTheTweenLeadToTheLaterOnly) {
    bootToMenu();
    raise(KavrinEvent::Options);
    // Still inside the tween-out of the first request, so the second must take its place.
    run(0.1f);
    raise(KavrinEvent::Missions);
    run(0.3f);
    EXPECT_EQ(current(), AllStates::missionsState);
}

TEST_F(FlowTest, BackPressesWithinTheCooldownGiveOneAction) {
    bootToMenu();
    raise(KavrinEvent::Options);
    run(0.3f);
    ASSERT_EQ(current(), AllStates::optionsState);
    Counter backs(KavrinEvent::Back);
    pressBack();
    // By now the first press has led back to the main menu, but the cooldown still holds, so the
    // second press must be swallowed.
    run(0.3f);
    pressBack();
    run(0.3f);
    EXPECT_EQ(backs.count, 1);
    EXPECT_EQ(current(), AllStates::preGameState);
    EXPECT_EQ(BackStack::callbackCount(), 0u);  // no quit prompt from the second press
}

TEST_F(FlowTest, BackWithADialogOpenAnswersTheDialog) {
    bootToMenu();
    Counter backs(KavrinEvent::Back);
    pressBack();  // main menu: the quit prompt
    // The prompt is up without a run() and puts one callback on the BackStack. While that is
    // there, a Back press goes to the dialog as a cancel and raises no Back event, so the counter
    // stays at 1.
    ASSERT_EQ(backs.count, 1);
    KavrinDialog* prompt = AllStates::preGameState->quitDialog();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(prompt->isShown());
    EXPECT_EQ(prompt->view()->title(), "EXIT GAME");
    EXPECT_EQ(BackStack::callbackCount(), 1u);
    run(0.6f);
    pressBack();
    EXPECT_EQ(backs.count, 1);
    EXPECT_FALSE(prompt->isShown());
    EXPECT_EQ(BackStack::callbackCount(), 0u);
    EXPECT_FALSE(engine::world().quitRequested());
    run(0.6f);
    pressBack();  // again: the prompt opens again
    EXPECT_EQ(backs.count, 2);
    EXPECT_TRUE(prompt->isShown());
    prompt->view()->pressPositive();
    EXPECT_TRUE(engine::world().quitRequested());
}

TEST_F(FlowTest, ButtonCooldownBlocksASecondTapAlsoWhilePaused) {
    bootToMenu();
    engine::GameObject* o = engine::world().createObject("buttons");
    auto* a = o->addComponent<KavrinButton>();
    a->kavrinEvent = KavrinEvent::Options;
    auto* b = o->addComponent<SimpleEventDispatcher>();
    b->kavrinEvent = KavrinEvent::Missions;
    Counter options(KavrinEvent::Options), missions(KavrinEvent::Missions);
    engine::world().setTimeScale(0);
    a->UI_simpleSignal();
    // The cooldown is shared by both buttons and runs on real time, since the time scale is 0
    // here. At 0.2 s the second button's tap is refused, at 0.4 s it goes through.
    run(0.2f);
    b->UI_simpleSignal();
    EXPECT_EQ(options.count, 1);
    EXPECT_EQ(missions.count, 0);
    run(0.2f);
    b->UI_simpleSignal();
    EXPECT_EQ(missions.count, 1);

    // ignoreCooldown: repeats, but is blocked by another button's cooldown.
    run(0.4f);
    a->ignoreCooldown = true;
    int clicks = 0;
    a->onClick.push_back([&] { ++clicks; });
    a->UI_simpleSignal();
    a->UI_simpleSignal();
    EXPECT_EQ(clicks, 2);
    b->UI_simpleSignal();
    a->UI_simpleSignal();
    EXPECT_EQ(clicks, 2);
    engine::world().setTimeScale(1);
}

TEST_F(FlowTest, MainMenuToGameLeavesTheMenuGroupAndWaitToResultsLeavesTheGameGroup) {
    bootToMenu();
    std::vector<std::string> log;
    struct Rec {
        std::vector<std::string>* l;
        void menuExit() { l->push_back("menu-exit"); }
        void gameEnter() { l->push_back("game-enter"); }
        void gameExit() { l->push_back("game-exit"); }
        void menuEnter() { l->push_back("menu-enter"); }
        void playEnter() { l->push_back("play-enter"); }
    } rec{&log};
    AllStates::menuStateGroup->exitStateEvent.add(&rec, &Rec::menuExit);
    AllStates::menuStateGroup->enterStateEvent.add(&rec, &Rec::menuEnter);
    AllStates::gameStateGroup->enterStateEvent.add(&rec, &Rec::gameEnter);
    AllStates::gameStateGroup->exitStateEvent.add(&rec, &Rec::gameExit);
    AllStates::playGameState->enterStateEvent.add(&rec, &Rec::playEnter);
    raise(KavrinEvent::Play);
    run(2.5f);
    GameController::onPlayerDead();
    run(1.1f);
    run(3.1f);
    EXPECT_EQ(current(), AllStates::postGameState);
    // A group is entered before the state inside it. The game group is entered and left once
    // although the run passes through both play and the wait, and with the results the flow is
    // back in the menu group.
    EXPECT_EQ(log, (std::vector<std::string>{"menu-exit", "game-enter", "play-enter", "game-exit", "menu-enter"}));
    // rec is a local registered by address, so it comes off these events before it goes out of
    // scope.
    AllStates::menuStateGroup->exitStateEvent.removeOwner(&rec);
    AllStates::menuStateGroup->enterStateEvent.removeOwner(&rec);
    AllStates::gameStateGroup->enterStateEvent.removeOwner(&rec);
    AllStates::gameStateGroup->exitStateEvent.removeOwner(&rec);
    AllStates::playGameState->enterStateEvent.removeOwner(&rec);
}

TEST_F(FlowTest, DuplicateStateIdIsLoggedAndTheFirstKept) {
    bootToMenu();
    std::vector<std::string> messages;
    int sink = engine::log::addSink([&](engine::LogLevel, std::string_view m) { messages.emplace_back(m); });
    {
        // dup lives only inside this block, so the sink also hears anything its destruction might
        // log, and the single message expected covers both ends of its life.
        PreGameState dup(AllStates::menuStateGroup);
        EXPECT_EQ(AllStates::get(GameStateID::PreGame), AllStates::preGameState);
    }
    // The sink writes to a local vector, so it is removed before the ASSERT that could leave the
    // test early.
    engine::log::removeSink(sink);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "PreGame duplicating");
}

TEST_F(FlowTest, SuspensionPausesPlayOnceForFocusAndPause) {
    bootToMenu();
    raise(KavrinEvent::Play);
    run(2.5f);
    int suspends = 0;
    struct Rec {
        int* n;
        void hit() { ++*n; }
    } rec{&suspends};
    AppSuspension::suspendingAppEvent.add(&rec, &Rec::hit);
    auto* app = engine::world().findComponent<AppSuspension>();
    ASSERT_NE(app, nullptr);
    // Losing focus and being paused can both arrive for one trip to the background; the pair may
    // raise the event only once.
    app->onApplicationFocus(false);
    app->onApplicationPause(true);
    EXPECT_EQ(suspends, 1);
    run(0.3f);
    EXPECT_EQ(current(), AllStates::pauseGameState);
    AppSuspension::suspendingAppEvent.removeOwner(&rec);
}

// What the renderer is told along a session: every menu covers the scene (it stands still
// and soft behind them), the pause darkens the live scene, and a run, its countdown and the
// wait after a crash leave it alone.
TEST_F(FlowTest, MenusCoverTheSceneAndThePauseDimsItWhileRunsLeaveItLive) {
    render::Backdrop& backdrop = render::Backdrop::get();
    backdrop.reset();
    bootToMenu();
    struct Step {
        const char* what;
        std::function<void()> act;
        float seconds;  // to let it settle
        GameState* state;
        bool covered, dimmed;
    };
    // Each step starts from the state the last one left, so the order matters: Back leads from
    // options to the menu, from the run to the pause and from the pause to the countdown. The
    // times matter too: 0.6 s stays within the resume delay, 3.5 s outlasts it, and 3.1 s lets the
    // wait after the crash run out without a tap.
    const Step steps[] = {
        {"main menu", [] {}, 0.1f, AllStates::preGameState, true, false},
        {"options", [this] { raise(KavrinEvent::Options); }, 0.6f, AllStates::optionsState, true, false},
        {"back to the menu", [this] { raise(KavrinEvent::Back); }, 0.6f, AllStates::preGameState, true, false},
        {"a run", [this] { raise(KavrinEvent::Play); }, 3.5f, AllStates::playGameState, false, false},
        {"paused", [this] { raise(KavrinEvent::Back); }, 0.6f, AllStates::pauseGameState, false, true},
        {"the countdown", [this] { raise(KavrinEvent::Back); }, 0.6f, AllStates::resumingGameState, false, false},
        {"the run again", [] {}, 3.5f, AllStates::playGameState, false, false},
        {"the wait after a crash", [] { GameController::onPlayerDead(); }, 1.1f, AllStates::endGameWaitState, false,
         false},
        {"results", [] {}, 3.1f, AllStates::postGameState, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        run(s.seconds);
        ASSERT_EQ(current(), s.state);
        EXPECT_EQ(backdrop.covered(), s.covered);
        EXPECT_EQ(backdrop.dimmed(), s.dimmed);
    }
    backdrop.reset();
}
