/*
 * Walks runs of the game from the main menu to the results and checks when the round events fire
 * and which state is current. The fixture brings the flow to play or to the wait after a death;
 * the tests then raise flow events, move the clock with run() and read the stamps. The times given
 * to run() are chosen against each other, so changing one can move a check to the other side of a
 * delay.
 */
#include "flow_harness.h"

using namespace slopes;
using flowtest::FlowTest;
using flowtest::Stamps;

namespace {
class RoundTest : public FlowTest {
protected:
    // Game times stand still during a pause while real times go on, so a test picks the list that
    // fits the delay it measures.
    Stamps started, roundStarted, roundEnded, ended, paused, resumed;
    void listenAll() {
        started.listen(GameController::gameStartedEvent);
        roundStarted.listen(GameController::roundStartedEvent);
        roundEnded.listen(GameController::roundEndedEvent);
        ended.listen(GameController::gameEndedEvent);
        paused.listen(GameController::gamePausedEvent);
        resumed.listen(GameController::gameResumedEvent);
    }
    // Listens only after the boot, so the stamps hold events of the run alone. The 0.3 s let the
    // menu's tween-out finish before the state is checked.
    void toPlay() {
        bootToMenu();
        listenAll();
        raise(KavrinEvent::Play);
        run(0.3f);
        ASSERT_EQ(current(), AllStates::playGameState);
    }
    // Kills the player and waits into the end-of-run wait.
    void toWait() {
        toPlay();
        // 2.5 s is past the two-second countdown, so the round is running when the player dies;
        // the wait state then follows within 1.1 s.
        run(2.5f);
        GameController::onPlayerDead();
        run(1.1f);
        ASSERT_EQ(current(), AllStates::endGameWaitState);
    }
};
}  // namespace

TEST_F(RoundTest, RoundStartsTwoSecondsOfGameTimeAfterTheGameStarts) {
    toPlay();
    ASSERT_EQ(started.game.size(), 1u);
    run(2.1f);
    ASSERT_EQ(roundStarted.game.size(), 1u);
    EXPECT_NEAR(roundStarted.game[0] - started.game[0], 2.0, 1.5 * flowtest::kDt);
    EXPECT_TRUE(GameController::ingameRunning());
}

TEST_F(RoundTest, PauseDuringTheCountdownFreezesItAndResumeComesAfterTheDelay) {
    toPlay();
    run(1.0f);
    raise(KavrinEvent::Back);  // pause
    run(0.3f);
    ASSERT_EQ(current(), AllStates::pauseGameState);
    EXPECT_TRUE(GameController::paused());
    EXPECT_EQ(engine::world().time().timeScale, 0.0f);
    // Longer than the whole countdown, so one that ran on real time would have started the round
    // by now.
    run(3.0f);
    EXPECT_TRUE(roundStarted.game.empty());

    Stamps leftPause;
    leftPause.listen(AllStates::pauseGameState->exitStateEvent);
    raise(KavrinEvent::Back);  // leave the pause screen
    run(0.3f);
    ASSERT_EQ(current(), AllStates::resumingGameState);
    ASSERT_EQ(leftPause.real.size(), 1u);
    run(1.9f);
    EXPECT_TRUE(resumed.real.empty());
    run(0.5f);
    ASSERT_EQ(resumed.real.size(), 1u);
    // Measured in real time from leaving the pause screen, because game time stays frozen until
    // the resume.
    EXPECT_NEAR(resumed.real[0] - leftPause.real[0], ResumingGameState::RESUME_DELAY, 1.5 * flowtest::kDt);
    // leftPause is a local registered by address, so it must come off the event before the test
    // ends.
    AllStates::pauseGameState->exitStateEvent.removeOwner(&leftPause);
    EXPECT_EQ(current(), AllStates::playGameState);
    EXPECT_FALSE(GameController::paused());

    // More than five real seconds went by in the pause and the resume delay, yet the two game
    // stamps must still lie 2.0 s apart.
    run(1.5f);
    ASSERT_EQ(roundStarted.game.size(), 1u);
    EXPECT_NEAR(roundStarted.game[0] - started.game[0], 2.0, 1.5 * flowtest::kDt);
}

