// Authored files with hostile values: each is reported with its file and field and the
// course still loads with sane values instead of allocating, hanging or escaping.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "course/content.h"
#include "course/course_templates.h"
#include "course_fixture.h"
#include "course/level_data.h"
#include "course/level_piece.h"
#include "course/mesh_group.h"
#include "course/object_pool.h"

namespace slopes::testing {
namespace {

// Fixture for loading a small course from a temporary folder with one hostile file in it. A case
// calls writeBase, then writeFile with the hostile text, then load, and afterwards searches the
// logged messages. Since the rest of the course is valid, a complaint can be traced to the
// replaced file. The folder name holds the test name and process id, so cases running side by side
// do not overwrite each other.
class HostileContent : public CourseTest {
protected:
    // One folder per test and process: ctest runs the cases side by side.
    std::string root = ::testing::TempDir() + "hostile_content_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(getpid());

    // The name is a resource path without its extension, so "LevelData/Layouts/a" lands in nested
    // folders that are created on demand. An existing file is replaced whole, not merged. The
    // stream is a temporary, closed at the end of its statement, so the text is on disk before
    // load reads it.
    void writeFile(const std::string& name, const std::string& text) {
        std::filesystem::path p = std::filesystem::path(root) / (name + ".json");
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::trunc) << text;
    }
    // A small valid course: one set of one layout, pools, walls, groups, head start.
    void writeBase() {
        // Starting from an empty folder keeps the file replaced by the previous case from leaking
        // into this one. It also means that anything a test writes itself has to come after this
        // call. A folder that does not exist yet is no error here.
        std::filesystem::remove_all(root);
        writeFile("Pools", smallPools(4).dump());
        writeFile("Alternatives", R"({"groups": [
            {"group": "Tree1", "type": "TreeMeshGroup", "meshes": ["tree1_a"], "rareMeshes": ["tree1_rare"]},
            {"group": "Tree2", "type": "TreeMeshGroup", "meshes": ["tree2_a"]},
            {"group": "Headstart", "type": "MeshGroup", "meshes": ["tree1_a"]}]})");
        // 25 is the one value the loader accepts for this field, as the "is fixed at 25" cases
        // below show, so the base course raises no complaint of its own.
        writeFile("HeadStartLevelPiece", R"({"kind": "LevelPieceHeadStart", "emptySpaceAfter": 25})");
        // The layouts value has to match the name under which the next line writes the list, again
        // without ".json".
        writeFile("LevelData/1", R"({"maxSpeed": 10, "pieces": [{"kind": "PremadeLevelPiece", "layouts": "LevelData/Layouts/a"}]})");
        writeFile("LevelData/Layouts/a", layout(R"({"target": "tree1", "offset": [0, 0, -10]})"));
    }
    // The record goes inside the inner instructions array, and an empty one leaves that array
    // empty. The extra text follows the array's closing bracket but is still inside the layout
    // object, so it must bring its own leading comma, as in ", \"splineInstructions\": [...]".
    static std::string layout(const std::string& record, const std::string& extra = "") {
        return R"({"instructions": [{"name": "a", "length": 20, "instructions": [)" + record + "]" + extra + "}]}";
    }
    // The cases of one test share the same root and file names, so layouts and mesh groups kept
    // from the previous case have to be dropped before the rewritten files are loaded.
    void load() {
        setResourceRoot(root);
        LevelInstructions::clearCache();
        MeshGroups::unload();
        ObjectPool::InitPools();
        LevelData::loadLevels(false);
    }
    // Points the resource root back at the real content and drops what was loaded from the hostile
    // folder, so a later test in the same process does not pick it up. The base fixture's own
    // teardown runs last.
    void TearDown() override {
        setResourceRoot(SLOPES_RESOURCE_DIR);
        LevelInstructions::clearCache();
        MeshGroups::unload();
        CourseTest::TearDown();
    }
};

