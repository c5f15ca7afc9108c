// The outside services through the real game with the default settings (the test advert
// and the offline game service): a continue by ad, the coins doubled by ad, the menu's coin
// offer, the leaderboard page, and a quit during an ad that keeps the player's sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "game_run.h"

using integ::Device;
using integ::kMenuReady;
using integ::Launch;
using integ::Script;
using integ::Trace;

namespace {

constexpr double kAdSeconds = 12.0;
constexpr double kSlack = 0.1;

// The coins each finished run paid, from its last result record before its results screen.
int64_t lastCoinsBefore(const Trace& tr, size_t index) {
    int64_t coins = 0;
    for (size_t i = 0; i < index; ++i)
        if (tr[i]["event"] == "results") coins = tr[i]["TotalCoins"].get<int64_t>();
    return coins;
}

// A run from the results screen's play or the menu's: die at once, results 3 s later.
Script shortRun(Script s, double at) {
    return s.at(at, "press PlayButton").at(at + 4.0, "event PlayerDeath");
}

}  // namespace

TEST(Services, ContinueDoubleOfferAndLeaderboardThroughTheWholeGame) {
    Device device;
    Script s;
    s.playFromMenu(kMenuReady)
        .at(9.0, "event PlayerDeath")
        .at(10.0, "press ContinueAdButton")   // the test advert: 12 s, then the run goes on
        .at(26.0, "event PlayerDeath")        // no second continue: results at about 29.2
        .at(31.0, "press DoubleCoinsButton")  // another 12 s advert
        .at(44.0, "press LeaderboardButton")
        .at(46.0, "press HomeButton");        // menu showing 1 after a game
    s = shortRun(s, 48.0);                    // results at about 55.4
    s.at(58.0, "press HomeButton");           // showing 2
    s = shortRun(s, 60.0);
    s.at(70.0, "press HomeButton")            // showing 3: the offer
        .at(72.0, "press OfferEarnCoinsButton");
    Launch run = device.launch(s, 88);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;

    // Continue by ad.
    const size_t firstWait = tr.find("enter", "EndGameWaitState");
    const size_t opened = tr.find("adOpened", {}, firstWait);
    ASSERT_NE(opened, Trace::npos) << tr.excerpt(firstWait);
    EXPECT_EQ(tr[opened]["provider"], "KavrinTestAd");
    const size_t closed = tr.find("adClosed", {}, opened);
    ASSERT_NE(closed, Trace::npos) << tr.excerpt(opened);
    EXPECT_NEAR(tr.ut(closed) - tr.ut(opened), kAdSeconds, kSlack);
    // The wait did not run out under the ad; the run resumed after it.
    EXPECT_EQ(tr.find("enter", "PostGameState", firstWait), tr.findAfter(tr.ut(closed), "enter", "PostGameState"));
    const size_t resumed = tr.find("enter", "PlayGameState", closed);
    ASSERT_NE(resumed, Trace::npos) << tr.excerpt(closed);
    EXPECT_LT(tr.ut(resumed) - tr.ut(closed), 0.5);

    // Double the coins on the results screen: the wallet gets twice the run's coins.
    const size_t results = tr.find("enter", "PostGameState", resumed);
    ASSERT_NE(results, Trace::npos) << tr.excerpt(resumed);
    const int64_t runCoins = lastCoinsBefore(tr, results);
    const size_t doubled = tr.find("coinsDoubledWithAd", {}, results);
    ASSERT_NE(doubled, Trace::npos) << tr.excerpt(results);
    EXPECT_EQ(tr[doubled]["coins"].get<int64_t>(), 2 * runCoins);
    const size_t doubleOpened = tr.find("adOpened", {}, results);
    EXPECT_NEAR(tr.ut(doubled) - tr.ut(doubleOpened), kAdSeconds, kSlack);

    // The leaderboard page: eight rows best first, and the player's rank on that list.
    const size_t board = tr.find("leaderboardShown", {}, doubled);
    ASSERT_NE(board, Trace::npos) << tr.excerpt(doubled);
    EXPECT_EQ(tr[board]["rows"], 8);
    std::vector<int64_t> scores;
    std::stringstream list(tr[board]["scores"].get<std::string>());
    for (std::string v; std::getline(list, v, ',');) scores.push_back(std::stoll(v));
    ASSERT_EQ(scores.size(), 8u);
    EXPECT_TRUE(std::is_sorted(scores.rbegin(), scores.rend()));
    int64_t finalScore = -1;
    for (size_t i = 0; i < results; ++i)
        if (tr[i]["event"] == "results") finalScore = tr[i]["finalScoreTotal"].get<int64_t>();
    const int64_t above = std::count_if(scores.begin(), scores.end(), [&](int64_t v) { return v > finalScore; });
    EXPECT_EQ(tr[board]["rank"], std::to_string(above + 1));
    EXPECT_NE(tr[board]["rank"], "8");

    // The offer on the third menu showing after a game, and its reward.
    const size_t offer = tr.find("offerShown", {}, board);
    ASSERT_NE(offer, Trace::npos) << tr.excerpt(board);
    EXPECT_EQ(tr[offer]["activation"], 3);
    EXPECT_EQ(tr.count("offerShown"), 1u);
    const size_t reward = tr.find("offerReward", {}, offer);
    ASSERT_NE(reward, Trace::npos) << tr.excerpt(offer);
    const int64_t paid = tr[reward]["coins"].get<int64_t>();
    EXPECT_GE(paid, 100);
    EXPECT_LT(paid, 500);
    const size_t note = tr.find("note", {}, reward);
    ASSERT_NE(note, Trace::npos);
    EXPECT_EQ(tr[note]["title"], "REWARD");

    // The next launch finds every coin in the wallet: doubled run, two short runs, reward.
    std::vector<size_t> resultScreens = tr.findAll("enter", "PostGameState");
    ASSERT_EQ(resultScreens.size(), 3u);
    const int64_t expected = 2 * runCoins + lastCoinsBefore(tr, resultScreens[1]) + lastCoinsBefore(tr, resultScreens[2]) + paid;
    Launch next = device.launch(Script(), 1);
    const size_t save = next.trace.find("playerSave");
    ASSERT_NE(save, Trace::npos) << next.trace.excerpt();
    EXPECT_EQ(next.trace[save]["coins"].get<int64_t>(), expected);
}

