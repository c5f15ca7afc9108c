/*
 * Runs SaveFolder against a scratch directory: whole-file writes and reads, listing, removal,
 * names it must turn away and the default location. The save folder doesn't exist when a test
 * begins, so reading and listing have to cope with that and the first write creates it. Refusals
 * come back as false, an empty optional or an empty path, together with a log message.
 */
#include "platform/engine/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "test_support.h"

using engine::SaveFolder;
using enginetest::LogCapture;
using enginetest::ScratchDir;

namespace {

class SaveFolderTest : public ::testing::Test {
protected:
    // Must stay ahead of folder: members are built in declaration order, and folder's path is made
    // from this one.
    ScratchDir dir;
    SaveFolder folder{dir / "saves"};
};

TEST_F(SaveFolderTest, WriteReadListDeleteRoundTrip) {
    EXPECT_FALSE(folder.exists("coins"));
    EXPECT_FALSE(folder.read("coins").has_value());

    // The explicit length keeps the zero byte at the front; without it the string would end there
    // and be empty. Three escapes, a space and six letters make 10.
    std::string bytes("\x00\x01\xff binary", 10);
    ASSERT_TRUE(folder.write("coins", bytes));  // creates the folder on the way
    ASSERT_TRUE(folder.writeAtomic("m1sh", "shell"));
    EXPECT_TRUE(folder.exists("coins"));
    EXPECT_EQ(folder.read("coins").value(), bytes);
    EXPECT_EQ(folder.read("m1sh").value(), "shell");

    // Rewriting replaces the whole content, shorter or not.
    ASSERT_TRUE(folder.writeAtomic("coins", "7"));
    EXPECT_EQ(folder.read("coins").value(), "7");
    ASSERT_TRUE(folder.write("coins", ""));
    // An empty file is still a file: the optional holds an empty string, unlike the missing file
    // above.
    EXPECT_EQ(folder.read("coins").value(), "");

    // The order is compared too, so list() can't just pass on the directory order, which the file
    // system leaves open.
    EXPECT_EQ(folder.list(), (std::vector<std::string>{"coins", "m1sh"}));
    EXPECT_TRUE(folder.remove("coins"));
    EXPECT_TRUE(folder.remove("coins"));  // already gone is still success
    EXPECT_EQ(folder.list(), (std::vector<std::string>{"m1sh"}));
}

TEST_F(SaveFolderTest, RemoveAllFilesLeavesSubFolders) {
    ASSERT_TRUE(folder.write("a", "1"));
    ASSERT_TRUE(folder.write("b", "2"));
    std::filesystem::create_directories(folder.root() + "/replays/old");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // removal below.
    std::ofstream(folder.root() + "/replays/old/r1") << "x";

    EXPECT_EQ(folder.removeAllFiles(), 2);
    EXPECT_TRUE(folder.list().empty());
    EXPECT_EQ(folder.listFolders(), (std::vector<std::string>{"replays"}));
    EXPECT_TRUE(std::filesystem::exists(folder.root() + "/replays/old/r1"));

    EXPECT_TRUE(folder.removeFolder("replays"));
    EXPECT_TRUE(folder.listFolders().empty());
}

TEST_F(SaveFolderTest, ListOfMissingFolderIsEmpty) {
    EXPECT_TRUE(folder.list().empty());
    EXPECT_EQ(folder.removeAllFiles(), 0);
}

TEST_F(SaveFolderTest, RefusedNamesNeverTouchTheDisk) {
    // A file beside the folder that an escaping name would reach.
    std::filesystem::create_directories(folder.root());
    std::ofstream(dir / "outside") << "keep";
    // The last name has a zero byte inside. A C-style path call would stop there and reach
    // "coins", so the check must cover the full length.
    const std::string names[] = {"", ".", "..", "../outside", "a/b", "..\\outside", "/etc/passwd",
                                 std::string("coins\0x", 7)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A new capture for each name, so that an earlier refusal can't satisfy the check for the
        // message.
        LogCapture log;
        EXPECT_FALSE(SaveFolder::isValidName(name));
        EXPECT_FALSE(folder.write(name, "bad"));
        EXPECT_FALSE(folder.writeAtomic(name, "bad"));
        EXPECT_FALSE(folder.read(name).has_value());
        EXPECT_FALSE(folder.exists(name));
        EXPECT_FALSE(folder.remove(name));
        EXPECT_FALSE(folder.removeFolder(name));
        EXPECT_EQ(folder.pathOf(name), "");
        EXPECT_TRUE(log.contains("refused file name"));
    }
    std::ifstream in(dir / "outside");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
    EXPECT_TRUE(folder.list().empty());
}

TEST_F(SaveFolderTest, NamesThatLookOddButStayInside) {
    // Dots matter only when "." or ".." is the whole name; a plain search for ".." would wrongly
    // turn away "a..b".
    for (const char* name : {"...", ".hidden", "boost1", "a..b", "with space"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SaveFolder::isValidName(name));
        ASSERT_TRUE(folder.write(name, name));
        EXPECT_EQ(folder.read(name).value(), name);
    }
}

TEST(SaveFolderDefault, FollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // A later setenv may invalidate what getenv returned, so the text is copied now. Afterwards
    // the pointers only tell whether each variable was set.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    setenv("XDG_DATA_HOME", "/data/x", 1);
    EXPECT_EQ(SaveFolder::defaultRoot(), "/data/x/slopes/saves");
    setenv("XDG_DATA_HOME", "", 1);  // empty means unset
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(SaveFolder::defaultRoot(), "/home/p/.local/share/slopes/saves");

    // A variable that was unset is removed again rather than left empty, because the environment
    // is shared by the whole process.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}

}  // namespace