// Gives balanced nested arrays: deep(3) is "[[[]]]". The text is well formed, so depth is the only
// thing wrong with it. Levels must not be negative, because the cast would turn that into a huge
// length.
std::string deep(int levels) { return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']'); }

TEST_F(HostileContent, OutOfRangeValuesAreReportedWithFileAndField) {
    // The text replaces the named file of the base course, and expected is a fragment that some
    // logged message must contain. It usually starts with the file and the field's path, but for a
    // refused path it starts with that path instead.
    struct Case {
        const char* file;
        std::string text;
        const char* expected;
    };
    // Two billion still fits a signed 32-bit integer, whose limit is 2147483647, so this exercises
    // the range check and not integer wrapping.
    const std::string poolsHuge = [] {
        Json p = smallPools(4);
        p["pools"][0]["itemCount"] = 2000000000;
        return p.dump();
    }();
    // Spoiling entry 3 instead of the first shows that the index in the message follows the entry
    // at fault.
    const std::string poolsNegative = [] {
        Json p = smallPools(4);
        p["pools"][3]["itemCount"] = -5;
        return p.dump();
    }();
    const std::string set = "LevelData/1";
    // The size of a number decides which message is due. 1e308 fits a double but not a float,
    // whose limit is about 3.4e38, and is reported as not being a number. 1e30 and 1e38 do fit a
    // float and get the range message. Limits belong to the field, not the name: maxSpeed may
    // reach 100 for a set but 20 for a SnowCatPiece2.
    const Case cases[] = {
        {"Pools", poolsHuge, "Pools: pools[0].itemCount: must be between 0 and 1000"},
        {"Pools", poolsNegative, "Pools: pools[3].itemCount: must be between 0 and 1000"},
        {"LevelData/1", R"({"maxSpeed": -10, "pieces": [{"kind": "LevelPieceEmpty"}]})", "LevelData/1: maxSpeed: must be between 1 and 100"},
        {"LevelData/1", R"({"maxSpeed": 1e308, "pieces": [{"kind": "LevelPieceEmpty"}]})", "LevelData/1: maxSpeed: expected a number"},
        {"LevelData/1", R"({"pieces": [{"kind": "LevelPieceEmpty", "pieceLength": 1e30}]})",
         "LevelData/1: pieces[0].pieceLength: must be between 0 and 2000"},
        {"LevelData/1", R"({"pieces": [{"kind": "GridGeneratePiece", "rowXPositions": [0], "allowedObjects": ["rock1"], "generateLength": 1e9}]})",
         "LevelData/1: pieces[0].generateLength: must be between 0 and 2000"},
        {"LevelData/1", R"({"pieces": [{"kind": "GridGeneratePiece", "rowXPositions": [1e30], "allowedObjects": ["rock1"]}]})",
         "LevelData/1: pieces[0].rowXPositions[0]: must be between -1000 and 1000"},
        {"LevelData/Layouts/a", layout(R"({"target": "tree1", "offset": [1e38, 0, -1e38]})"),
         "LevelData/Layouts/a: instructions[0].instructions[0].offset: must be between -1000 and 1000 in each component"},
        {"LevelData/Layouts/a", layout("", R"(, "splineInstructions": [{"target": "SkiDude", "offset": [0, 0, -5],
            "points": [[0, 0, 0], [0, 0, -1], [0, 0, -2], [0, 0, -3]], "duration": 1e9}])"),
         "LevelData/Layouts/a: instructions[0].splineInstructions[0].duration: must be between 0.05 and 600"},
        {"LevelData/Layouts/a", R"({"instructions": [{"name": "a", "length": 1e9, "instructions": []}]})",
         "LevelData/Layouts/a: instructions[0].length: must be between 0 and 2000"},
        {"LevelData/1", R"({"pieces": [{"kind": "SnowCatPiece2", "xPositions": [0], "zPositions": [0], "maxSpeed": 1e9}]})",
         "LevelData/1: pieces[0].maxSpeed: must be between 0 and 20"},
        {"LevelData/1", R"({"pieces": [{"kind": "SnowCatPiece", "alternatives": [{"points": [{"position": [1e38, 0, 0]}]}]}]})",
         "LevelData/1: pieces[0].alternatives[0].points[0].position: must be between -1000 and 1000 in each component"},
        {"LevelData/1", R"({"pieces": [{"kind": "YetiPiece", "attackCount": 2147483647}]})",
         "LevelData/1: pieces[0].attackCount: must be between 1 and 10"},
        {"LevelData/1", R"({"pieces": [{"kind": "SkiTestPiece", "minoffset": -1e9, "curves": [[[0, 0], [1, 1]]]}]})",
         "LevelData/1: pieces[0].minoffset: must be between -100 and 0"},
        {"HeadStartLevelPiece", "{}", "HeadStartLevelPiece: kind: missing text"},
        {"HeadStartLevelPiece", "[]", "HeadStartLevelPiece: expected an object"},
        {"HeadStartLevelPiece", "\"x\"", "HeadStartLevelPiece: expected an object"},
        {"HeadStartLevelPiece", "null", "HeadStartLevelPiece: expected an object"},
        {"HeadStartLevelPiece", deep(100000), "HeadStartLevelPiece: nested deeper than 32 levels"},
        {"HeadStartLevelPiece", R"({"kind": "LevelPieceHeadStart", "emptySpaceAfter": -25})", "HeadStartLevelPiece: emptySpaceAfter: is fixed at 25"},
        {"HeadStartLevelPiece", R"({"kind": "LevelPieceHeadStart", "emptySpaceAfter": 1e9})", "HeadStartLevelPiece: emptySpaceAfter: is fixed at 25"},
        {"Alternatives", R"({"groups": [{"group": "Tree1", "meshes": ["no_such_mesh"]}]})", "Alternatives: groups[0].meshes[0]: unknown mesh \"no_such_mesh\""},
        {"LevelData/1", R"({"pieces": [{"kind": "PremadeLevelPiece", "layouts": "../../elsewhere/layout"}]})",
         "../../elsewhere/layout: refused resource path"},
        {"LevelData/1", R"({"pieces": [{"kind": "PremadeLevelPiece", "layouts": "/etc/layout"}]})", "/etc/layout: refused resource path"},
    };
    for (const Case& c : cases) {
        // The text is cut because the deeply nested case alone is 200000 characters long.
        SCOPED_TRACE(std::string(c.file) + " = " + c.text.substr(0, 120));
        engine::World::reset();
        // Neighbouring cases expect the same message, such as the three "expected an object" ones,
        // so a log left over from one would let the next pass without reporting anything.
        logged.clear();
        writeBase();
        writeFile(c.file, c.text);
        load();
        // The lambda is called on the spot, but gtest evaluates the streamed text only when the
        // expectation fails, so passing cases do not build the dump.
        EXPECT_TRUE(loggedContaining(c.expected)) << "logged:\n" << [&] {
            std::string all;
            for (const auto& m : logged) all += m + "\n";
            return all;
        }();
        // Whatever was refused, no pool grew past the bound.
        ASSERT_NE(ObjectPool::Instance, nullptr);
        for (ObjectPooler* p : ObjectPool::Instance->poolers) {
            if (p) {
                EXPECT_LE(p->itemCount, 1000);
            }
        }
    }
}

