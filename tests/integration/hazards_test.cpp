// The hazards in whole games: the bot plays runs and the trace and the summary show near
// misses with the obstacles' kinds, the moving obstacles' pieces, the yeti's chase and
// strikes, and deaths by what moves as well as by what stands.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../app/run_binary.h"
#include "game_run.h"

namespace {

using integ::Json;

struct BotRuns {
    Json summary;
    integ::Trace trace;
    std::string err;
    int exitCode = -1;
};

BotRuns playBot(int runs, int seed) {
    apptest::TempDir dir;
    const std::string trace = dir.file("trace.jsonl");
    apptest::RunResult r = apptest::runSlopes({"--headless", "--bot", "--seed", std::to_string(seed), "--runs",
                                               std::to_string(runs), "--summary", "--trace", trace, "--save-dir",
                                               dir.file("saves"), "--prefs", dir.file("prefs.json")},
                                              dir);
    BotRuns out;
    out.exitCode = r.exitCode;
    out.err = r.err;
    const size_t brace = r.out.rfind("{\"runs\"");
    if (brace != std::string::npos) out.summary = Json::parse(r.out.substr(brace), nullptr, false);
    out.trace = integ::Trace(integ::readFile(trace));
    return out;
}

const std::set<std::string> kStatic = {"tree1", "tree2", "bush", "rock1", "rock2", "fence", "Rock3Big",
                                       "RockCircle", "FlagRed", "FlagBlue", "fenceDouble"};
const std::set<std::string> kMoving = {"Snowcat", "SkiierEnemy", "yeti"};

class HazardGames : public ::testing::Test {
protected:
    static void SetUpTestSuite() { games = new BotRuns(playBot(20, 5)); }
    static void TearDownTestSuite() {
        delete games;
        games = nullptr;
    }
    static inline BotRuns* games = nullptr;
};

TEST_F(HazardGames, NearMissesAreCountedAndTracedWithTheObstaclesKind) {
    ASSERT_EQ(games->exitCode, 0) << games->err;
    ASSERT_TRUE(games->summary.is_object()) << games->err;
    const Json& runs = games->summary["runs"];
    ASSERT_EQ(runs.size(), 20u);
    int total = 0;
    for (const Json& r : runs) total += r["nearMisses"].get<int>();
    EXPECT_GT(total, 0);
    const auto misses = games->trace.findAll("nearMissObstacleEvent");
    ASSERT_FALSE(misses.empty());
    EXPECT_EQ(static_cast<int>(misses.size()), total) << "one trace line per counted near miss";
    for (size_t i : misses) {
        const std::string id = games->trace[i]["id"].get<std::string>();
        EXPECT_TRUE(kStatic.count(id) || id == "Snowcat" || id == "SkiierEnemy") << id << " never counts";
        EXPECT_NE(id, "coin");
    }
}

TEST_F(HazardGames, MoversComeFromTheirPiecesAndTheYetiChasesAndStrikes) {
    for (const char* kind : {"SnowCatPiece", "SnowCatPiece2", "SkiTestPiece", "YetiPiece"}) {
        size_t n = 0;
        for (size_t i : games->trace.findAll("pieceLaid"))
            if (games->trace[i]["kind"] == kind) ++n;
        EXPECT_GT(n, 0u) << kind;
    }
    EXPECT_GT(games->trace.count("yetiSpawnedEvent"), 0u);
    EXPECT_GT(games->trace.count("yetiChase"), 0u) << "a yeti was let out behind the chain";
    EXPECT_GT(games->trace.count("yetiStrike"), 0u);
    // Every yeti the course made was gone again (or still out when its run ended).
    EXPECT_LE(games->trace.count("yetiCompleted"), games->trace.count("yetiChase"));
}

TEST_F(HazardGames, BuddiesAbilitiesFreezeMoversAndCutTrees) {
    bool converter = false, freezer = false;
    for (size_t i : games->trace.findAll("ability")) {
        if (games->trace[i]["on"] != true) continue;
        converter |= games->trace[i]["kind"] == "ObjectConverter";
        freezer |= games->trace[i]["kind"] == "Freeze";
    }
    int cut = 0;
    for (size_t i : games->trace.findAll("results")) cut += games->trace[i]["treesCut"].get<int>();
    // Which buddies the bot meets depends on the course; what they do when met does not.
    if (converter) {
        EXPECT_GT(cut, 0) << "saw blades on the slope cut trees";
        EXPECT_EQ(static_cast<int>(games->trace.count("treeCut")), cut) << "one trace line per tree cut";
    }
    if (freezer) {
        EXPECT_GT(games->trace.count("freezeBoltCastEvent"), 0u);
    }
    EXPECT_TRUE(converter || freezer) << "twenty runs meet at least one of the two";
}

TEST_F(HazardGames, RunsEndByWhatMovesAsWellAsByWhatStands) {
    std::set<std::string> deaths;
    for (const Json& r : games->summary["runs"]) deaths.insert(r["death"].get<std::string>());
    int moving = 0, standing = 0;
    for (const std::string& d : deaths) {
        // "obstacle": something without a kind of its own (a skier on an authored spline).
        EXPECT_TRUE(kStatic.count(d) || kMoving.count(d) || d == "obstacle") << "unknown cause " << d;
        moving += kMoving.count(d) ? 1 : 0;
        standing += kStatic.count(d) ? 1 : 0;
    }
    EXPECT_GE(moving, 2) << "groomers, enemy skiers or the yeti";
    EXPECT_GE(standing, 1);
}

}  // namespace

namespace {

// A head start bought and used: the course lays the head-start piece over its whole
// distance and goes on 25 units past its end.
TEST(HazardHeadStart, TheHeadStartPieceCoversTheWholeDistance) {
    integ::Device device;
    integ::Script s;
    s.at(integ::kMenuReady, "event DebugCoins")
        .at(integ::kMenuReady + 0.3, "press ShopButton")
        .at(5.2, "press BuyHeadStartButton")
        .at(6.0, "press BackButton")
        .playFromMenu(6.6)
        .at(8.4, "press UseHeadStartButton");
    integ::Launch run = device.launch(s, 20, 3);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    const integ::Trace& tr = run.trace;
    size_t laid = integ::Trace::npos;
    for (size_t i : tr.findAll("pieceLaid"))
        if (tr[i]["kind"] == "LevelPieceHeadStart") {
            laid = i;
            break;
        }
    ASSERT_NE(laid, integ::Trace::npos) << tr.excerpt();
    const size_t ended = tr.find("headStartEnd", {}, laid);
    ASSERT_NE(ended, integ::Trace::npos) << tr.excerpt(laid);
    // The next ordinary piece starts where the head-start piece ends: 25 past the head
    // start's 500 units.
    size_t next = integ::Trace::npos;
    for (size_t i : tr.findAll("pieceLaid"))
        if (i > laid && tr[i]["kind"] != "LevelPieceHeadStart") {
            next = i;
            break;
        }
    ASSERT_NE(next, integ::Trace::npos) << tr.excerpt(laid);
    EXPECT_NEAR(tr[next]["z"].get<double>(), -525.0, 0.5) << tr.excerpt(laid, next + 1);
}

}  // namespace
