// Coins, buddies and their abilities in whole bot-played runs of the real game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// One player's device for `slopes --headless` launches: saves and preferences persist
// between launches until the device goes away.
class Phone {
public:
    explicit Phone(const std::string& tag)
        : root_(fs::temp_directory_path() / ("slopes_pickups_" + std::to_string(::getpid()) + "_" + tag)) {
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~Phone() { fs::remove_all(root_); }

    // The flags after --headless; a script's lines are written to a file first.
    BotSession launch(const std::string& flags, const std::string& script = {}) {
        const int n = ++launches_;
        const fs::path out = root_ / ("summary" + std::to_string(n)), trace = root_ / ("trace" + std::to_string(n));
        std::string scriptFlag;
        if (!script.empty()) {
            const fs::path file = root_ / ("script" + std::to_string(n));
            std::ofstream(file) << script;
            scriptFlag = " --script '" + file.string() + "'";
        }
        const char* binary = std::getenv("SLOPES_INTEG_BINARY");
        std::ostringstream cmd;
        cmd << "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME='" << root_.string() << "' '"
            << (binary && *binary ? binary : SLOPES_BINARY) << "' --headless " << flags << scriptFlag << " --save-dir '"
            << (root_ / "saves").string() << "' --prefs '" << (root_ / "prefs.json").string() << "' --trace '"
            << trace.string() << "' > '" << out.string() << "' 2> '" << (root_ / "err.txt").string() << "'";
        BotSession s;
        s.exitCode = std::system(cmd.str().c_str());
        s.summary = integ::readFile(out);
        s.trace = Trace(integ::readFile(trace));
        return s;
    }

private:
    fs::path root_;
    int launches_ = 0;
};

// `slopes --headless --bot --runs N --seed S --summary` on a fresh device.
BotSession playBot(int runs, int seed, const std::string& tag) {
    Phone phone(tag);
    return phone.launch("--bot --runs " + std::to_string(runs) + " --seed " + std::to_string(seed) + " --summary");
}

size_t findWith(const Trace& t, std::string_view kind, std::string_view key, const Json& value, size_t from = 0) {
    for (size_t i = t.find(kind, {}, from); i != Trace::npos; i = t.find(kind, {}, i + 1))
        if (t[i].contains(key) && t[i][std::string(key)] == value) return i;
    return Trace::npos;
}

// Twenty bot runs with seed 3, played once for the tests that read them.
const BotSession& twentyRuns() {
    static const BotSession session = playBot(20, 3, "twenty");
    return session;
}

TEST(Pickups, BotRunsCollectCoinsAndBuddiesJoinTheSameWayEveryTime) {
    const BotSession& a = twentyRuns();
    BotSession b = playBot(20, 3, "again");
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
    // Every whole-coin change is in the trace, and every run counts from zero: its first
    // change is a drop to 0 or its first coin.
    EXPECT_GT(a.trace.count("coins"), 100u);
    for (size_t reset : a.trace.findAll("playerWillResetEvent")) {
        const size_t c = a.trace.find("coins", {}, reset);
        if (c == Trace::npos) continue;
        EXPECT_LE(a.trace[c]["total"].get<int>(), 4) << "line " << c;
    }
}

TEST(Pickups, ABuddyJoinsLendsItsAbilityAndIsLostOnAnObstacle) {
    // Twenty runs: whichever run first loses a buddy on the course the seed lays.
    const BotSession& s = twentyRuns();
    ASSERT_EQ(s.exitCode, 0);
    const Trace& t = s.trace;
    // The coin buddy joins: its ability comes on and each coin now counts 2 + 2 x 1.0.
    size_t joined = Trace::npos;
    for (size_t i : t.findAll("pickup"))
        if (t[i].value("buddy", "") == "CoinMultiplier") {  // letters carry no buddy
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
    ASSERT_NE(lost, Trace::npos) << "no buddy was lost in twenty runs";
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

namespace {

TEST(Pickups, AScriptedRunShowsAPickupItsAbilityALossAndTheShield) {
    Phone phone("shield");
    // First launch: buy a shield in the shop with the debug coins.
    BotSession shop = phone.launch("--seed 1 --seconds 8",
                                   "4 event DebugCoins\n4.1 event DebugCoins\n4.3 press ShopButton\n"
                                   "5.5 press BuyShieldButton\n6 press BackButton\n7 quit\n");
    ASSERT_EQ(shop.exitCode, 0);
    ASSERT_NE(findWith(shop.trace, "boostBought", "id", "shield"), Trace::npos) << shop.trace.excerpt();
    // Second launch: the bot plays, and the shield is used from the panel at the start of
    // the first run.
    BotSession s = phone.launch("--bot --seed 1 --runs 12", "6.5 press UseShieldButton\n");
    ASSERT_EQ(s.exitCode, 0);
    const Trace& t = s.trace;

    const size_t on = findWith(t, "shield", "active", true);
    ASSERT_NE(on, Trace::npos) << t.excerpt();
    const size_t dead = t.find("playerDead");
    ASSERT_NE(dead, Trace::npos);
    // The shield takes one hit before the run ends: the player's skier does not fall then.
    const size_t broken = findWith(t, "shield", "active", false, on);
    ASSERT_NE(broken, Trace::npos);
    EXPECT_LT(broken, dead);
    for (size_t i : t.findAll("followerDeath"))
        if (t[i]["player"] == true) {
            EXPECT_GT(t.ut(i), t.ut(broken));
        }

    // In the runs that follow: the coin buddy joins and each coin counts 4; a buddy falls
    // on an obstacle and the chain is one shorter.
    const size_t joined = findWith(t, "pickup", "buddy", "CoinMultiplier");
    ASSERT_NE(joined, Trace::npos) << t.excerpt();
    const size_t multiplier = t.find("coinMultiplier", {}, joined);
    ASSERT_NE(multiplier, Trace::npos);
    EXPECT_DOUBLE_EQ(t[multiplier]["value"].get<double>(), 4.0);
    size_t lost = Trace::npos;
    for (size_t i : t.findAll("followerDeath"))
        if (t[i]["player"] == false && t[i]["hit"] == "obstacle") {
            lost = i;
            break;
        }
    ASSERT_NE(lost, Trace::npos) << t.excerpt();
    size_t before = Trace::npos;
    for (size_t i : t.findAll("playersAliveChanged"))
        if (i < lost) before = i;
    const size_t after = t.find("playersAliveChanged", {}, lost);
    ASSERT_TRUE(before != Trace::npos && after != Trace::npos);
    EXPECT_EQ(t[after]["alive"].get<int>(), t[before]["alive"].get<int>() - 1);

    // The magnet pulls coins, and only while a magnet buddy skis in the chain.
    const std::vector<size_t> pulled = t.findAll("magnetCoin");
    EXPECT_FALSE(pulled.empty()) << "no coin was pulled";
    bool magnetOn = false;
    size_t next = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i]["event"] == "ability" && t[i]["kind"] == "CoinMagnetRadius") magnetOn = t[i]["on"].get<bool>();
        if (next < pulled.size() && pulled[next] == i) {
            EXPECT_TRUE(magnetOn) << "a coin pulled at line " << i << " with no magnet on";
            ++next;
        }
    }
}

}  // namespace
