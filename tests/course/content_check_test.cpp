#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "content_check.h"
#include "course/level.h"
#include "course/level_instruction.h"
#include "course/level_piece.h"
#include "course/ski_test_piece.h"
#include "course/snow_cat_piece.h"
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
        EXPECT_EQ(!anyContains(result.errors, "is not passable"), c.passable) << (result.errors.empty() ? "" : result.errors[0]);
    }
}

TEST(ContentCheck, AFenceRowMayNotShowAnOpeningBesideAWallTheSkierCannotUse) {
    struct Case {
        std::vector<float> fences;  // one row at z = -20; the gap in the middle is open
        bool falseOpening;
    };
    const Case cases[] = {
        {{-5, -3, 3, 5}, false},   // ends at both walls
        {{-5, -3, 3}, false},      // stops at x = 4: the skier gets by between 4.4 and 5
        {{-5, -3, 3.6}, true},     // stops at 4.6: an opening nobody can steer into
        {{-4.6, 3, 5}, true},      // the same on the left
        {{-5, -3, 3.6, 5}, false},  // a second section closes it
    };
    for (const Case& c : cases) {
        std::string records;
        for (size_t i = 0; i < c.fences.size(); ++i)
            records += (i ? "," : "") + std::string(R"({"target": "fence", "offset": [)") + std::to_string(c.fences[i]) + ", 0, -20]}";
        SchemaReport report;
        LevelInstruction l = parseOne(R"({"instructions": [{"name": "row", "length": 40, "instructions": [)" + records + "]}]}", report);
        CheckResult result;
        CheckOptions options;
        options.speedStep = 12;
        content::checkLayout(l, "fixture", WallSetup{}, options, result);
        EXPECT_EQ(anyContains(result.errors, "leaves an opening beside the wall"), c.falseOpening)
            << ::testing::PrintToString(c.fences) << (result.errors.empty() ? "" : ": " + result.errors[0]);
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

// A special piece from its description, built the way a set builds it.
BaseLevelPiece* buildPiece(const std::string& json, std::vector<std::unique_ptr<Json>>& keep) {
    keep.push_back(std::make_unique<Json>(Json::parse(json)));
    SchemaReport report;
    BaseLevelPiece* piece = LevelPieceKinds::build(Field(*keep.back(), "fixture set", "pieces[0]", report), nullptr);
    for (const auto& e : report.errors()) ADD_FAILURE() << e;
    return piece;
}

TEST(ContentCheck, MoversCountByTheAreaTheySweepWhileTheSkierPasses) {
    // Groomers 2.4 wide at x = +-3.4 leave one gap, in the middle; a third groomer stands
    // in it. Driving up the slope it keeps the gap's right half free; driving across (turned
    // to +X) it closes the gap before the skier gets there, although where it stands the
    // gap is open.
    const std::string acrossTheGap = R"([0, 0.7071068, 0, 0.7071068])", upTheSlope = R"([0, 0, 0, 1])";
    auto groomers = [](const std::string& third) {
        return R"({"kind": "SnowCatPiece", "useRandom": false, "emprySpaceAfterLast": 14, "alternatives": [{"points": [
            {"position": [-3.4, 0, 0]}, {"position": [3.4, 0, 0]},
            {"position": [-1.0, 0, -4], "rotation": )" + third + "}]}]}";
    };
    auto enemies = [](float amplitude) {
        std::string a = std::to_string(amplitude);
        return R"({"kind": "SkiTestPiece", "count": 3, "minoffset": -8, "maxoffset": -8, "minTimeOffset": 0.2,
            "maxTimeOffset": 0.4, "curves": [[[0, -)" + a + "], [0.5, " + a + "], [1, -" + a + "]]]}";
    };
    struct Case {
        std::string piece;
        bool passable;
        const char* blamed;  // in the problem when not passable
    };
    const Case cases[] = {
        {groomers(upTheSlope), true, ""},
        {groomers(acrossTheGap), false, "groomer 2@x=-1.0"},
        {enemies(0.5f), true, ""},
        {enemies(1.5f), false, "enemy skier"},
        {R"({"kind": "SnowCatPiece2", "xPositions": [-3.4, 0, 3.4], "zPositions": [0, 14, 28]})", true, ""},
        // Four abreast: a wall of groomers driving up at the skier.
        {R"({"kind": "SnowCatPiece2", "xPositions": [-3.6, -1.2, 1.2, 3.6], "zPositions": [0, 0, 0, 0]})", false, "groomer@x="},
    };
    std::vector<std::unique_ptr<Json>> keep;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        BaseLevelPiece* piece = buildPiece(c.piece, keep);
        ASSERT_NE(piece, nullptr);
        CheckResult result;
        CheckOptions options;
        options.speedStep = 4;  // enough for the shape of the check, a fraction of the time
        if (auto* a = dynamic_cast<SnowCatPiece*>(piece)) content::checkSnowCatPiece(*a, "fixture set: pieces[0]", options, result);
        if (auto* b = dynamic_cast<SnowCatPiece2*>(piece)) content::checkSnowCatPiece2(*b, "fixture set: pieces[0]", options, result);
        if (auto* e = dynamic_cast<SkiTestPiece*>(piece)) content::checkSkiTestPiece(*e, "fixture set: pieces[0]", options, result);
        EXPECT_EQ(result.ok(), c.passable) << (result.errors.empty() ? "" : result.errors[0]);
        if (!c.passable && !result.errors.empty()) {
            EXPECT_TRUE(anyContains(result.errors, "fixture set: pieces[0]"));
            EXPECT_TRUE(anyContains(result.errors, std::string("[") + std::string(piece->kindName()) + "]")) << result.errors[0];
            EXPECT_TRUE(anyContains(result.errors, c.blamed)) << result.errors[0];
        }
    }
    engine::World::reset();
}