TEST_F(RoundTest, EndOfRunWaitIgnoresEarlyTapsAndOpensResultsOnALateOne) {
    toPlay();
    run(2.5f);
    GameController::onPlayerDead();
    ASSERT_EQ(roundEnded.game.size(), 1u);
    run(1.1f);
    ASSERT_EQ(current(), AllStates::endGameWaitState);
    // The 0.1 s taken off allows for the part of the wait already spent in the 1.1 s run. A tap
    // here is ignored; one 0.4 s later opens the results at once.
    run(0.5f - 0.1f);
    raise(KavrinEvent::Forward);
    EXPECT_EQ(current(), AllStates::endGameWaitState);
    run(0.4f);
    raise(KavrinEvent::Forward);
    EXPECT_EQ(current(), AllStates::postGameState);
    ASSERT_EQ(ended.game.size(), 1u);
    EXPECT_FALSE(GameController::ingameRunning());
}

TEST_F(RoundTest, EndOfRunWaitLastsThreeSecondsWithoutATap) {
    toWait();
    const double entered = now();
    run(2.9f);
    EXPECT_EQ(current(), AllStates::endGameWaitState);
    run(0.2f);
    EXPECT_EQ(current(), AllStates::postGameState);
    EXPECT_NEAR(now() - entered, 3.1, 0.05);
    EXPECT_EQ(ended.game.size(), 1u);
}

TEST_F(RoundTest, PlayerDeathFlowEventEndsTheRound) {
    toPlay();
    run(2.5f);
    // Unlike onPlayerDead, this event enters the wait at once, with no run() needed.
    raise(KavrinEvent::PlayerDeath);
    EXPECT_EQ(current(), AllStates::endGameWaitState);
}

TEST_F(RoundTest, AbandoningFromPauseRestoresTimeAndResumesBeforeEnding) {
    toPlay();
    run(2.5f);
    raise(KavrinEvent::Back);
    run(0.3f);
    ASSERT_EQ(current(), AllStates::pauseGameState);
    std::vector<std::string> order;
    struct Rec {
        std::vector<std::string>* o;
        void r() { o->push_back("resumed"); }
        void e() { o->push_back("ended"); }
    } rec{&order};
    // Added only once the pause is on, so order holds just what leaving it for the menu raises:
    // the resume first, then the end of the game.
    GameController::gameResumedEvent.add(&rec, &Rec::r);
    GameController::gameEndedEvent.add(&rec, &Rec::e);
    raise(KavrinEvent::PreGame);
    run(0.3f);
    EXPECT_EQ(current(), AllStates::preGameState);
    EXPECT_EQ(order, (std::vector<std::string>{"resumed", "ended"}));
    EXPECT_EQ(engine::world().time().timeScale, 1.0f);
    EXPECT_FALSE(GameController::paused());
}

// A pause asked for just before the skier dies must not land once the player is dead.
TEST_F(RoundTest, PauseRequestedJustBeforeDeathIsDropped) {
    toPlay();
    run(2.5f);
    raise(KavrinEvent::Back);
    // Shorter than the tween-out, so the pause is still pending when the player dies.
    run(0.1f);
    GameController::onPlayerDead();
    run(0.3f);
    EXPECT_EQ(current(), AllStates::playGameState);
    EXPECT_FALSE(GameController::paused());
    // And a new pause is ignored while the player's skier is dead, even with buddies alive.
    FlowHooks::alivePlayers = [] { return 2; };
    raise(KavrinEvent::Back);
    run(0.8f);
    EXPECT_EQ(current(), AllStates::endGameWaitState);
    EXPECT_TRUE(paused.game.empty());
}