// Values that used to be read wrongly without a word: wrapped integers, empty names,
// rotations and curves whose effect is undefined, lists no pool can fill.
TEST_F(HostileContent, WrappedEmptyAndUnboundedValuesAreReported) {
    struct Case {
        const char* file;
        std::string text;
        const char* expected;
    };
    const std::string set = "LevelData/1";
    // Only the number of points is wrong here. The minus applies before the remainder, which keeps
    // its sign, so z runs from 0 to -99 (i = 250 gives -50) and stays within the position limits.
    const std::string manyGroomers = [] {
        Json points = Json::array();
        for (int i = 0; i < 3001; ++i) points.push_back({{"position", {0, 0, -i % 100}}});
        // A brace list of name and value pairs becomes an object, and the extra layer around it a
        // one-element array, which yields the pieces[0].alternatives[0] of the expected message.
        return Json{{"pieces", {{{"kind", "SnowCatPiece"}, {"alternatives", {{{"points", points}}}}}}}}.dump();
    }();
    // The large integers sit at multiples of 2^32 or just past them. Cut to 32 bits, 4294967296
    // becomes 0, 4294967297 becomes 1 and 4294967298 becomes 2, all acceptable for their fields,
    // so the range has to be checked before narrowing. The curve cases cover both ways of writing
    // a key, as a [time, value] pair and as an object, and each has its own form of path in the
    // message.
    const Case cases[] = {
        {"LevelData/1", R"({"pieces": [{"kind": "PremadeLevelPiece", "layouts": "LevelData/Layouts/a", "randomIndex": false, "selectIndex": 4294967296}]})",
         "LevelData/1: pieces[0].selectIndex: must be between 0 and 500"},
        {"LevelData/Layouts/a", layout("", R"(, "splineInstructions": [{"id": 4294967297, "target": "SkiDude", "offset": [0, 0, -5],
            "points": [[0, 0, 0], [0, 0, -1], [0, 0, -2], [0, 0, -3]], "duration": 2}])"),
         "LevelData/Layouts/a: instructions[0].splineInstructions[0].id: must be between 0 and 1000000"},
        {"LevelData/1", R"({"pieces": [{"kind": "SnowCatPiece", "useRandom": false, "index": -4294967296, "alternatives": [{"points": [{"position": [0, 0, 0]}]}]}]})",
         "LevelData/1: pieces[0].index: must be between 0 and 32"},
        {"LevelData/1", R"({"pieces": [{"kind": "SkiTestPiece", "count": 4294967298, "curves": [[[0, 0], [1, 1]]]}]})",
         "LevelData/1: pieces[0].count: must be between 1 and 12"},
        {"LevelData/1", R"({"pieces": [{"kind": ""}]})", "LevelData/1: pieces[0].kind: unknown piece kind \"\""},
        {"LevelData/1", R"({"pieces": [{"kind": "PremadeLevelPiece", "layouts": ""}]})", "LevelData/1: pieces[0].layouts: names no layout list"},
        {"LevelData/Layouts/a", layout(R"({"target": "tree1", "offset": [0, 0, -10], "rotation": [1e6, 0, 0, 1]})"),
         "LevelData/Layouts/a: instructions[0].instructions[0].rotation: must be between -100 and 100 in each component"},
        {"LevelData/Layouts/a", layout(R"({"target": "tree1", "offset": [0, 0, -10], "rotation": [1e30, 1e30, 1e30, 1e30]})"),
         "LevelData/Layouts/a: instructions[0].instructions[0].rotation: must be between -100 and 100 in each component"},
        {"LevelData/1", R"({"pieces": [{"kind": "SkiTestPiece", "curves": [[[0, 0], [1e30, 1]]]}]})",
         "LevelData/1: pieces[0].curves[0][1]: time must be within +-600"},
        {"LevelData/1", R"({"pieces": [{"kind": "SkiTestPiece", "curves": [{"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1e30}]}]}]})",
         "LevelData/1: pieces[0].curves[0].keys[1].value: must be between -1000 and 1000"},
        {"LevelData/1", manyGroomers, "LevelData/1: pieces[0].alternatives[0].points: holds 3001 entries; at most 32 are allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " = " + c.text.substr(0, 120));
        engine::World::reset();
        logged.clear();
        // The base must be written first, since it deletes the folder and would take the hostile
        // file with it.
        writeBase();
        writeFile(c.file, c.text);
        load();
        EXPECT_TRUE(loggedContaining(c.expected)) << "logged:\n" << [&] {
            std::string all;
            for (const auto& m : logged) all += m + "\n";
            return all;
        }();
    }
}

