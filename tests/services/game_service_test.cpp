// The leaderboard bridge: the fake service, the plugin implementation over its stand-in
// (the sign-in block across restarts, the player's own score when the window misses it),
// the score board's leaderboard page, the sign-in button and the settings file.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/log.h"
#include "platform/ui/factory.h"
#include "platform/ui/label.h"
#include "scoring/local_high_scores.h"
#include "scoring/score_board_ui.h"
#include "scoring/scoring_hooks.h"
#include "services/game_service_fake.h"
#include "services/game_service_google.h"
#include "services/score_view_online.h"
#include "services/sign_in_button.h"
#include "services_fixture.h"

using namespace slopes;
using servicestest::ServicesTest;

namespace {

// Exercises the leaderboard bridge through the calls the game makes. The settings choose which
// implementation the bridge forwards to, and most answers come later, once a test has moved time
// on with run. Score lists arrive through scoresReceivedEvent, where ScoresSeen records them. A
// restart is played by resetting the bridge and initializing it again while the save folder stays,
// so whatever was saved about signing in carries over. Settings for an implementation have to be
// in place before it is started.
struct ScoresSeen {
    int calls = 0;
    bool gotList = false;
    std::vector<ScoreDataItem> rows;
    void on(ScoreList list) {
        ++calls;
        // A null list means the load failed. The rows are empty then too, so this flag is what
        // tells failure from an empty leaderboard.
        gotList = list != nullptr;
        rows = list ? *list : std::vector<ScoreDataItem>{};
    }
};

class GameServiceTest : public ServicesTest {
protected:
    // Plays one start of the game with the plugin implementation. The saved sign-in flag is not
    // cleared, so a second call behaves like the next launch. The pointer belongs to the bridge
    // and is replaced by the next call, so tests take the new one each time. It is null if the
    // bridge chose another implementation.
    GameServiceGoogle* startGoogle() {
        ServiceSettings::current().gameService = "play";
        GameServiceBridge::resetForTests();
        GameServiceBridge::initialize();
        return dynamic_cast<GameServiceGoogle*>(GameServiceBridge::surrogate);
    }
};

}  // namespace

TEST_F(GameServiceTest, WithNoImplementationReadsAreEmptyAndCallsWarn) {
    std::vector<std::string> lines;
    int sink = engine::log::addSink([&lines](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    EXPECT_FALSE(GameServiceBridge::isReady());
    EXPECT_EQ(GameServiceBridge::bestScore(), 0);
    EXPECT_EQ(GameServiceBridge::playerName(), "");
    // Without a service an achievement counts as unlocked, so callers see nothing left to report.
    EXPECT_TRUE(GameServiceBridge::isAchievementUnlocked("any"));
    GameServiceBridge::showLeaderboards();
    GameServiceBridge::submitScore(5);
    GameServiceBridge::requestScores();
    // Makes no log line, unlike the three calls before it, so the expected list has three entries
    // and not four.
    GameServiceBridge::submitAchievementState("any", 3);
    // The sink writes into a local vector and has to go before the test ends.
    engine::log::removeSink(sink);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Cannot show leaderboards: game service implementation surrogate not set.",
                         "Cannot submit score: game service implementation surrogate not set.",
                         "Cannot request scores: game service implementation surrogate not set."}));
}

TEST_F(GameServiceTest, TheFakeAnswersHalfASecondLaterWithEightRowsAndTheRankAsShown) {
    GameServiceBridge::initialize();
    ASSERT_TRUE(GameServiceBridge::isReady());
    EXPECT_EQ(GameServiceBridge::playerId(), "abc123");
    EXPECT_EQ(GameServiceBridge::playerName(), "LocalPlayer");
    ScoresSeen seen;
    GameServiceBridge::scoresReceivedEvent.add(&seen, &ScoresSeen::on);
    GameServiceBridge::submitScore(15000);
    GameServiceBridge::requestScores();
    run(0.3f);
    GameServiceBridge::requestScores();  // replaces the first
    // The first request would have answered at 0.5 seconds. It is now 0.7 and nothing has come,
    // because the second request at 0.3 replaced it and is due at 0.8.
    run(0.4f);
    EXPECT_EQ(seen.calls, 0);
    // At 0.9 seconds the second answer is in, and it is the only one.
    run(0.2f);
    ASSERT_EQ(seen.calls, 1);
    ASSERT_EQ(seen.rows.size(), 8u);
    EXPECT_EQ(seen.rows[0].score, 99999);
    EXPECT_EQ(seen.rows[7].name, "LocalPlayer");
    EXPECT_EQ(seen.rows[7].score, 15000);
    // This row's score is random, from 5 up to 4999, so only its range can be checked.
    EXPECT_GE(seen.rows[6].score, 5);
    EXPECT_LT(seen.rows[6].score, 5000);
    // 99999 and 20000 are above it: third on the sorted list, though last as sent.
    EXPECT_EQ(GameServiceBridge::playerRankFormatted(), "3");
    // The best score is the top of the received list, not the player's own 15000.
    EXPECT_EQ(GameServiceBridge::bestScore(), 99999);
    GameServiceBridge::scoresReceivedEvent.removeOwner(&seen);
}