TEST(ContentCheck, PickupPointsStandClearOfObstaclesAndWhereASkierCanGet) {
    struct Case {
        const char* point;
        const char* expected;  // empty: no problem
    };
    // A fence row with one gap around x = -1 at z = -20.
    const Case cases[] = {
        {"[-1, 0, -20]", ""},                       // in the gap
        {"[3, 0, -10]", ""},                        // open slope before the row
        {"[3, 0, -20.2]", "lies within 0.5 of fence@x=3.0"},  // on a fence
        {"[1.5, 0, -19.4]", "lies within 0.5 of fence@x=1.0"},  // just in front of one
        {"[4.2, 0, -20.9]", "cannot be reached"},   // behind a fence, too close to swing round it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        SchemaReport report;
        LevelInstruction l = parseOne(std::string(R"({"instructions": [{"name": "pick", "length": 40, "instructions": [)") +
                                          R"({"target": "fence", "offset": [-5, 0, -20]}, {"target": "fence", "offset": [-3, 0, -20]},
                                             {"target": "fence", "offset": [1, 0, -20]}, {"target": "fence", "offset": [3, 0, -20]},
                                             {"target": "fence", "offset": [5, 0, -20]}], "powerupSpawnPoints": [)" +
                                          c.point + "]}]}",
                                      report);
        ASSERT_TRUE(report.ok()) << report.errors()[0];
        CheckResult result;
        CheckOptions options;
        options.speedStep = 6;
        content::checkLayout(l, "fixture", WallSetup{}, options, result);
        if (std::string(c.expected).empty())
            EXPECT_TRUE(result.ok()) << result.errors[0];
        else
            EXPECT_TRUE(anyContains(result.errors, c.expected)) << (result.errors.empty() ? "no problem" : result.errors[0]);
    }
}

