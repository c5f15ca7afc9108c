/*
 * Checks how the character roster starts from, and writes back to, its two save records: the
 * selected name and the owned names. Each test gets a scratch save folder and a reset world, puts
 * records and head templates in place, then calls Initialize and compares the result in memory and
 * on disk. Templates and records have to exist before Initialize, and the managers are static, so
 * the fixture resets them around every test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "characters/character.h"
#include "characters/character_managment.h"
#include "characters/unlocked_characters.h"
#include "persistence/data_serializer.h"
#include "persistence/value_containers.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

using namespace slopes;
namespace fs = std::filesystem;

namespace {

class RosterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seed and test name make the path, so tests with different names do not share a
        // folder. A repeat of the same test can get the same path, so anything left there is
        // removed first.
        dir = fs::temp_directory_path() / ("slopes_roster_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Read before setRoot replaces it, so TearDown can hand the old root back to whatever runs
        // next.
        previousRoot = engine::SaveFolder::get().root();
        engine::SaveFolder::get().setRoot(dir.string());
        engine::World::reset();
        CharacterManagment::reset();
        // Panda is the fallback selection, so its head has to exist in every test; other heads are
        // registered only where a case needs them.
        registerHead("Panda");
        engine::world().registerTemplate("Follower", [](engine::World& w) { return w.createObject("Follower"); });
    }
    void TearDown() override {
        CharacterManagment::reset();
        engine::SaveFolder::get().setRoot(previousRoot);
        fs::remove_all(dir);
    }
    static void registerHead(const std::string& name) {
        engine::world().registerTemplate(CharacterManagment::headPath(name),
                                         [](engine::World& w) { return w.createObject("head"); });
    }
    static void saveSelection(const std::string& name) {
        StringContainer record;
        record.path = CharacterManagment::SELECTED_CHARACTER_DATA_PATH;
        record.data = name;
        ASSERT_TRUE(record.save());
    }
    static void saveOwned(std::vector<std::string> names) {
        ListContainer record;
        record.path = UnlockedCharacters::SAVE_KEY;
        record.data.emplace();
        for (auto& n : names) record.data->push_back(n);
        ASSERT_TRUE(record.save());
    }
    // Loads the record again instead of asking the live container, so it sees what was really
    // written. A missing record or null list gives an empty vector, and a null entry becomes
    // "<null>".
    static std::vector<std::string> ownedOnDisk() {
        std::vector<std::string> names;
        auto stored = DataSerializer::load<ListContainer>(UnlockedCharacters::SAVE_KEY);
        if (stored && stored->data)
            for (const Text& t : *stored->data) names.push_back(t.value_or("<null>"));
        return names;
    }
    static std::string selectionOnDisk() {
        auto stored = DataSerializer::load<StringContainer>(CharacterManagment::SELECTED_CHARACTER_DATA_PATH);
        return stored && stored->data ? *stored->data : "<none>";
    }
    fs::path dir;
    std::string previousRoot;
};

TEST_F(RosterTest, FirstStartSelectsAndOwnsPandaAndWritesBothRecords) {
    // Static, so the captureless lambda can reach it. The assignment below matters when the test
    // is repeated in one process, as the initialiser runs only once.
    static int selectionEvents = 0;
    selectionEvents = 0;
    // Added before Initialize, since the event is raised during that call. The event is static and
    // outlives the test, so the listener is removed by its key right after.
    CharacterManagment::characterSelectionChanged.add(&selectionEvents, [] { ++selectionEvents; });
    CharacterManagment::Initialize();
    CharacterManagment::characterSelectionChanged.removeOwner(&selectionEvents);

    EXPECT_EQ(selectionEvents, 1);

    EXPECT_EQ(CharacterManagment::selectedCharacter(), "Panda");
    EXPECT_EQ(UnlockedCharacters::unlockedCount(), 1);
    EXPECT_TRUE(fs::exists(dir / "selectedCharacter"));
    EXPECT_TRUE(fs::exists(dir / "u_c"));
    EXPECT_EQ(selectionOnDisk(), "Panda");
    EXPECT_EQ(ownedOnDisk(), std::vector<std::string>{"Panda"});
}

TEST_F(RosterTest, SavedSelectionFallsBackToPandaUnlessItsHeadExists) {
    struct Case {
        const char* saved;
        bool headExists;
        bool owned;
        const char* expected;
    };
    // Koala is kept only when its head is registered and it is in the owned list. Taking away
    // either one, as in the second and third rows, gives Panda.
    const Case cases[] = {
        {"Koala", true, true, "Koala"},
        {"Koala", false, true, "Panda"},
        // A damaged record naming a character never bought gives nothing away.
        {"Koala", true, false, "Panda"},
        {"", false, false, "Panda"},
        {"../../etc/passwd", false, false, "Panda"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Gives each row a blank folder and fresh statics. TearDown has to come first: it puts the
        // earlier root back, and without that SetUp would record the scratch folder as
        // previousRoot.
        TearDown();
        SetUp();
        saveSelection(c.saved);
        if (c.owned) saveOwned({"Panda", c.saved});
        if (c.headExists) registerHead(c.saved);
        CharacterManagment::Initialize();
        EXPECT_EQ(CharacterManagment::selectedCharacter(), c.expected);
        EXPECT_EQ(selectionOnDisk(), c.expected);  // the fallback overwrites the bad record
        EXPECT_TRUE(UnlockedCharacters::isUnlocked(c.expected));
        EXPECT_EQ(UnlockedCharacters::isUnlocked(c.saved), c.owned) << "ownership changes only by buying";
    }
}

TEST_F(RosterTest, SelectionOfAnOwnedCharacterSurvivesARestart) {
    registerHead("Koala");
    CharacterManagment::Initialize();
    UnlockedCharacters::unlock("Koala");
    CharacterManagment::selectCharacter("Koala");
    // A new process: only the files remain.
    CharacterManagment::reset();
    // reset() cleared the managers but not the world, so Koala's head template is still registered
    // and the saved name is accepted.
    CharacterManagment::Initialize();
    EXPECT_EQ(CharacterManagment::selectedCharacter(), "Koala");
    EXPECT_EQ(ownedOnDisk(), (std::vector<std::string>{"Panda", "Koala"}));
}

TEST_F(RosterTest, SecondInitializeChangesNothingAndRaisesNothing) {
    CharacterManagment::Initialize();
    static int raised = 0;
    raised = 0;
    CharacterManagment::characterSelectionChanged.add(&raised, [] { ++raised; });
    CharacterManagment::Initialize();
    CharacterManagment::characterSelectionChanged.removeOwner(&raised);
    EXPECT_EQ(raised, 0);
    // A second run that filled the roster again would leave 60 entries.
    EXPECT_EQ(CharacterData::characters.size(), 30u);
}

TEST_F(RosterTest, RosterIsInTierOrderWithTierPricesRegardlessOfOwnership) {
    registerHead("Zebra");
    saveSelection("Zebra");
    // The saved selection is valid here, so nothing falls back to Panda and Panda is not added to
    // the owned list; hence its false in the table.
    saveOwned({"Zebra"});
    CharacterManagment::Initialize();
    ASSERT_EQ(CharacterData::characters.size(), 30u);
    struct Row {
        size_t index;
        const char* name;
        int price;
        bool owned;
    };
    // Rows sit at both edges of each ten-character tier: 0 and 9 cost 500, 10 and 19 cost 1500, 20
    // and 29 cost 3000. Zebra at 28 shows that being owned moves nobody forward.
    const Row rows[] = {
        {0, "Panda", 500, false}, {9, "Monkey", 500, false},   {10, "Polarbear", 1500, false},
        {19, "Wolf", 1500, false}, {20, "Tiger", 3000, false}, {28, "Zebra", 3000, true},
        {29, "Koala", 3000, false},
    };
    for (const Row& r : rows) {
        const Character* c = CharacterData::characters[r.index];
        EXPECT_EQ(c->characterName, r.name);
        EXPECT_EQ(c->price(), r.price) << r.name;
        EXPECT_EQ(c->unlocked, r.owned) << r.name;
    }
}

TEST_F(RosterTest, UnlockingAnOwnedCharacterReturnsFalseAndRaisesNothing) {
    CharacterManagment::Initialize();
    static int unlocks = 0;
    unlocks = 0;
    UnlockedCharacters::newCharacterUnlockedEvent.add(&unlocks, [] { ++unlocks; });
    Character* fox = CharacterData::find("Fox");
    ASSERT_NE(fox, nullptr);
    static int characterEvents = 0;
    characterEvents = 0;
    fox->characterUnlockedEvent.add(&characterEvents, [] { ++characterEvents; });

    EXPECT_TRUE(fox->unlock());
    EXPECT_FALSE(fox->unlock());
    // The same refusal by name: Panda was granted in Initialize, so both counts stay at Fox's
    // single unlock.
    EXPECT_FALSE(UnlockedCharacters::unlock("Panda"));
    UnlockedCharacters::newCharacterUnlockedEvent.removeOwner(&unlocks);

    EXPECT_EQ(unlocks, 1);
    EXPECT_EQ(characterEvents, 1);
    EXPECT_TRUE(fox->unlocked);
    EXPECT_EQ(ownedOnDisk(), (std::vector<std::string>{"Panda", "Fox"}));
}

// A well-typed but hostile owned list: what the unlock missions and achievements count is
// the characters really owned, so names outside the roster, null entries and repeats go
// (said once) and are not written back.
TEST_F(RosterTest, OwnedNamesOutsideTheRosterAndRepeatsAreDroppedOnceSaid) {
    struct Case {
        const char* what;
        std::vector<Text> saved;
        std::vector<std::string> owned;
        bool said;
    };
    std::vector<Text> forty(40, Text("Fox"));
    forty.insert(forty.begin(), Text("Panda"));
    // The last row has no selection record, so Panda is selected by default and joins the list
    // after Koala, the one saved name that survives.
    const Case cases[] = {
        {"clean", {"Panda", "Koala"}, {"Panda", "Koala"}, false},
        {"repeats", {"Panda", "Fox", "Fox"}, {"Panda", "Fox"}, true},
        {"forty copies", forty, {"Panda", "Fox"}, true},
        {"outside the roster", {"Panda", "Nobody", "../u_c", "", Text()}, {"Panda"}, true},
        {"no Panda", {"Nobody", "Koala"}, {"Koala", "Panda"}, true},
    };
    std::vector<std::string> lines;
    const int sink = engine::log::addSink([&lines](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ListContainer record;
        record.path = UnlockedCharacters::SAVE_KEY;
        record.data = c.saved;
        ASSERT_TRUE(record.save());
        lines.clear();
        CharacterManagment::Initialize();
        std::vector<std::string> owned;
        for (const Text& t : *UnlockedCharacters::container()->data) owned.push_back(t.value_or("<null>"));
        EXPECT_EQ(owned, c.owned);
        EXPECT_EQ(UnlockedCharacters::unlockedCount(), static_cast<int>(c.owned.size()));
        // Counts messages, not entries: forty copies lose 39 names but produce a single line.
        const auto dropped = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("save record \"u_c\": dropped") != std::string::npos;
        });
        EXPECT_EQ(dropped, c.said ? 1 : 0);
    }
    // The sink holds a reference to lines, so it has to go before that vector is destroyed.
    engine::log::removeSink(sink);
}

}  // namespace