TEST_F(GameServiceTest, TheFakesLeaderboardNoteAndAchievements) {
    GameServiceBridge::initialize();
    GameServiceBridge::showLeaderboards();
    EXPECT_EQ(shownNoteTitle(), "Fake leaderboards");
    EXPECT_TRUE(GameServiceBridge::isAchievementUnlocked("whatever"));
}

TEST_F(GameServiceTest, AFailedSignInNotesOnceAndBlocksSilentSignInAtTheNextStart) {
    // Settings are read when the implementation starts, so this comes before startGoogle.
    ServiceSettings::current().play.signInSucceeds = false;
    GameServiceGoogle* g = startGoogle();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->plugin.silentAttempts(), 1);  // first start, no saved flag
    run(0.5f);
    EXPECT_FALSE(GameServiceBridge::isReady());
    EXPECT_EQ(shownNoteTitle(), "Login Failed");
    // Clears the first note, so an empty title below means that no new one was made.
    clearNotesForTests();
    // The button: interactive now that the flag is loaded; a second failure says nothing.
    GameServiceBridge::initialize();
    // The same initialize call as at the start, but now it counts as the player's own request and
    // may show the sign-in dialog.
    EXPECT_EQ(g->plugin.interactiveAttempts(), 1);
    run(0.5f);
    EXPECT_EQ(shownNoteTitle(), "");

    // Next start: the saved flag blocks the silent attempt.
    g = startGoogle();
    // Neither kind of attempt is made at this start. The player is asked again only after pressing
    // the button.
    EXPECT_EQ(g->plugin.silentAttempts(), 0);
    EXPECT_EQ(g->plugin.interactiveAttempts(), 0);
    // Signing in by the button clears the flag; the start after that signs in silently.
    ServiceSettings::current().play.signInSucceeds = true;
    // The running plugin has a script of its own, so the setting above serves the next start and
    // this line the present one.
    g->plugin.script.signInSucceeds = true;
    GameServiceBridge::initialize();
    EXPECT_EQ(g->plugin.interactiveAttempts(), 1);
    run(0.5f);
    EXPECT_TRUE(GameServiceBridge::isReady());
    // A new start after a successful sign-in. The cleared flag was saved, so the silent attempt is
    // allowed again.
    g = startGoogle();
    EXPECT_EQ(g->plugin.silentAttempts(), 1);
    run(0.5f);
    EXPECT_TRUE(GameServiceBridge::isReady());

    // Signing out blocks it again.
    GameServiceBridge::signOut();
    // Signing out takes effect at once, with no time run in between.
    EXPECT_FALSE(GameServiceBridge::isReady());
    // The player's own sign-out is saved like a failure, so the next start does not undo it by
    // signing in silently.
    g = startGoogle();
    EXPECT_EQ(g->plugin.silentAttempts(), 0);
}

