// Scores, coins and boosts from the outside: a bot session's wallet and best score on
// disk and after a restart, coins kept when the game is closed on the results, the tally,
// and boosts bought in the shop and used in a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game_run.h"
#include "persistence/data_serializer.h"
#include "persistence/value_containers.h"
#include "platform/engine/files.h"

using integ::Device;
using integ::kMenuReady;
using integ::Launch;
using integ::Script;
using integ::Trace;

namespace {

template <class T>
auto record(const Device& device, const char* key) {
    engine::SaveFolder::get().setRoot(device.saveDir().string());
    std::unique_ptr<T> r = slopes::DataSerializer::load<T>(key);
    return r ? r->data : decltype(r->data){-1};
}

// The first event of that kind at or after `from` whose `field` is `value`.
size_t findWith(const Trace& tr, std::string_view kind, const char* field, const integ::Json& value, size_t from = 0) {
    for (size_t i = tr.find(kind, {}, from); i != Trace::npos; i = tr.find(kind, {}, i + 1))
        if (tr[i].contains(field) && tr[i][field] == value) return i;
    return Trace::npos;
}

}  // namespace

TEST(Scoring, ABotSessionKeepsEveryRunsCoinsAndTheBestScore) {
    Device device;
    Launch session = device.launch(Script(), 0, 7, std::vector<std::string>{"--bot", "--runs", "10", "--dt", "0.0333333"});
    ASSERT_EQ(session.exitCode, 0) << session.errHead();
    int64_t coins = 0, best = 0;
    size_t runs = 0;
    for (size_t i : session.trace.findAll("runSummary")) {
        ++runs;
        coins += session.trace[i]["coins"].get<int64_t>();
        best = std::max(best, session.trace[i]["score"].get<int64_t>());
    }
    ASSERT_EQ(runs, 10u);
    ASSERT_GT(coins, 0) << "the bot collects coins";
    // Finished daily words and mission sets pay coins of their own.
    for (size_t i : session.trace.findAll("wordComplete")) coins += session.trace[i]["reward"].get<int64_t>();
    for (size_t i : session.trace.findAll("toast"))
        if (session.trace[i]["title"] == "ALL MISSIONS COMPLETE") coins += 2600;
    // The summary's score is the result set's.
    std::vector<size_t> results = session.trace.findAll("results");
    ASSERT_EQ(results.size(), 10u);
    EXPECT_EQ(session.trace[results.back()]["finalScoreTotal"], session.trace[session.trace.findAll("runSummary").back()]["score"]);
    // The last run's coins too, though the session ended on its results.
    EXPECT_EQ(record<slopes::IntContainer>(device, "coins"), coins);
    EXPECT_EQ(record<slopes::LongContainer>(device, "hiscore"), best);

    Launch again = device.launch(Script(), 5);
    ASSERT_EQ(again.exitCode, 0) << again.errHead();
    size_t loaded = again.trace.find("playerSave");
    ASSERT_NE(loaded, Trace::npos) << again.trace.excerpt();
    EXPECT_EQ(again.trace[loaded]["coins"].get<int64_t>(), coins);
    EXPECT_EQ(again.trace[loaded]["hiscore"].get<int64_t>(), best);
}

// A run that weaves across the slope, passing coins, until the flow's death event ends it
// at 20 s; the results are up at 22.5 s.
Script weavingRun() {
    Script s;
    s.playFromMenu(kMenuReady).at(6.5, "down 0.5 0.8");
    for (int i = 0; i < 133; ++i) {
        const double t = 6.6 + 0.1 * i;
        s.at(t, "move " + std::to_string(0.5 + 0.3 * std::sin((t - 6.6) * 1.5)) + " 0.8");
    }
    return s.at(19.95, "up").at(20, "event PlayerDeath").at(22.5, "event Forward");
}

