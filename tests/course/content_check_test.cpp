#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content_check.h"
#include "course/level.h"
#include "course/level_instruction.h"
#include "platform/engine/world.h"

namespace slopes::testing {
namespace {

using content::CheckOptions;
using content::CheckResult;

LevelInstruction parseOne(const std::string& json, SchemaReport& report) {
    auto list = LevelInstructions::parse(Json::parse(json), "fixture", report);
    return list->instructions.at(0);
}

bool anyContains(const std::vector<std::string>& lines, std::string_view text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(ContentCheck, AFullWidthWallIsNotPassable) {
    std::string records;
    for (int i = 0; i < 6; ++i)
        records += (i ? "," : "") + std::string(R"({"target": "fence", "offset": [)") + std::to_string(-5 + 2 * i) + ", 0, -20]}";
    SchemaReport report;
    LevelInstruction wall = parseOne(R"({"instructions": [{"name": "wall", "length": 40, "instructions": [)" + records + "]}]}", report);
    ASSERT_TRUE(report.ok());
    CheckResult result;
    content::checkLayout(wall, "LevelData/Layouts/fixture_wall", WallSetup{}, CheckOptions{}, result);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_TRUE(anyContains(result.errors, "LevelData/Layouts/fixture_wall: layout \"wall\" is not passable"));
    EXPECT_TRUE(anyContains(result.errors, "blocked at row z=-19.")) << result.errors[0];
    EXPECT_TRUE(anyContains(result.errors, "fence@x=-5.0"));
}

TEST(ContentCheck, AGapTheSkierCanReachPassesAndOneBeyondTheSteeringLimitDoesNot) {
    struct Case {
        std::vector<float> fences;
        bool passable;
    };
    const Case cases[] = {
        {{-5, -3, 1, 3, 5}, true},      // a 2-unit gap around x = -1
        {{-4, -2, 0, 2}, true},         // an opening at the right edge
        {{-4, -2, 0, 2, 4}, false},     // the only opening lies beyond the steering limit
        {{-5, -3, -1, 1, 3, 5}, false},
    };
    for (const Case& c : cases) {
        std::string records;
        for (size_t i = 0; i < c.fences.size(); ++i)
            records += (i ? "," : "") + std::string(R"({"target": "fence", "offset": [)") + std::to_string(c.fences[i]) + ", 0, -20]}";
        SchemaReport report;
        LevelInstruction l = parseOne(R"({"instructions": [{"name": "gap", "length": 40, "instructions": [)" + records + "]}]}", report);
        CheckResult result;
        content::checkLayout(l, "fixture", WallSetup{}, CheckOptions{}, result);
        EXPECT_EQ(result.ok(), c.passable) << (result.errors.empty() ? "" : result.errors[0]);
    }
}

TEST(ContentCheck, ObjectsOutsideTheWallsOrTheLayoutAreReported) {
    SchemaReport report;
    LevelInstruction l = parseOne(R"({"instructions": [{"name": "out", "length": 20, "instructions": [
        {"target": "tree1", "offset": [0, 0, -19.8]}, {"target": "Rock3Big", "offset": [5.5, 0, -10]}]}]})",
                                  report);
    CheckResult result;
    content::checkLayout(l, "fixture", WallSetup{}, CheckOptions{}, result);
    EXPECT_TRUE(anyContains(result.errors, "instructions[1]: Rock3Big at x=5.5 reaches into the walls"));
    EXPECT_TRUE(anyContains(result.errors, "reaches past the layout's start or end"));
}

TEST(ContentCheck, TheAuthoredContentPasses) {
    CheckResult result = content::checkResources(SLOPES_RESOURCE_DIR);
    for (const auto& e : result.errors) ADD_FAILURE() << e;
    EXPECT_EQ(result.sets, 8);
    EXPECT_GE(result.layouts, 40);
    for (int mode = 0; mode < 4; ++mode) EXPECT_GT(result.fillModesUsed[static_cast<size_t>(mode)], 0) << "fill mode " << mode;
    const std::set<std::string> general{"PremadeLevelPiece", "PremadeLevelPieceWithSplines", "GridGeneratePiece",
                                        "LevelPieceEmpty"};
    for (size_t s = 0; s < 8; ++s) {
        EXPECT_GE(result.piecesPerSet[s], 6) << "set " << s + 1;
        std::set<std::string> used(result.pieceKindsPerSet[s].begin(), result.pieceKindsPerSet[s].end());
        for (const auto& k : general) EXPECT_TRUE(used.count(k)) << "set " << s + 1 << " lacks " << k;
    }
    engine::World::reset();
}

}  // namespace
}  // namespace slopes::testing
