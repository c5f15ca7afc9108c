// The course's content in whole games: a new save's first run meets the gentle forest
// first; a 60-run bot session meets many designs and none too often, and its
// deaths say where they happened.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "../app/run_binary.h"
#include "game_run.h"

namespace {

// "<design>_<difficulty>@<list>" as the layout tool names layouts.
std::string designOf(const std::string& layout) { return layout.substr(0, layout.rfind('_', layout.find('@'))); }

struct Session {
    integ::Trace trace;
    integ::Json summary;
};

Session botSession(const std::vector<std::string>& limit, int seed) {
    apptest::TempDir dir;
    const std::string trace = dir.file("trace.jsonl");
    // A fixed local time: the day's word lays its letters into the course, so the wall
    // clock would change what a seed meets.
    std::vector<std::string> args{"--headless", "--bot", "--seed", std::to_string(seed), "--summary", "--trace", trace,
                                  "--save-dir", dir.file("saves"), "--prefs", dir.file("prefs.json"),
                                  "--clock", "2026-12-31T12:00:00"};
    args.insert(args.end(), limit.begin(), limit.end());
    apptest::RunResult r = apptest::runSlopes(args, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return {integ::Trace(apptest::readFile(trace)), integ::Json::parse(r.out.empty() ? "{}" : r.out, nullptr, false)};
}

bool moves(const std::string& kind) {
    return kind == "SnowCatPiece" || kind == "SnowCatPiece2" || kind == "SkiTestPiece" || kind == "YetiPiece";
}

TEST(CourseContent, ANewSavesFirstRunMeetsTheGentleForestFirstAndTheGroomersNext) {
    Session s = botSession({"--runs", "1"}, 5);
    const integ::Trace& t = s.trace;
    const std::vector<size_t> laid = t.findAll("pieceLaid");
    ASSERT_GT(laid.size(), 8u) << t.excerpt();
    // The scene's own reset took set 2: the first run plays set 3, the gentle forest.
    EXPECT_EQ(t[laid[0]]["set"].get<int>(), 3);
    EXPECT_NE(t[laid[1]]["layout"].get<std::string>().find("@meadow"), std::string::npos) << t[laid[1]]["layout"];
    bool groomers = false;
    for (size_t i : laid) {
        const int set = t[i]["set"].get<int>();
        const std::string kind = t[i]["kind"].get<std::string>();
        if (set == 3) {
            EXPECT_FALSE(moves(kind)) << kind << " in the gentle forest";
        }
        if (set == 4 && (kind == "SnowCatPiece" || kind == "SnowCatPiece2")) groomers = true;
        if (set != 3 && set != 4) break;
    }
    EXPECT_TRUE(groomers || t[laid.back()]["set"].get<int>() == 3) << "the groomers' introduction comes second";
}

// Over a 60-run session no design comes round often enough to be learnt by heart; the
// summary names every death, and the trace says where each was.
TEST(CourseContent, ASixtyRunBotSessionMeetsNoDesignMoreThanTwelveTimes) {
    Session s = botSession({"--runs", "60"}, 3);
    const integ::Trace& t = s.trace;
    std::map<std::string, int> met;
    std::set<int> startSets;
    bool nextStarts = true;
    for (size_t i = 0; i < t.size(); ++i) {
        const integ::Json& e = t[i];
        const std::string ev = e["event"].get<std::string>();
        if (ev == "levelReset") nextStarts = true;
        if (ev != "pieceLaid") continue;
        if (nextStarts) startSets.insert(e["set"].get<int>());
        nextStarts = false;
        const std::string layout = e["layout"].get<std::string>();
        if (layout.empty()) continue;
        met[designOf(layout)] += 1;
        // A run's first lap plays layouts made for the first eight sets; a second lap, if
        // the bot gets that far, the late ones.
        const size_t at = layout.find('@'), us = layout.rfind('_', at);
        const int difficulty = std::stoi(layout.substr(us + 1, at - us - 1));
        EXPECT_EQ(difficulty > 8, e["lap"].get<int>() > 1) << layout;
    }
    ASSERT_EQ(s.summary["runs"].size(), 60u);
    EXPECT_EQ(startSets.size(), 8u) << "runs start on every set in turn";
    EXPECT_GE(met.size(), 85u);
    // Every design sits in one list of its lap, so none comes round often enough to be
    // learnt by heart (it was 43 with two layouts a list).
    for (const auto& [design, n] : met) EXPECT_LE(n, 12) << design << " met " << n << " times in 60 runs";

    const std::vector<size_t> deaths = t.findAll("playerDead");
    ASSERT_EQ(deaths.size(), 60u);
    int byObstacle = 0;
    for (size_t i : deaths) {
        const integ::Json& e = t[i];
        ASSERT_TRUE(e.contains("x") && e.contains("z")) << e.dump();
        if (!e.contains("obstacleX")) continue;  // the yeti's strike has no obstacle
        ++byObstacle;
        // The obstacle stood where the skier hit it.
        EXPECT_LT(std::hypot(e["obstacleX"].get<double>() - e["x"].get<double>(), e["obstacleZ"].get<double>() - e["z"].get<double>()),
                  4.0)
            << e.dump();
    }
    EXPECT_GT(byObstacle, 30);
    // Every yeti piece warns before its yeti comes from behind, and the mark goes again.
    const std::vector<size_t> yetis = t.findAll("yetiSpawnedEvent");
    ASSERT_FALSE(yetis.empty());
    int warnings = 0, cleared = 0;
    for (size_t i : t.findAll("yetiWarning")) (t[i]["on"].get<bool>() ? warnings : cleared) += 1;
    EXPECT_EQ(warnings, static_cast<int>(yetis.size()));
    EXPECT_GE(cleared, warnings - 1);
    // Each set brings its own look as the skier reaches it.
    std::set<std::string> looks;
    for (size_t i : t.findAll("courseLook")) looks.insert(t[i]["look"].get<std::string>());
    EXPECT_GE(looks.size(), 6u);
    const std::vector<size_t> skierDeaths = t.findAll("followerDeath");
    ASSERT_FALSE(skierDeaths.empty());
    for (size_t i : skierDeaths) EXPECT_TRUE(t[i].contains("x") && t[i].contains("z")) << t[i].dump();
}

}  // namespace
