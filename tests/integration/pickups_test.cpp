// Coins, buddies and their abilities in whole bot-played runs of the real game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game_run.h"

namespace fs = std::filesystem;
using integ::Json;
using integ::Trace;

namespace {

struct BotSession {
    std::string summary;
    Trace trace;
    int exitCode = -1;
};

// `slopes --headless --bot --runs N --seed S --summary --trace …` on a scratch device.
BotSession playBot(int runs, int seed, const std::string& tag) {
    const fs::path root = fs::temp_directory_path() / ("slopes_pickups_" + std::to_string(::getpid()) + "_" + tag);
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path out = root / "summary.json", trace = root / "trace.jsonl";
    const char* binary = std::getenv("SLOPES_INTEG_BINARY");
    std::ostringstream cmd;
    cmd << "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" << root.string() << "' '"
        << (binary && *binary ? binary : SLOPES_BINARY) << "' --headless --bot --runs " << runs << " --seed " << seed
        << " --summary --save-dir '" << (root / "saves").string() << "' --prefs '" << (root / "prefs.json").string()
        << "' --trace '" << trace.string() << "' > '" << out.string() << "' 2> '" << (root / "err.txt").string() << "'";
    BotSession s;
    s.exitCode = std::system(cmd.str().c_str());
    s.summary = integ::readFile(out);
    s.trace = Trace(integ::readFile(trace));
    fs::remove_all(root);
    return s;
}

TEST(Pickups, BotRunsCollectCoinsAndBuddiesJoinTheSameWayEveryTime) {
    BotSession a = playBot(20, 3, "a");
    BotSession b = playBot(20, 3, "b");
    ASSERT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.summary, b.summary);
    const Json runs = Json::parse(a.summary)["runs"];
    ASSERT_EQ(runs.size(), 20u);
    int withCoins = 0;
    for (const Json& r : runs) withCoins += r["coins"].get<int>() > 0;
    EXPECT_GE(withCoins, 15) << a.summary;

    int most = 0;
    for (size_t i : a.trace.findAll("playersAliveChanged")) most = std::max(most, a.trace[i]["alive"].get<int>());
    EXPECT_GE(most, 3);
    // Every whole-coin change is in the trace, and each later run's count drops to zero.
    EXPECT_GT(a.trace.count("coins"), 100u);
    const std::vector<size_t> resets = a.trace.findAll("playerWillResetEvent");
    for (size_t k = 1; k < resets.size(); ++k) {
        // A run that ended without a coin has nothing to drop.
        if (k - 1 < runs.size() && runs[k - 1]["coins"].get<int>() == 0) continue;
        const size_t c = a.trace.find("coins", {}, resets[k]);
        ASSERT_NE(c, Trace::npos);
        EXPECT_EQ(a.trace[c]["total"], 0);
    }
}

TEST(Pickups, ABuddyJoinsLendsItsAbilityAndIsLostOnAnObstacle) {
    // Which run first loses a buddy depends on the course the seed lays.
    BotSession s = playBot(6, 4, "story");
    ASSERT_EQ(s.exitCode, 0);
    const Trace& t = s.trace;
    // The coin buddy joins: its ability comes on and each coin now counts 2 + 2 x 1.0.
    size_t joined = Trace::npos;
    for (size_t i : t.findAll("pickup"))
        if (t[i]["buddy"] == "CoinMultiplier") {
            joined = i;
            break;
        }
    ASSERT_NE(joined, Trace::npos) << t.excerpt();
    const size_t on = t.find("ability", {}, joined);
    ASSERT_NE(on, Trace::npos);
    EXPECT_EQ(t[on]["kind"], "CoinMultiplier");
    EXPECT_EQ(t[on]["on"], true);
    const size_t multiplier = t.find("coinMultiplier", {}, joined);
    ASSERT_NE(multiplier, Trace::npos);
    EXPECT_DOUBLE_EQ(t[multiplier]["value"].get<double>(), 4.0);
    const size_t alive = t.find("playersAliveChanged", {}, joined);
    ASSERT_NE(alive, Trace::npos);
    EXPECT_GE(t[alive]["alive"].get<int>(), 2);

    // Somewhere a buddy (not the player's skier) hits an obstacle: the count drops, the run goes on.
    size_t lost = Trace::npos;
    for (size_t i : t.findAll("followerDeath"))
        if (t[i]["player"] == false && t[i]["hit"] == "obstacle") {
            lost = i;
            break;
        }
    ASSERT_NE(lost, Trace::npos) << "no buddy was lost in six runs";
    const size_t drop = t.find("playersAliveChanged", {}, lost);
    ASSERT_NE(drop, Trace::npos);
    EXPECT_EQ(t.ut(drop), t.ut(lost));
    const size_t off = t.find("ability", {}, lost - 1);
    ASSERT_NE(off, Trace::npos);
    EXPECT_EQ(t[off]["on"], false);
    const size_t nextDeath = t.find("playerDead", {}, lost);
    EXPECT_TRUE(nextDeath == Trace::npos || t.ut(nextDeath) > t.ut(lost));
}

}  // namespace