TEST(ContentCheck, LayoutsArePlacedInTimeUpToTheCourseSpeedCap) {
    // Forty coins half a unit apart: laid in time at 25, not at the cap of 45 (a run
    // reaches it in about ten minutes), where the last would appear under the skis.
    std::string records;
    for (int i = 0; i < 40; ++i) records += (i ? "," : "") + std::string(R"({"target": "coin", "offset": [0, 0, )") + std::to_string(-21.5 + 0.5 * i) + "]}";
    SchemaReport report;
    LevelInstruction l = parseOne(R"({"instructions": [{"name": "dense", "length": 30, "instructions": [)" + records + "]}]}", report);
    ASSERT_TRUE(report.ok());
    CheckOptions slow;
    slow.maxSpeed = 25;
    CheckResult atSlow, atCap;
    content::checkPlacementLead(l, false, "fixture", slow, atSlow);
    content::checkPlacementLead(l, false, "fixture", CheckOptions{}, atCap);
    EXPECT_TRUE(atSlow.ok()) << atSlow.errors[0];
    ASSERT_FALSE(atCap.ok());
    EXPECT_TRUE(anyContains(atCap.errors, "fixture: layout \"dense\": instructions[")) << atCap.errors[0];
    EXPECT_FLOAT_EQ(CheckOptions{}.maxSpeed, LevelData::MAX_SPEED);
}

// A fence row at the end of one layout and another at the start of the next, their gaps at
// opposite walls, leave no time to get across: the join is checked with both sides.
TEST(ContentCheck, AJoinBetweenTwoPassableLayoutsCanStillBlock) {
    auto row = [](const std::string& name, float gapX, float z) {
        std::string records;
        int n = 0;
        for (float x = -5; x <= 5.01f; x += 2)
            if (std::abs(x - gapX) > 1.5f) records += (n++ ? "," : "") + std::string(R"({"target": "fence", "offset": [)") + std::to_string(x) + ", 0, " + std::to_string(z) + "]}";
        return R"({"instructions": [{"name": ")" + name + R"(", "length": 30, "instructions": [)" + records + "]}]}";
    };
    struct Case {
        float endGap, startGap, startZ;
        bool passable;
    };
    for (Case c : {Case{-4, 4, -0.6f, false}, Case{-4, -4, -0.6f, true}, Case{-4, 4, -20, true}}) {
        SCOPED_TRACE(std::to_string(c.startGap) + " at " + std::to_string(c.startZ));
        SchemaReport report;
        LevelInstruction a = parseOne(row("a", c.endGap, -29), report), b = parseOne(row("b", c.startGap, c.startZ), report);
        ASSERT_TRUE(report.ok());
        CheckResult joined;
        content::checkJoin(a, b, "LevelData/9: pieces[2] (join)", CheckOptions{}, joined);
        EXPECT_EQ(joined.ok(), c.passable);
        if (!c.passable) {
            EXPECT_TRUE(anyContains(joined.errors, "layout \"a then b\" is not passable")) << joined.errors[0];
        }
    }
}

TEST(ContentCheck, DesignsAreNamedByTheLayoutTool) {
    EXPECT_EQ(content::designOf("fence_rows_3@fences_b"), "fence_rows");
    EXPECT_EQ(content::designOf("glade_12@meadow"), "glade");
    EXPECT_EQ(content::designOf("handmade"), "handmade");
}

// Sets by their place in a new save's first run: its first run starts on set 3 and the
// sets follow in order, wrapping from 8 to 1.
int setOfPlace(int place) { return (place + 1) % 8 + 1; }