TEST_F(GameServiceTest, ScoresWithoutThePlayerGetThePlayersOwnRowAppended) {
    struct Case {
        const char* name;
        bool inWindow;
        size_t expectRows;
    };
    // The service holds 900 and 100, and the player has 500. In the first case the window brings
    // all three rows. In the second it brings two, and the player's row is fetched and added, so
    // three arrive either way.
    for (const Case c : {Case{"player in the window", true, 3}, Case{"window misses the player", false, 3}}) {
        SCOPED_TRACE(c.name);
        ServiceSettings::current().play.playerId = "me";
        ServiceSettings::current().play.playerName = "Ann";
        ServiceSettings::current().play.scores = {{"a", "Bo", 900, ""}, {"b", "Cy", 100, ""}};
        ServiceSettings::current().play.playerInScoreWindow = c.inWindow;
        GameServiceGoogle* g = startGoogle();
        run(0.5f);
        ASSERT_TRUE(GameServiceBridge::isReady());
        GameServiceBridge::submitScore(500);
        ScoresSeen seen;
        GameServiceBridge::scoresReceivedEvent.add(&seen, &ScoresSeen::on);
        // Starting up may already have loaded achievements or scores, so only reloads after this
        // point count.
        const int reloads = g->plugin.reloads();
        GameServiceBridge::requestScores();
        run(1.0f);
        ASSERT_EQ(seen.calls, 1);
        ASSERT_EQ(seen.rows.size(), c.expectRows);
        // Found by name and score, not by index, since an added row need not be in its sorted
        // place.
        bool mine = false;
        for (const ScoreDataItem& r : seen.rows) mine |= r.name == "Ann" && r.score == 500;
        EXPECT_TRUE(mine);
        // Only 900 is above 500, which makes the player second in both cases.
        EXPECT_EQ(GameServiceBridge::playerRankFormatted(), "2");
        EXPECT_EQ(GameServiceBridge::bestScore(), 900);
        // The list held back while the player's own row was fetched must be gone once the answer
        // is out, or it could mix with the next request.
        EXPECT_FALSE(g->tempScores.has_value());
        EXPECT_EQ(g->plugin.reloads() - reloads, 1);
        GameServiceBridge::scoresReceivedEvent.removeOwner(&seen);
    }
}

TEST_F(GameServiceTest, ScoresThatFailToLoadArriveAsNoList) {
    ServiceSettings::current().play.scoresFail = true;
    startGoogle();
    run(0.5f);
    ScoresSeen seen;
    GameServiceBridge::scoresReceivedEvent.add(&seen, &ScoresSeen::on);
    GameServiceBridge::requestScores();
    run(0.5f);
    EXPECT_EQ(seen.calls, 1);
    // A failure still sends one answer, so a waiting page can stop waiting. Every listener has to
    // accept a null list.
    EXPECT_FALSE(seen.gotList);
    GameServiceBridge::scoresReceivedEvent.removeOwner(&seen);
}

TEST_F(GameServiceTest, AchievementsUnlockWhenTheirStepsAreReachedAndUnknownIdsCountAsUnlocked) {
    // No steps done out of three.
    ServiceSettings::current().play.achievements = {{"coins", 0, 3}};
    GameServiceGoogle* g = startGoogle();
    run(0.5f);
    EXPECT_FALSE(GameServiceBridge::isAchievementUnlocked("coins"));
    // An id that the service does not know is reported as unlocked, so the game does not keep
    // working towards it.
    EXPECT_TRUE(GameServiceBridge::isAchievementUnlocked("not-on-the-service"));
    GameServiceBridge::submitAchievementState("coins", 2);
    EXPECT_FALSE(GameServiceBridge::isAchievementUnlocked("coins"));
    // The value is the progress reached: 2 of 3 left it locked, 3 unlocks it. The stored count
    // ends at 3, not at 2 + 3.
    GameServiceBridge::submitAchievementState("coins", 3);
    EXPECT_TRUE(GameServiceBridge::isAchievementUnlocked("coins"));
    EXPECT_EQ(g->plugin.achievementState()[0].completedSteps, 3);
}