// The wall segment is built once per stretch of slope: a length or width past the course
// bounds, or a yaw past a full turn, is said and the default stands.
TEST(WallSetupTest, OutOfRangeValuesAreReportedAndTheDefaultsStand) {
    // A null error marks text that must parse without complaint. The three numbers are what the
    // parsed setup must hold afterwards, not what the text says.
    struct Case {
        const char* text;
        const char* error;
        float length, halfWidth, yaw;
    };
    // The first row uses a length and yaw unlike the defaults of 9 and 0, so a parser that ignored
    // the file would be noticed. In the others a single field is out of range and falls back
    // alone: a length of 90000 becomes 9 while the part beside it is kept.
    const Case cases[] = {
        {R"({"length": 12, "innerHalfWidth": 5, "parts": [{"mesh": "ground_segment", "yaw": -90}]})", nullptr, 12, 5, -90},
        {R"({"length": 90000, "innerHalfWidth": 6, "parts": [{"mesh": "ground_segment"}]})", "length: must be between 0 and 2000", 9, 6, 0},
        {R"({"length": -3, "innerHalfWidth": 6, "parts": [{"mesh": "ground_segment"}]})", "length: must be between 0 and 2000", 9, 6, 0},
        {R"({"length": 9, "innerHalfWidth": 1e9, "parts": [{"mesh": "ground_segment"}]})", "innerHalfWidth: must be between 0 and 1000", 9, 6, 0},
        {R"({"length": 9, "innerHalfWidth": 6, "parts": [{"mesh": "ground_segment", "yaw": 1e30}]})", "parts[0].yaw: must be between -360 and 360", 9, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SchemaReport report;
        const WallSetup s = WallSetup::parse(Json::parse(c.text), "WallSetupFinal", report);
        EXPECT_EQ(s.length, c.length);
        EXPECT_EQ(s.innerHalfWidth, c.halfWidth);
        // A part with a bad yaw keeps its place in the list and only loses the yaw. The check is
        // an assertion because the next line indexes the first part.
        ASSERT_EQ(s.parts.size(), 1u);
        EXPECT_EQ(s.parts[0].yawDegrees, c.yaw);
        if (!c.error) {
            EXPECT_TRUE(report.ok());
        } else {
            // Exactly one error is due, so a refused value must not set off further complaints.
            ASSERT_EQ(report.errors().size(), 1u);
            EXPECT_NE(report.errors()[0].find(c.error), std::string::npos) << report.errors()[0];
        }
    }
}

// Calls loadJson directly instead of loading a course, so the refusal is seen at the point where a
// path is turned into a file.
TEST_F(HostileContent, AFileOutsideTheResourceFolderIsNeverRead) {
    // A layout list that does exist beside the resource folder is still refused.
    writeBase();
    std::filesystem::create_directories(root + "/../elsewhere");
    // The file outside is a valid layout list, so a null result cannot be put down to a missing or
    // malformed file.
    std::ofstream(root + "/../elsewhere/layout.json", std::ios::trunc) << layout(R"({"target": "rock1", "offset": [0, 0, -10]})");
    std::string error;
    setResourceRoot(root);
    EXPECT_EQ(loadJson("../elsewhere/layout", &error), nullptr);
    EXPECT_NE(error.find("refused resource path"), std::string::npos) << error;
    // This path starts inside the root and climbs out later, reaching the same file as the one
    // above, so looking only for a leading ".." would not catch it.
    EXPECT_EQ(loadJson("LevelData/../../elsewhere/layout", &error), nullptr);
    // The counter-check: an ordinary name under the same root still loads, so the refusals are not
    // caused by a wrong root.
    EXPECT_NE(loadJson("LevelData/Layouts/a", &error), nullptr) << error;
}

}  // namespace
}  // namespace slopes::testing