TEST(Scoring, CoinsArePaidOnceWhateverWayTheResultsAreLeft) {
    struct Case {
        const char* name;
        Script tail;
        double seconds;
    };
    const Case cases[] = {
        {"the game closes on the results", Script().at(25, "quit"), 30},
        {"the game is suspended on the results", Script().at(25, "suspend").at(26, "resume"), 27},
        {"results, shop, results, play again",
         Script().at(25, "press ShopButton").at(26.5, "press BackButton").at(28, "press PlayButton"), 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device;
        Launch run = device.launch(weavingRun().append(c.tail), c.seconds);
        ASSERT_EQ(run.exitCode, 0) << run.errHead();
        size_t res = run.trace.find("results");
        ASSERT_NE(res, Trace::npos) << run.trace.excerpt();
        ASSERT_NE(run.trace.find("enter", "PostGameState"), Trace::npos) << run.trace.excerpt();
        const int64_t runCoins = run.trace[res]["TotalCoins"].get<int64_t>();
        EXPECT_EQ(run.trace.count("results"), 1u);
        ASSERT_GT(runCoins, 0) << "the weaving run passes coins";
        EXPECT_EQ(record<slopes::IntContainer>(device, "coins"), runCoins);
    }
}

TEST(Scoring, TheTallyPlaysOnceAndComingBackShowsTheFinalScore) {
    Device device;
    Script s;
    s.playFromMenu(kMenuReady).at(10, "event PlayerDeath").at(12.5, "event Forward");
    // The tally takes about four seconds; leave for the shop in the middle of it.
    s.at(15.2, "press ShopButton").at(16.5, "press BackButton");
    Launch run = device.launch(s, 19);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;
    const size_t first = tr.find("enter", "PostGameState");
    ASSERT_NE(first, Trace::npos) << tr.excerpt();
    const size_t back = tr.find("enter", "PostGameState", first + 1);
    ASSERT_NE(back, Trace::npos) << tr.excerpt();
    // Phases in order up to the shop, none after the return but the final figures.
    int last = 0;
    for (size_t i : tr.findAll("resultsTally")) {
        if (i > back) continue;
        EXPECT_EQ(tr[i]["phase"].get<int>(), last + 1);
        last = tr[i]["phase"].get<int>();
    }
    EXPECT_GE(last, 1);
    EXPECT_LT(last, 6) << "the shop was opened in the middle of the tally";
    const size_t shown = findWith(tr, "resultsTally", "final", true, back);
    ASSERT_NE(shown, Trace::npos) << tr.excerpt(back);
    EXPECT_EQ(tr[shown]["phase"], 6);
    EXPECT_EQ(tr.count("resultsTally", {}, back), 1u);
}

TEST(Scoring, BoostsBoughtInTheShopAreUsedInTheNextRun) {
    Device device;
    Script s;
    s.at(kMenuReady, "event DebugCoins")
        .at(kMenuReady + 0.1, "event DebugCoins")
        .at(kMenuReady + 0.3, "press ShopButton")
        .at(5.2, "press BuyHeadStartButton")
        .at(5.5, "press BuyShieldButton")
        .at(6.0, "press BackButton")
        .playFromMenu(6.6)
        // The panel is up for five seconds from the game's start, the round starts after two.
        .at(8.0, "press UseShieldButton")
        .at(8.4, "press UseHeadStartButton");
    // Time for the shield's hit and a second one after the head start.
    Launch run = device.launch(s, 60, 3);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;
    EXPECT_NE(findWith(tr, "boostBought", "id", "headstart"), Trace::npos) << tr.excerpt();
    EXPECT_NE(findWith(tr, "boostBought", "id", "shield"), Trace::npos) << tr.excerpt();
    const size_t shieldOn = findWith(tr, "shield", "active", true);
    ASSERT_NE(shieldOn, Trace::npos) << tr.excerpt();
    const size_t used = findWith(tr, "boostActivated", "id", "headstart");
    ASSERT_NE(used, Trace::npos) << tr.excerpt();
    const size_t ended = tr.find("headStart", {}, used);
    ASSERT_NE(ended, Trace::npos) << tr.excerpt(used);
    EXPECT_FLOAT_EQ(tr[ended]["topSpeed"].get<float>(), 250.0f);
    EXPECT_FLOAT_EQ(tr[ended]["distance"].get<float>(), 500.0f);
    EXPECT_LT(tr[ended]["z"].get<float>(), -500.0f);
    // The course lays its head-start piece, and goes on 25 units past the head start's end.
    const size_t piece = findWith(tr, "pieceLaid", "kind", "LevelPieceHeadStart", used);
    ASSERT_NE(piece, Trace::npos) << tr.excerpt(used);
    const size_t next = tr.find("pieceLaid", {}, piece + 1);
    ASSERT_NE(next, Trace::npos) << tr.excerpt(piece);
    EXPECT_FLOAT_EQ(tr[next]["z"].get<float>(), -525.0f);
    // The shield takes the first hit after the head start; a later one ends the run.
    const size_t broken = findWith(tr, "shield", "active", false, ended);
    ASSERT_NE(broken, Trace::npos) << tr.excerpt(ended);
    const size_t dead = tr.find("playerDead", {}, ended);
    ASSERT_NE(dead, Trace::npos) << tr.excerpt(ended);
    EXPECT_LT(broken, dead);
    EXPECT_EQ(record<slopes::IntContainer>(device, "boost0"), 0);
    EXPECT_EQ(record<slopes::IntContainer>(device, "boost1"), 0);
}

TEST(Scoring, AContinueCanBeBoughtWithCoins) {
    struct Case {
        const char* name;
        int gifts;  // of 1000 coins each
        bool continued;
        int64_t coinsAfter;
    };
    const Case cases[] = {{"enough coins", 1, true, 1000 - 500}, {"no coins", 0, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device;
        Script s;
        for (int i = 0; i < c.gifts; ++i) s.at(kMenuReady + 0.1 * i, "event DebugCoins");
        s.playFromMenu(kMenuReady + 0.3).at(9, "event PlayerDeath").at(11.2, "press ContinueCoinsButton");
        Launch run = device.launch(s, 13);
        // Without coins the offer shows no coin button to press: that script line fails.
        ASSERT_EQ(run.exitCode, c.continued ? 0 : 3) << run.errHead();
        const size_t wait = run.trace.find("enter", "EndGameWaitState");
        ASSERT_NE(wait, Trace::npos) << run.trace.excerpt();
        EXPECT_EQ(run.trace.find("levelContinue", {}, wait) != Trace::npos, c.continued) << run.trace.excerpt(wait);
        EXPECT_EQ(record<slopes::IntContainer>(device, "coins"), c.coinsAfter);
    }
}

// The continue offer fades in as the end-of-run wait begins: a tap before it can be read
// buys nothing; once it shows, the same press continues the run.
TEST(Scoring, TheContinueOfferTakesNoTapUntilItCanBeRead) {
    struct Case {
        const char* name;
        double pressAfterWait;
        bool continued;
    };
    for (Case c : {Case{"as the wait begins", 0.12, false}, Case{"once it shows", 1.2, true}}) {
        SCOPED_TRACE(c.name);
        Device device;
        Script s;
        s.at(kMenuReady, "event DebugCoins").playFromMenu(kMenuReady + 0.3).at(6.5, "event PlayerDeath");
        // The scripted death goes straight to the end-of-run wait.
        s.at(6.5 + c.pressAfterWait, "press ContinueCoinsButton");
        Launch run = device.launch(s, 14);
        // A press the offer does not take yet is a script line that failed (exit 3).
        ASSERT_EQ(run.exitCode, c.continued ? 0 : 3) << run.errHead();
        const size_t wait = run.trace.find("enter", "EndGameWaitState");
        ASSERT_NE(wait, Trace::npos) << run.trace.excerpt();
        EXPECT_NEAR(run.trace.ut(wait), 6.5, 0.05);
        EXPECT_EQ(run.trace.find("levelContinue", {}, wait) != Trace::npos, c.continued) << run.trace.excerpt(wait);
        EXPECT_EQ(record<slopes::IntContainer>(device, "coins"), c.continued ? 500 : 1000) << "coins paid only for a continue seen";
    }
}
