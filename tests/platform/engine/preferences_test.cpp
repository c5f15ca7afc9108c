/*
 * Exercises a typed key-value store that is saved as a JSON file, checking both what it holds in
 * memory and what reaches the disk. The fixture gives each test a path inside a folder that does
 * not exist yet, so a successful save also has to create that folder. Changes stay in memory until
 * save(), and the tests build a second Preferences on the same path to see what was really
 * written. Tests that expect a log line start the capture before constructing the store, since
 * loading happens in the constructor.
 */
#include "platform/engine/preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "test_support.h"

using engine::Preferences;
using enginetest::LogCapture;
using enginetest::ScratchDir;

namespace {

// A file that cannot be opened reads as an empty string, so a missing file fails the later find()
// instead of throwing.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PreferencesTest : public ::testing::Test {
protected:
    // Must stay declared before file, whose initializer uses it; members are initialized in
    // declaration order.
    ScratchDir dir;
    std::string file = dir / "nested/prefs.json";
};

TEST_F(PreferencesTest, ValuesSurviveSaveAndReopen) {
    {
        // The inner block destroys this store before the path is opened again, so the values
        // checked below can only come from the file.
        Preferences p(file);
        EXPECT_EQ(p.size(), 0u);
        p.setInt("nuke", 1);
        p.setInt("min", std::numeric_limits<int>::min());
        p.setFloat("volume", 0.1f);
        // The smallest normal float. Like 0.1f it has no short exact decimal form, so it only
        // comes back equal if enough digits are written.
        p.setFloat("tiny", 1.17549435e-38f);
        p.setString("name", "Gr\xc3\xb6nland \"quoted\"\n");
        p.setString("empty", "");
        ASSERT_TRUE(p.save());
    }
    // Plain JSON a person can read and edit.
    EXPECT_NE(slurp(file).find("\"nuke\": 1"), std::string::npos);
    Preferences p(file);
    EXPECT_EQ(p.size(), 6u);
    EXPECT_TRUE(p.hasKey("nuke"));
    EXPECT_EQ(p.getInt("nuke"), 1);
    EXPECT_EQ(p.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(p.getFloat("volume"), 0.1f);  // bit-exact, not just close
    EXPECT_EQ(p.getFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(p.getString("name"), "Gr\xc3\xb6nland \"quoted\"\n");
    // A stored empty string is still a present key, which hasKey() shows directly.
    EXPECT_TRUE(p.hasKey("empty"));
}

TEST_F(PreferencesTest, TypesAreKeptApart) {
    Preferences p(file);
    p.setInt("i", 3);
    p.setFloat("f", 2.5f);
    p.setString("s", "x");
    // Reading across types gives the caller's fallback rather than a conversion: 2.5 is not cut to
    // 2. The one exception is an int read as a float.
    EXPECT_EQ(p.getInt("f", -1), -1);
    EXPECT_EQ(p.getInt("s", -1), -1);
    EXPECT_EQ(p.getFloat("i"), 3.0f);  // ints widen
    EXPECT_EQ(p.getFloat("s", -1), -1);
    EXPECT_EQ(p.getString("i", "none"), "none");
    EXPECT_EQ(p.getInt("missing", 42), 42);
    // Setting another type replaces the value.
    p.setString("i", "now text");
    // One key holds one value of one type: storing text under "i" removes the old 3, so the int
    // read falls back to -1.
    EXPECT_EQ(p.getInt("i", -1), -1);
    EXPECT_EQ(p.getString("i"), "now text");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllReachTheFile) {
    Preferences p(file);
    p.setInt("a", 1);
    p.setInt("b", 2);
    ASSERT_TRUE(p.save());
    p.deleteKey("a");
    // Deleting an unknown key is harmless, and the save that follows still succeeds.
    p.deleteKey("never there");
    ASSERT_TRUE(p.save());
    // Each temporary store reads the file anew, so these checks see the saved state and not p's
    // memory.
    EXPECT_FALSE(Preferences(file).hasKey("a"));
    EXPECT_TRUE(Preferences(file).hasKey("b"));
    p.deleteAll();
    ASSERT_TRUE(p.save());
    EXPECT_EQ(Preferences(file).size(), 0u);
}

TEST_F(PreferencesTest, SaveWritesOnlyWhenChanged) {
    Preferences p(file);
    // Saving an unchanged store counts as success but touches nothing, so no file appears for a
    // store that was never filled.
    EXPECT_TRUE(p.save());  // nothing to write
    EXPECT_FALSE(std::filesystem::exists(file));
    p.setInt("a", 1);
    EXPECT_TRUE(p.dirty());
    ASSERT_TRUE(p.save());
    EXPECT_FALSE(p.dirty());
    // The setter has to compare with the stored value: writing an equal one leaves the store
    // clean, and a later save has nothing to do.
    p.setInt("a", 1);  // same value
    EXPECT_FALSE(p.dirty());
}

TEST_F(PreferencesTest, CorruptFilesLoadEmptyWithALogLine) {
    struct Case {
        const char* what;
        const char* content;
        // In the last case only "ok" survives: a list and a bool are not supported types, and
        // 99999999999 does not fit an int, which leaves one key.
        size_t expectedKeys;
        const char* logged;
    };
    const Case cases[] = {
        {"truncated", "{\"nuke\": 1, \"vol", 0, "starting empty"},
        {"not an object", "[1, 2, 3]", 0, "not a JSON object"},
        {"binary junk", "\x01\x02\xff\xfe", 0, "starting empty"},
        {"empty file", "", 0, "starting empty"},
        // Entries of the wrong shape are dropped one by one; the rest loads.
        {"bad entries", "{\"ok\": 2, \"list\": [1], \"big\": 99999999999, \"flag\": true}", 1, "dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(dir / "nested");
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the store loads it. Truncating also removes what the previous case saved.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        LogCapture log;
        Preferences p(file);
        EXPECT_EQ(p.size(), c.expectedKeys);
        EXPECT_TRUE(log.contains(c.logged));
        // The store still works and replaces the bad file on save.
        p.setInt("after", 5);
        ASSERT_TRUE(p.save());
        EXPECT_EQ(Preferences(file).getInt("after"), 5);
    }
}

TEST_F(PreferencesTest, NonFiniteFloatsAreRefused) {
    Preferences p(file);
    LogCapture log;
    // JSON has no notation for NaN or infinity, so the setter turns them away and the key is never
    // created.
    p.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    p.setFloat("inf", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(p.hasKey("nan"));
    EXPECT_FALSE(p.hasKey("inf"));
    EXPECT_TRUE(log.contains("non-finite"));
}

TEST_F(PreferencesTest, UnwritablePathFailsAndStaysDirty) {
    // A regular file stands where the parent folder would have to be, so the folder cannot be
    // created whatever the permissions are.
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    LogCapture log;
    Preferences p(dir / "blocker/prefs.json");
    p.setInt("a", 1);
    EXPECT_FALSE(p.save());
    // save() skips a clean store, so the flag has to survive a failed write for a later save() to
    // try again.
    EXPECT_TRUE(p.dirty());
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(PreferencesTest, OpenReplacesTheContent) {
    Preferences a(dir / "a.json");
    a.setString("who", "a");
    ASSERT_TRUE(a.save());
    Preferences p;
    p.setInt("memory only", 1);
    EXPECT_FALSE(p.save());  // no file to write to
    // Opening drops what was in memory instead of merging it with the file.
    p.open(dir / "a.json");
    EXPECT_FALSE(p.hasKey("memory only"));
    EXPECT_EQ(p.getString("who"), "a");
}

TEST(PreferencesDefault, SitsBesideTheSaveFolder) {
    EXPECT_EQ(Preferences::defaultFileFor("/home/p/.local/share/slopes/saves"),
              "/home/p/.local/share/slopes/saves.prefs.json");
    // The trailing slash goes before the suffix is added; otherwise the result would be
    // "/tmp/run1/.prefs.json", inside the folder and not beside it.
    EXPECT_EQ(Preferences::defaultFileFor("/tmp/run1/"), "/tmp/run1.prefs.json");
}

TEST(PreferencesProcessWide, HoldsNothingUntilOpened) {
    Preferences& p = Preferences::get();
    EXPECT_EQ(&p, &Preferences::get());
    // Holds only while no other test in the same process opens the shared instance.
    EXPECT_TRUE(p.file().empty());
}

}  // namespace