TEST_F(GameServiceTest, TheLeaderboardPagePrintsTheSortedRowsAndTheTopStrip) {
    GameServiceBridge::initialize();
    // Gives the board the name by which it finds the player's row to colour.
    ScoringHooks::playerName = [] { return GameServiceBridge::playerName(); };
    GameServiceBridge::submitScore(12);
    // The same 12 goes to the service and to the local list, so the strip's own figure is 12
    // whichever of them it is read from.
    LocalHighScores::commitNewScore(12);
    engine::GameObject* b = engine::world().createObject("Board");
    auto* board = b->addComponent<ScoreBoardUI>();
    auto label = [&](const char* n) { return engine::world().createObject(n, &b->transform())->addComponent<ui::Label>(); };
    board->title = label("Title");
    board->leftContent = label("Left");
    board->rightContent = label("Right");
    board->statsRoot = engine::world().createObject("Stats", &b->transform());
    board->localRoot = engine::world().createObject("Local", &b->transform());
    board->onlineRoot = engine::world().createObject("Online", &b->transform());
    // Inactive before the view is added, so the view is not enabled, and asks for no scores, until
    // its board and strip are set.
    board->onlineRoot->setActive(false);
    auto* view = board->onlineRoot->addComponent<ScoreViewOnline>();
    view->board = board;
    view->topStrip = label("Strip");
    board->UI_showOnline();
    EXPECT_EQ(board->title->text(), "LEADERBOARDS");
    // Opening the page has sent the request. The left column is empty meanwhile, so no rows of
    // another view stand under the new title.
    EXPECT_TRUE(view->requestPending());
    EXPECT_EQ(board->leftContent->text(), "");
    // Past the half second that the fake service takes to answer.
    run(0.6f);
    EXPECT_FALSE(view->requestPending());
    const std::vector<ScoreDataItem>& rows = view->shownRows();
    ASSERT_EQ(rows.size(), 8u);
    // The fake sends the player's row last whatever its score, so this order is the page's own
    // work.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].score, rows[i].score);
    // 12 is above the canned 4 only (the random one may be anywhere from 5 up).
    EXPECT_EQ(rows.back().score, 4);
    EXPECT_EQ(rows[6].name, "LocalPlayer");
    EXPECT_NE(board->leftContent->text().find(std::string(ScoreBoardUI::COLOR_TAG_PLAYER) + "LocalPlayer"),
              std::string::npos);
    // Index 6 on the sorted list is rank 7. The best score is the top row's, not the player's.
    EXPECT_EQ(view->topStrip->text(), "RANK 7    BEST 99999    YOURS 12");
    // Hidden: no answer is waited for any more.
    board->UI_showOnline();
    board->setView(ScoreView::Stats);
    // Leaving the page drops the request, so a late answer cannot print leaderboard rows over the
    // statistics.
    EXPECT_FALSE(view->requestPending());
}