TEST(Services, QuittingDuringAnAdKeepsThePlayersSoundSwitches) {
    Device device;
    Script s;
    s.playFromMenu(kMenuReady).at(9.0, "event PlayerDeath").at(10.0, "press ContinueAdButton").at(13.0, "quit");
    Launch quit = device.launch(s, 0);
    ASSERT_EQ(quit.exitCode, 0) << quit.errHead();
    const size_t silence = quit.trace.find("adSilence");
    ASSERT_NE(silence, Trace::npos) << quit.trace.excerpt();
    EXPECT_EQ(quit.trace[silence]["sfxMuted"], false);
    EXPECT_EQ(quit.trace[silence]["musicMuted"], false);
    for (size_t i : quit.trace.findAll("save"))
        EXPECT_FALSE(i > silence && quit.trace[i]["key"] == "sndsetup") << quit.trace.excerpt(silence);
    EXPECT_EQ(quit.trace.find("adClosed"), Trace::npos);  // it was quit, not closed

    // The next launch's ad finds the switches as the player left them: on.
    Launch again = device.launch(s, 0);
    const size_t next = again.trace.find("adSilence");
    ASSERT_NE(next, Trace::npos) << again.trace.excerpt();
    EXPECT_EQ(again.trace[next]["sfxMuted"], false);
    EXPECT_EQ(again.trace[next]["musicMuted"], false);
}
