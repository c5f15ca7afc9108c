/*
 * Covers read-only resource loading by path below a root folder, and the checker that reads typed
 * fields out of parsed JSON. Resources keeps its root and cache in static state, so the fixture
 * points the root at a scratch tree and puts it back afterwards. Lookups hand out pointers, with
 * null standing for a missing, malformed or refused resource. SchemaCheck instead returns the
 * caller's fallback for a bad field and collects a message, so one pass can report many problems.
 */
#include "platform/engine/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"

using engine::Resources;
using engine::SchemaCheck;
using enginetest::LogCapture;
using enginetest::ScratchDir;
using Json = nlohmann::json;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come first: put() opens files but does not create folders, and a failed open
        // there goes unnoticed.
        std::filesystem::create_directories(dir / "res/Rules");
        put("res/Pools.json", R"({"pools": [{"name": "tree", "size": 20}]})");
        put("res/Rules/coins.json", R"({"count": 3})");
        put("res/Rules/words.txt", "SNOW\nSKI\n");
        put("res/Rules/README", "plain");
        put("res/Broken.json", R"({"a": 1,)");
        // Lies beside the root, not below it, so the path tests have a real file to reach if a
        // path escapes.
        put("secret.json", R"({"leaked": true})");
        Resources::setRoot(dir / "res");
    }
    // The root is shared by the whole process; left alone, later tests would look in this test's
    // scratch folder.
    void TearDown() override { Resources::setRoot(SLOPES_RESOURCE_DIR); }
    void put(const std::string& rel, const std::string& content) { std::ofstream(dir / rel) << content; }

    ScratchDir dir;
};

TEST_F(ResourcesTest, JsonIsLoadedOnceAndCached) {
    const Json* pools = Resources::json("Pools");
    ASSERT_NE(pools, nullptr);
    EXPECT_EQ((*pools)["pools"][0]["size"], 20);
    // Later edits on disk are not seen: the first load is the one kept.
    put("res/Pools.json", R"({"pools": []})");
    // The same address means the cached document was returned and not an equal copy parsed again.
    EXPECT_EQ(Resources::json("Pools"), pools);
    // From here on the old pools pointer is not used; the path is looked up again and now gives
    // the edited file.
    Resources::clearCache();
    EXPECT_TRUE((*Resources::json("Pools"))["pools"].empty());
}

TEST_F(ResourcesTest, MissingAndMalformedReturnNullAndLogOnce) {
    LogCapture log;
    EXPECT_EQ(Resources::json("Nope"), nullptr);
    EXPECT_EQ(Resources::json("Nope"), nullptr);
    EXPECT_EQ(Resources::json("Broken"), nullptr);
    EXPECT_EQ(Resources::json("Broken"), nullptr);
    // Four failing calls leave two lines, so a failure is remembered just like a success.
    ASSERT_EQ(log.lines.size(), 2u);
    // rfind() with position 0 can only match at the start, which makes this a "starts with" test.
    EXPECT_EQ(log.lines[0].rfind("Nope: ", 0), 0u);
    EXPECT_EQ(log.lines[1].rfind("Broken: ", 0), 0u);
    EXPECT_NE(log.lines[1].find("parse error"), std::string::npos);
}

TEST_F(ResourcesTest, TextResolvesExactThenTxtThenJson) {
    ASSERT_NE(Resources::text("Rules/words"), nullptr);
    // The three lookups take one route each: words is found as words.txt, README under its exact
    // name, and coins as coins.json, whose raw text is returned unparsed.
    EXPECT_EQ(*Resources::text("Rules/words"), "SNOW\nSKI\n");
    EXPECT_EQ(*Resources::text("Rules/README"), "plain");
    EXPECT_EQ(*Resources::text("Rules/coins"), R"({"count": 3})");
    EXPECT_TRUE(Resources::exists("Rules/coins"));
    EXPECT_TRUE(Resources::exists("Rules/words"));
    EXPECT_FALSE(Resources::exists("Rules/none"));
    LogCapture log;
    EXPECT_EQ(Resources::text("Rules/none"), nullptr);
    EXPECT_TRUE(log.contains("Rules/none"));
}

TEST_F(ResourcesTest, ListsAFolderAsResourcePaths) {
    // Extensions are dropped and the order is by byte value, so the capital R of README sorts
    // before the lower-case names.
    std::vector<std::string> want{"Rules/README", "Rules/coins", "Rules/words"};
    EXPECT_EQ(Resources::list("Rules/"), want);
    EXPECT_EQ(Resources::list("Rules"), want);
    EXPECT_TRUE(Resources::list("NoFolder").empty());
    // Listed names can be passed straight back to text().
    for (const std::string& p : Resources::list("Rules")) EXPECT_NE(Resources::text(p), nullptr) << p;
}