TEST_F(GameServiceTest, SettingsFileDefaultsAndRefusals) {
    ServiceSettings s;
    EXPECT_EQ(s.ads, std::vector<std::string>{"fake"});
    EXPECT_EQ(s.gameService, "fake");
    struct Case {
        const char* text;
        bool ok;
    };
    // A file is taken whole or refused whole, and an empty object is valid because each value has
    // a default. The score 18446744073709551615 is the largest unsigned 64-bit number. It does not
    // fit the signed score and would turn into -1 if it were simply converted, so it is refused
    // like the plain -5, while 0 is allowed.
    const Case cases[] = {
        {R"({"ads": ["applovin", "admob"], "gameService": "play", "play": {"leaderboardId": "LB-1"}})", true},
        {R"({})", true},
        {R"({"ads": ["adsrus"]})", false},
        {R"({"ads": "fake"})", false},
        {R"({"applovin": {"closeAfterSeconds": -1}})", false},
        {R"({"play": {"scores": [{"name": 3}]}})", false},
        // Well-typed files the stand-ins cannot play: a row id that is no text, a negative
        // score, a video result the network never reports.
        {R"({"play": {"scores": [{"id": 7, "name": "Bo", "score": 10}]}})", false},
        {R"({"play": {"scores": [{"name": "Bo", "score": -5}]}})", false},
        {R"({"play": {"scores": [{"name": "Bo", "score": 18446744073709551615}]}})", false},
        {R"({"play": {"scores": [{"id": "b", "name": "Bo", "score": 0}]}})", true},
        {R"({"video": {"result": "won"}})", false},
        {R"({"video": {"result": "skipped"}})", true},
        {R"(not json)", false},
        {R"([1, 2])", false},
    };
    // Collects the log over all the parsing below and the start of the ads, so that one check at
    // the end covers every message.
    std::vector<std::string> lines;
    int sink = engine::log::addSink([&lines](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ServiceSettings out;
        EXPECT_EQ(ServiceSettings::parse(c.text, "test.json", out), c.ok);
        if (!c.ok) {
            EXPECT_EQ(out.ads, std::vector<std::string>{"fake"});  // refused: untouched
        }
    }
    // A key is handed to the SDK but never written to the log, even when the file is refused.
    ServiceSettings out;
    ServiceSettings::parse(R"({"applovin": {"sdkKey": "SECRET-KEY-123", "ready": "yes"}})", "test.json", out);
    EXPECT_TRUE(ServiceSettings::parse(R"({"ads": ["applovin"], "applovin": {"sdkKey": "SECRET-KEY-123"}})", "t.json",
                                       ServiceSettings::current()));
    EXPECT_EQ(ServiceSettings::current().appLovinSdkKey, "SECRET-KEY-123");
    // Starts the provider that receives the key, so that messages from this hand-over are searched
    // too.
    KavrinAdSystem::initialize();
    engine::log::removeSink(sink);
    // Looks for a part of the key, so a shortened form of it in a message would be caught as well.
    for (const std::string& l : lines) EXPECT_EQ(l.find("SECRET"), std::string::npos) << l;

    // A missing file keeps the defaults quietly.
    EXPECT_TRUE(ServiceSettings::load((folder.path() / "none.json").string()));
    // The current settings named another provider until now, so a missing file puts the defaults
    // back and does not just leave the old values.
    EXPECT_EQ(ServiceSettings::current().ads, std::vector<std::string>{"fake"});
    std::ofstream(folder.path() / "s.json") << R"({"gameService": "play", "play": {"leaderboardId": "LB"}})";
    EXPECT_TRUE(ServiceSettings::load((folder.path() / "s.json").string()));
    EXPECT_EQ(ServiceSettings::current().gameService, "play");
    EXPECT_EQ(ServiceSettings::current().leaderboardId, "LB");
    // The folder of the preferences file is kept and only the file name is replaced.
    EXPECT_EQ(ServiceSettings::defaultPathFor("/x/y/prefs.json"), "/x/y/slopes.services.json");
}

// Offline too, the button does what its note says: out, then in again on the next press.
TEST_F(GameServiceTest, TheStandInSignsOutAndInAgainFromTheButton) {
    GameServiceBridge::initialize();
    ASSERT_TRUE(GameServiceBridge::isReady());
    engine::GameObject* o = engine::world().createObject("SignIn");
    auto* signIn = o->addComponent<SignInButton>();
    signIn->button = ui::makeButton(*o, "SignInButton", "", {0, 0}, {700, 150});
    signIn->setUp();
    // The object was active before its button existed, so the label is brought up to date by hand.
    signIn->refresh();
    EXPECT_EQ(signIn->button->label()->text(), "Sign out");

    signIn->UI_authenticate();
    // The fake service signs out and in within the call, so no time has to run before the label is
    // checked.
    EXPECT_FALSE(GameServiceBridge::isReady());
    EXPECT_EQ(signIn->button->label()->text(), "Sign in");
    EXPECT_EQ(shownNoteTitle(), "Play Games");

    signIn->UI_authenticate();
    EXPECT_TRUE(GameServiceBridge::isReady());
    EXPECT_EQ(signIn->button->label()->text(), "Sign out");
}

TEST_F(GameServiceTest, TheSignInButtonSignsInAndOutAndShowsWhichItWillDo) {
    ServiceSettings::current().play.signInSucceeds = false;
    startGoogle();
    run(0.5f);  // the silent sign-in failed
    clearNotesForTests();
    ServiceSettings::current().play.signInSucceeds = true;
    // The plugin is already running with its own script, so changing the setting alone would not
    // make the next attempt succeed.
    dynamic_cast<GameServiceGoogle*>(GameServiceBridge::surrogate)->plugin.script.signInSucceeds = true;

    engine::GameObject* o = engine::world().createObject("SignIn");
    // Kept inactive until the button and the dimmer are set, because enabling it brings both up to
    // date.
    o->setActive(false);
    auto* signIn = o->addComponent<SignInButton>();
    signIn->button = ui::makeButton(*o, "SignInButton", "", {0, 0}, {700, 150});
    signIn->dimmer = ui::makeSprite(signIn->button->gameObject(), "Dimmer", "UI-White", {0, 0}, {700, 150});
    signIn->setUp();
    o->setActive(true);
    EXPECT_EQ(signIn->button->label()->text(), "Sign in");
    // The dimmer is visible while the player is signed out and goes away after the sign-in.
    EXPECT_TRUE(signIn->dimmer->gameObject().activeSelf());

    signIn->UI_authenticate();  // interactive now
    // The plugin answers later, and the button changes with that answer, without another press or
    // a call to refresh.
    run(0.5f);
    EXPECT_TRUE(GameServiceBridge::isReady());
    EXPECT_EQ(signIn->button->label()->text(), "Sign out");  // followed the sign-in
    EXPECT_FALSE(signIn->dimmer->gameObject().activeSelf());

    // The same call signs out when the player is signed in. This happens at once, and a note tells
    // the player.
    signIn->UI_authenticate();
    EXPECT_FALSE(GameServiceBridge::isReady());
    EXPECT_EQ(signIn->button->label()->text(), "Sign in");
    EXPECT_EQ(shownNoteTitle(), "Play Games");
}
