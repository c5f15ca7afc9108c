// The course's content in whole games: bot sessions meet many layout designs, none more
// than three times in a session, each set lays its own special pieces, and the laps after
// the first play the sets' late pieces, made harder than set 8.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "../app/run_binary.h"
#include "game_run.h"

namespace {

// "<design>_<difficulty>@<list>" as the layout tool names layouts.
std::string designOf(const std::string& layout) { return layout.substr(0, layout.rfind('_', layout.find('@'))); }
int difficultyOf(const std::string& layout) {
    size_t at = layout.find('@'), us = layout.rfind('_', at);
    return std::stoi(layout.substr(us + 1, at - us - 1));
}

integ::Trace session(int seed, int seconds) {
    apptest::TempDir dir;
    const std::string trace = dir.file("trace.jsonl");
    apptest::RunResult r = apptest::runSlopes({"--headless", "--bot", "--seed", std::to_string(seed), "--seconds",
                                               std::to_string(seconds), "--trace", trace, "--save-dir", dir.file("saves"),
                                               "--prefs", dir.file("prefs.json")},
                                              dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return integ::Trace(apptest::readFile(trace));
}

TEST(CourseContent, BotSessionsMeetManyDesignsEachSetsSpecialsAndHarderLaterLaps) {
    std::set<std::string> designs;
    std::map<int, std::set<std::string>> kindsBySet;
    int lateLaps = 0;
    // Three five-minute sessions, and a ten-minute one whose bot gets round the eight sets
    // within one run (seed 14 does in this course, with the daily word's letters about).
    for (auto [seed, seconds] : {std::pair{5, 300}, {4, 300}, {12, 300}, {14, 600}}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        integ::Trace t = session(seed, seconds);
        std::map<std::string, int> met;
        for (size_t i : t.findAll("pieceLaid")) {
            const integ::Json& e = t[i];
            const int set = e["set"].get<int>(), lap = e["lap"].get<int>();
            kindsBySet[set].insert(e["kind"].get<std::string>());
            const std::string layout = e["layout"].get<std::string>();
            if (layout.empty()) continue;
            met[designOf(layout)] += 1;
            designs.insert(designOf(layout));
            // First lap: made for the set's own difficulty; later laps: past set 8's.
            if (lap == 1) {
                EXPECT_EQ(difficultyOf(layout), set) << layout;
            }
            if (lap > 1) {
                EXPECT_EQ(difficultyOf(layout), 8 + set) << layout;
                ++lateLaps;
            }
        }
        if (seconds > 300) continue;
        for (const auto& [design, n] : met) EXPECT_LE(n, 3) << design << " met " << n << " times in five minutes";
        EXPECT_GE(met.size(), 15u);
    }
    EXPECT_GE(designs.size(), 25u);
    EXPECT_GT(lateLaps, 0) << "no session reached a second lap";
    // Groomers from set 2, enemy lines from set 3, the yeti from set 4, as far as played.
    for (int set = 3; set <= 7; ++set) {
        SCOPED_TRACE("set " + std::to_string(set));
        const auto& k = kindsBySet[set];
        EXPECT_TRUE(k.count("SnowCatPiece") || k.count("SnowCatPiece2"));
        EXPECT_TRUE(k.count("SkiTestPiece"));
        EXPECT_TRUE(set < 4 || k.count("YetiPiece"));
    }
}

}  // namespace