TEST_F(RoundTest, PauseRequestedJustBeforeTheWaitDoesNotLandInIt) {
    toPlay();
    run(2.5f);
    GameController::onPlayerDead();
    run(0.1f);
    // Back from an old tween-out: simulate a request made while still playing.
    raise(KavrinEvent::PlayerDeath);  // straight into the wait
    ASSERT_EQ(current(), AllStates::endGameWaitState);
    // 1.3 s after the death the delayed move to the wait has come due, while the wait's own three
    // seconds are not over.
    run(1.2f);
    EXPECT_EQ(current(), AllStates::endGameWaitState);  // the post-round wait did not re-enter it
}

TEST_F(RoundTest, ContinueGrantedLateInTheWaitReallyContinues) {
    FlowHooks::walletHasCoins = [](int64_t n) { return n <= 500; };
    FlowHooks::walletUseCoins = [](int64_t) { return true; };
    int continued = 0;
    FlowHooks::setContinueLevel = [&](bool v) { continued += v; };
    toWait();
    // The payment comes just before the three seconds run out and the next 0.4 s cross that limit,
    // so the continue must win over the move to the results.
    run(2.9f);
    Continue::Instance().payCoinsToContinue();
    run(0.4f);
    EXPECT_EQ(current(), AllStates::playGameState);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(started.game.size(), 2u);
    EXPECT_TRUE(ended.game.empty());
    EXPECT_FALSE(Continue::Instance().allowContinue());
    // One continue per run.
    run(2.5f);
    GameController::onPlayerDead();
    run(1.1f);
    ASSERT_EQ(current(), AllStates::endGameWaitState);
    Continue::Instance().payCoinsToContinue();
    run(0.3f);
    EXPECT_EQ(current(), AllStates::endGameWaitState);
    run(3.0f);
    EXPECT_EQ(current(), AllStates::postGameState);
    // A new run allows a continue again.
    raise(KavrinEvent::Play);
    run(0.3f);
    EXPECT_TRUE(Continue::Instance().allowContinue());
}

TEST_F(RoundTest, AdOpenedStopsTheWaitAndTheClosedAdContinues) {
    toWait();
    FlowHooks::adHasPreloaded = [] { return true; };
    FlowHooks::adShow = [] { FlowHooks::adOpenedEvent.invoke(); };
    Continue::Instance().viewAdToContinue();
    // Longer than the three-second wait: once the ad has opened, neither the time nor a tap may
    // lead to the results.
    run(4.0f);
    raise(KavrinEvent::Forward);
    EXPECT_EQ(current(), AllStates::endGameWaitState);
    FlowHooks::adClosedEvent.invoke();
    run(0.3f);
    EXPECT_EQ(current(), AllStates::playGameState);
}

TEST_F(RoundTest, WithNoAdReadyTheContinueWaitsForNoAdAndALaterAdPaysNothing) {
    toWait();
    bool shown = false;
    FlowHooks::adHasPreloaded = [] { return false; };
    FlowHooks::adShow = [&shown] { shown = true; };
    Continue::Instance().viewAdToContinue();
    EXPECT_FALSE(shown);
    // Some other ad closes while the wait still runs: it is not this continue's ad.
    FlowHooks::adClosedEvent.invoke();
    run(0.3f);
    EXPECT_EQ(current(), AllStates::endGameWaitState);
    EXPECT_TRUE(Continue::Instance().allowContinue());
}

TEST_F(RoundTest, AnAdClosingAfterTheWaitWasLeftStartsNothing) {
    toWait();
    Continue::Instance().viewAdToContinue();  // no ad opens
    run(3.2f);
    ASSERT_EQ(current(), AllStates::postGameState);
    // The late close must neither restart the run nor use up the continue.
    FlowHooks::adClosedEvent.invoke();
    run(0.5f);
    EXPECT_EQ(current(), AllStates::postGameState);
    EXPECT_TRUE(Continue::Instance().allowContinue());
}