TEST(ContentCheck, TheAuthoredContentPasses) {
    CheckResult result = content::checkResources(SLOPES_RESOURCE_DIR);
    for (const auto& e : result.errors) ADD_FAILURE() << e;
    EXPECT_EQ(result.sets, 8);
    EXPECT_GE(result.layouts, 190);
    for (int mode = 0; mode < 4; ++mode) EXPECT_GT(result.fillModesUsed[static_cast<size_t>(mode)], 0) << "fill mode " << mode;
    // Layouts are "<design>_<difficulty>@<list>": many designs, not one respaced.
    std::set<std::string> designs, breathers;
    for (const std::string& name : result.layoutNames) {
        designs.insert(content::designOf(name));
        if (name.find("@breather") != std::string::npos) breathers.insert(content::designOf(name));
    }
    EXPECT_GE(designs.size(), 95u);
    EXPECT_GE(breathers.size(), 32u);
    // A design sits in one list of each lap ("_<d>": 1..8 the first, above 8 the later):
    // shared between lists it would come round twice as often as the others.
    std::map<std::string, std::set<std::string>> listsOf;
    for (const std::string& name : result.layoutNames) {
        const size_t at = name.find('@'), us = name.rfind('_', at);
        const int difficulty = std::stoi(name.substr(us + 1, at - us - 1));
        listsOf[content::designOf(name) + (difficulty > 8 ? " late" : "")].insert(name.substr(at + 1) + name.substr(us, at - us));
    }
    for (const auto& [design, lists] : listsOf) EXPECT_EQ(lists.size(), 1u) << design << " sits in " << lists.size() << " lists";
    int yetiSets = 0;
    for (int place = 1; place <= 8; ++place) {
        const size_t s = static_cast<size_t>(setOfPlace(place) - 1);
        SCOPED_TRACE("set " + std::to_string(s + 1) + ", played " + std::to_string(place) + " on a new save");
        EXPECT_GE(result.piecesPerSet[s], 8);  // pieces and late pieces
        std::set<std::string> used(result.pieceKindsPerSet[s].begin(), result.pieceKindsPerSet[s].end());
        EXPECT_TRUE(used.count("PremadeLevelPiece"));
        yetiSets += used.count("YetiPiece") ? 1 : 0;
        // The first set a new player meets is the gentle forest: nothing moves in it.
        if (place == 1) {
            for (const char* mover : {"SnowCatPiece", "SnowCatPiece2", "SkiTestPiece", "YetiPiece"}) EXPECT_FALSE(used.count(mover)) << mover;
        }
        if (place == 2) {
            EXPECT_TRUE(used.count("SnowCatPiece") || used.count("SnowCatPiece2")) << "the groomers' introduction";
        }
    }
    // One chase in the middle of a lap and the two-strike chase later.
    EXPECT_EQ(yetiSets, 2);
    engine::World::reset();
}

// Any run may begin on any set at the start speed: every set opens with a lead-in and a
// premade layout (nothing that moves), and holds one coin breather.
TEST(ContentCheck, EverySetOpensFairlyAndBreathes) {
    setResourceRoot(SLOPES_RESOURCE_DIR);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("set " + std::to_string(n));
        const Json* set = loadJson("LevelData/" + std::to_string(n));
        ASSERT_NE(set, nullptr);
        for (const char* key : {"pieces", "latePieces"}) {
            const Json& pieces = (*set)[key];
            ASSERT_GE(pieces.size(), 3u);
            EXPECT_EQ(pieces[0]["kind"], "LevelPieceEmpty");
            EXPECT_GE(pieces[0]["pieceLength"].get<float>(), 8.0f);
            EXPECT_EQ(pieces[1]["kind"], "PremadeLevelPiece");
            // On the first lap the opening layouts are made no harder than the third set's.
            const std::string opener = pieces[1]["layouts"].get<std::string>();
            if (std::string(key) == "pieces") {
                EXPECT_LE(std::stoi(opener.substr(opener.rfind('_') + 1)), 3) << opener;
            }
            int breathers = 0;
            for (const Json& p : pieces) breathers += p.value("layouts", "").find("/breather_") != std::string::npos ? 1 : 0;
            EXPECT_EQ(breathers, 1) << key;
        }
    }
    clearJsonCache();
}

}  // namespace
}  // namespace slopes::testing