TEST_F(ResourcesTest, PathsOutsideTheRootAreRefused) {
    // "Rules/../../secret" enters a folder, returns to the root and then climbs one above it, so
    // checking only the start of a path would not catch it. The last entry does the same with
    // backslashes.
    const char* bad[] = {"../secret", "Rules/../../secret", "/etc/passwd", "..", "", "Rules\\..\\..\\secret"};
    for (const char* p : bad) {
        SCOPED_TRACE(p);
        LogCapture log;
        EXPECT_FALSE(Resources::isValidPath(p));
        EXPECT_EQ(Resources::json(p), nullptr);
        EXPECT_EQ(Resources::text(p), nullptr);
        EXPECT_FALSE(Resources::exists(p));
        EXPECT_TRUE(log.contains("refused"));
    }
    // The explicit length keeps the embedded NUL. Built from a plain C string, the view would end
    // at "Pools", which is a valid path.
    EXPECT_FALSE(Resources::isValidPath(std::string_view("Pools\0x", 7)));
    EXPECT_TRUE(Resources::list("../").empty());
    // Dots inside names are fine.
    EXPECT_TRUE(Resources::isValidPath("Rules/..coins"));
    // A "." segment stays in the same folder, so it is accepted where ".." is not.
    EXPECT_TRUE(Resources::isValidPath("Rules/./coins"));
}

TEST(SchemaCheckTest, ReportsFileFieldAndProblem) {
    Json doc = Json::parse(R"({
        "speed": 12.5, "count": 3, "whole": 4.0, "name": "set3", "on": true,
        "pieces": [{"kind": "Premade"}, {"kind": 7}, {"length": -1}],
        "huge": 1e300, "notList": {}
    })");
    LogCapture log;
    SchemaCheck check("LevelData/3");
    EXPECT_EQ(check.number(doc, "speed", 0), 12.5f);
    EXPECT_EQ(check.integer(doc, "count", 0, 1, 10), 3);
    // A number written as 4.0 has no fraction and passes as an integer; 12.5 below does not.
    EXPECT_EQ(check.integer(doc, "whole", 0), 4);
    EXPECT_EQ(check.string(doc, "name", ""), "set3");
    EXPECT_TRUE(check.boolean(doc, "on", false));
    EXPECT_EQ(check.number(doc, "missingOptional", 2.0f, {}, SchemaCheck::Need::Optional), 2.0f);
    // Checked before the faulty reads start, so a missing optional field is shown to leave no
    // error.
    EXPECT_TRUE(check.ok());

    const Json* pieces = check.array(doc, "pieces");
    ASSERT_NE(pieces, nullptr);
    std::vector<std::string> kinds;
    for (size_t i = 0; i < pieces->size(); ++i) {
        // Builds the "pieces[1]" prefix that locates the field in the message.
        std::string at = SchemaCheck::item("pieces", i);
        kinds.push_back(check.string((*pieces)[i], "kind", "?", at));
        // Only the third piece has a length. The others add no error because the field is
        // optional, but a value that is present must still be in range, so -1 is reported.
        check.integer((*pieces)[i], "length", 1, 0, 100, at, SchemaCheck::Need::Optional);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"Premade", "?", "?"}));
    EXPECT_EQ(check.integer(doc, "speed", -1), -1);           // 12.5 is no integer
    EXPECT_EQ(check.number(doc, "huge", 1.0f), 1.0f);         // beyond a float
    EXPECT_EQ(check.integer(doc, "count", 0, 5, 9), 0);       // below the range
    EXPECT_EQ(check.array(doc, "notList"), nullptr);
    EXPECT_EQ(check.object(*pieces, "kind"), nullptr);        // an array is no object
    // The repeated call returns null again but adds no second message; the expected list holds the
    // "(top)" line once.
    EXPECT_EQ(check.object(*pieces, "kind"), nullptr);        // reported once

    // Messages come in call order, each made of the name given to the checker, the field path and
    // the problem. The log must match line for line, so each error is logged once, when it is
    // recorded.
    std::vector<std::string> want{
        "LevelData/3: pieces[1].kind: expected a string",
        "LevelData/3: pieces[2].kind: missing",
        "LevelData/3: pieces[2].length: out of range [0, 100]: -1",
        "LevelData/3: speed: expected an integer",
        "LevelData/3: huge: out of range [-3.40282e+38, 3.40282e+38]: 1e+300",
        "LevelData/3: count: out of range [5, 9]: 3",
        "LevelData/3: notList: expected an array",
        "LevelData/3: (top): expected an object",
    };
    EXPECT_FALSE(check.ok());
    EXPECT_EQ(check.errors(), want);
    EXPECT_EQ(log.lines, want);
}

}  // namespace
