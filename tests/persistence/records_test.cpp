// Records through the save folder: defaults, saving and loading by key, derived mission
// records, failed loads, invalid keys, and the mission record's operations.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interop_cases.h"
#include "persistence/clean_up_directories.h"
#include "persistence/data_serializer.h"
#include "persistence/mission_containers.h"
#include "persistence/named_containers.h"
#include "persistence/record_codec.h"
#include "persistence/value_containers.h"
#include "platform/engine/files.h"
#include "test_support.h"

namespace slopes::test {
namespace {

namespace fs = std::filesystem;

using RecordsTest = SaveFolderTest;

// Sorted, because directory_iterator gives no fixed order and the tests compare whole lists. Dot
// files and folders are listed too, so leftovers show up; sub-folders are not entered.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Pins down the starting value of each record kind. A changed default would alter what a player
// without a save file starts with, so it should fail here.
TEST_F(RecordsTest, CreateWithoutAFileGivesDefaultsAndWritesNothing) {
    struct Case {
        std::unique_ptr<DataContainer> record;
        std::string expected;
    };
    // Filled with push_back because Case holds a unique_ptr, which cannot be copied out of an
    // initializer list.
    std::vector<Case> cases;
    cases.push_back({DataContainer::create<BoolContainer>("TutorialPlayed"), "class BoolContainer\ndata: false\npath: \"TutorialPlayed\"\n"});
    cases.push_back({DataContainer::create<IntContainer>("coins"), "class IntContainer\ndata: 0\npath: \"coins\"\n"});
    cases.push_back({DataContainer::create<LongContainer>("hiscore"), "class LongContainer\ndata: 0\npath: \"hiscore\"\n"});
    // Text, list and dictionary records start as null, meaning no value at all, which is not the
    // same as the empty list that LocalHighScoreContainer starts with.
    cases.push_back({DataContainer::create<StringContainer>("selectedCharacter"),
                     "class StringContainer\ndata: null\npath: \"selectedCharacter\"\n"});
    cases.push_back({DataContainer::create<ListContainer>("u_c"), "class ListContainer\ndata: null\npath: \"u_c\"\n"});
    cases.push_back({DataContainer::create<DictionaryContainer>("abdata"),
                     "class DictionaryContainer\ndata: null\npath: \"abdata\"\n"});
    cases.push_back({DataContainer::create<LocalHighScoreContainer>("localhi"),
                     "class LocalHighScoreContainer\nscores: []\npath: \"localhi\"\n"});
    cases.push_back({DataContainer::create<AudioSettingsContainer>("sndsetup"),
                     "class AudioSettingsContainer\nisMutedSFX: false\nisMutedMusic: false\npath: \"sndsetup\"\n"});
    cases.push_back({DataContainer::create<InputSelectionContainer>("fv_input"),
                     "class InputSelectionContainer\ninputSelectionIntorduced: false\nuseSlider: false\npath: \"fv_input\"\n"});
    // randomRoot starts at -1, and so does the index of the mission shell below; the other numbers
    // start at 0.
    cases.push_back({DataContainer::create<DailyChallengeContainer>("dailyc"),
                     "class DailyChallengeContainer\nlastSaved: 0\nrandomRoot: -1\nlastWord: null\ncumulativeCount: 0\n"
                     "currentLetterCount: 0\npath: \"dailyc\"\n"});
    cases.push_back({DataContainer::create<MissionShellDataContainer>("m1sh"),
                     "class MissionShellDataContainer\nindex: -1\nmissionType: 0\npath: \"m1sh\"\n"});
    cases.push_back({DataContainer::create<MissionDataContainer>("m1"),
                     "class MissionDataContainer\ntype: 0\ncompletionType: 0\nrequiredCount: 0\ncount: 0\n"
                     "isAchievement: false\npath: \"m1\"\n"});
    for (Case& c : cases) EXPECT_EQ(dump(*c.record), c.expected);
    // Creating a record must not touch the disk: a file appears when something is saved.
    EXPECT_TRUE(filesIn(folder()).empty());
}

TEST_F(RecordsTest, EveryKindSavedComesBackEqualUnderItsKey) {
    // Everything is saved before anything is loaded, so a save that spilled into another key's
    // file would show below.
    for (InteropCase& c : interopCases()) {
        ASSERT_TRUE(c.record->save()) << c.name;
        EXPECT_TRUE(fs::is_regular_file(file(c.name))) << c.name;
    }
    // The cases are built anew, so the loaded records are compared with untouched ones and not
    // with the objects that were saved.
    for (InteropCase& c : interopCases()) {
        // Asked for as the base class: the file itself says which class to make.
        std::unique_ptr<DataContainer> back = DataSerializer::load<DataContainer>(c.name);
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(dump(*back), dump(*c.record));
    }
    // Nothing but the records: no temporary files left over.
    EXPECT_EQ(filesIn(folder()).size(), interopCases().size());
}

// Saves build their paths and bytes in kept buffers: a long key, then a short one, then the
// long one again, each lands in its own file with its own record's bytes.
TEST_F(RecordsTest, SavesOneAfterAnotherEachWriteTheirOwnFileWhole) {
    // The key and the text are both too long for the usual in-place buffer of a short std::string,
    // while the second record's key is one character, so a kept buffer has to shrink and grow
    // again.
    auto longKey = DataContainer::create<StringContainer>("selectedCharacterOfTheLongestName");
    longKey->data = std::string("Panda with a name long enough to need the heap");
    auto shortKey = DataContainer::create<IntContainer>("c");
    shortKey->data = 7;
    for (int round = 0; round < 2; ++round) {
        // Long, short, long: a tail left from the long path or bytes would spoil the short record,
        // and a buffer cut for the short one would spoil the last save.
        ASSERT_TRUE(longKey->save());
        ASSERT_TRUE(shortKey->save());
        ASSERT_TRUE(longKey->save());
        EXPECT_EQ(readBytes(file("selectedCharacterOfTheLongestName")), encodeRecord(*longKey));
        EXPECT_EQ(readBytes(file("c")), encodeRecord(*shortKey));
        // Exactly two files: a path put together wrongly would add a third name.
        EXPECT_EQ(filesIn(folder()), (std::vector<std::string>{"c", "selectedCharacterOfTheLongestName"}));
        // Changed for the second round, so the file from the first round cannot pass for the new
        // one.
        shortKey->data = 12345678;
    }
}

TEST_F(RecordsTest, MissionSlotOfADerivedKindLoadsAsTheBaseAndKeepsItsFilter) {
    // The slot is later opened as a plain mission record. Its filter is a member of the derived
    // class, so it survives only if loading makes the stored class.
    MissionDataContainerPowerup stored;
    stored.path = "m1";
    stored.type = MissionType::CollectPowerup;
    stored.requiredCount = 10;
    stored.count = 4;
    stored.powerup = PowerupId::convertToCoins;
    ASSERT_TRUE(stored.save());

    std::unique_ptr<MissionDataContainer> slot = DataContainer::create<MissionDataContainer>("m1");
    auto* powerup = dynamic_cast<MissionDataContainerPowerup*>(slot.get());
    // A hard stop, because the lines below use the pointer.
    ASSERT_NE(powerup, nullptr);
    EXPECT_EQ(powerup->powerup, PowerupId::convertToCoins);
    EXPECT_EQ(powerup->count, 4);

    // Saved again through the base, it is still the derived kind.
    slot->incrementCount();
    // The count is now 5 and the pointer is of the base type; writing only the base members here
    // would lose the powerup.
    ASSERT_TRUE(slot->save());
    EXPECT_EQ(dump(*DataSerializer::load<MissionDataContainer>("m1")), dump(*slot));
}

TEST_F(RecordsTest, LoadedRecordBelongsToTheKeyItCameFrom) {
    // A record saved under another key keeps "m2" inside the file "m1"...
    IntContainer original;
    // save(key) picks the file by its argument and leaves `path` alone, so the file "m1" holds a
    // record whose own path reads "m2".
    original.path = "m2";
    original.data = 5;
    ASSERT_TRUE(original.save("m1"));
    // Gives "m2" a value of its own, so that overwriting it by mistake would be visible.
    IntContainer other;
    other.data = 99;
    ASSERT_TRUE(other.save("m2"));

    // ...but once loaded from "m1" it saves back to "m1", never over "m2".
    std::unique_ptr<IntContainer> loaded = DataContainer::create<IntContainer>("m1");
    // Loading replaces the stored path with the key that was asked for.
    EXPECT_EQ(loaded->path, "m1");
    loaded->data = 6;
    ASSERT_TRUE(loaded->save());
    // If the stored path had been kept, the save would have gone to "m2": "m1" would still read 5
    // and "m2" would read 6.
    EXPECT_EQ(DataContainer::create<IntContainer>("m1")->data, 6);
    EXPECT_EQ(DataContainer::create<IntContainer>("m2")->data, 99);
}

// Four ways for a file to be useless to the caller take the same path: defaults are returned, the
// cause is logged, and the file is renamed to "coins.bad" so its bytes are not lost.
TEST_F(RecordsTest, UnreadableFileGivesDefaultsIsLoggedAndKeptAsideThroughLaterSaves) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> content;
    };
    // One valid int record serves two cases: cut in half it cannot be decoded, and whole it
    // decodes but is not the BoolContainer asked for.
    IntContainer wrongKind;
    wrongKind.data = 7;
    std::vector<std::uint8_t> truncated = encodeRecord(wrongKind);
    truncated.resize(truncated.size() / 2);
    const std::vector<Case> cases = {
        {"garbage", {'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'c', 'o', 'r', 'd'}},
        {"empty", {}},
        {"truncated", truncated},
        {"another record kind", encodeRecord(wrongKind)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder; otherwise the previous case's set-aside copy
        // would still be there.
        for (const std::string& name : filesIn(folder())) fs::remove_all(folder() / name);
        writeBytes(file("coins"), c.content);
        LogCapture log;
        std::unique_ptr<BoolContainer> record = DataContainer::create<BoolContainer>("coins");
        EXPECT_FALSE(record->data);
        // The defaults carry the key, so saving them later writes to the right place.
        EXPECT_EQ(record->path, "coins");
        EXPECT_TRUE(log.contains("\"coins\"")) << "the log names the key";
        EXPECT_FALSE(fs::exists(file("coins")));
        EXPECT_EQ(readBytes(file("coins.bad")), c.content) << "the unreadable bytes are kept";

        // Saving defaults over it does not take the evidence away.
        ASSERT_TRUE(record->save());
        // The new record takes the name "coins", which the rename has freed, so "coins.bad" keeps
        // the old bytes.
        EXPECT_EQ(readBytes(file("coins.bad")), c.content);
        EXPECT_FALSE(DataContainer::create<BoolContainer>("coins")->data);
    }
}

// Set-aside copies are limited in number. With three kept, as the names below expect, five rounds
// write the marks 1 to 5, and the folder ends with 5, 4 and 3; the marks 1 and 2 have been
// dropped.
TEST_F(RecordsTest, TheLastFewSetAsideCopiesAreKeptNewestFirst) {
    for (std::uint8_t round = 1; round <= DataSerializer::KEPT_BAD_COPIES + 2; ++round) {
        // The round number is the last byte, so each copy can be told apart afterwards.
        writeBytes(file("coins"), {'b', 'a', 'd', round});
        LogCapture log;
        EXPECT_FALSE(DataContainer::create<IntContainer>("coins")->data);
        // The damaged file was moved aside by the line above, so this starts from defaults and
        // puts a good record under the key before the next round damages it.
        ASSERT_TRUE(DataContainer::create<IntContainer>("coins")->save());
    }
    const std::uint8_t newest = DataSerializer::KEPT_BAD_COPIES + 2;
    // The newest copy has the plain ".bad" name, and older ones move up by one number each time.
    EXPECT_EQ(readBytes(file("coins.bad")), (std::vector<std::uint8_t>{'b', 'a', 'd', newest}));
    EXPECT_EQ(readBytes(file("coins.bad.1")), (std::vector<std::uint8_t>{'b', 'a', 'd', std::uint8_t(newest - 1)}));
    EXPECT_EQ(readBytes(file("coins.bad.2")), (std::vector<std::uint8_t>{'b', 'a', 'd', std::uint8_t(newest - 2)}));
    EXPECT_EQ(filesIn(folder()), (std::vector<std::string>{"coins", "coins.bad", "coins.bad.1", "coins.bad.2"}));
}

TEST_F(RecordsTest, TheWarningNeverEchoesBytesFromTheFile) {
    // A record whose class name holds terminal escapes, a newline and a bell.
    IntContainer record;
    std::vector<std::uint8_t> bytes = encodeRecord(record);
    // Both strings are twelve characters long, so the bytes can be swapped in place and nothing
    // else in the record shifts; the reader then gets as far as the strange class name.
    const std::string name = "IntContainer", hostile = "\x1b[31mBAD\n\r\x07!";
    ASSERT_EQ(name.size(), hostile.size());
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    std::copy(hostile.begin(), hostile.end(), at);
    writeBytes(file("coins"), bytes);

    LogCapture log;
    EXPECT_FALSE(DataContainer::create<IntContainer>("coins")->data);
    // Without a logged line the loop below would check nothing and still pass.
    ASSERT_FALSE(log.lines().empty());
    // Values below 0x20 are control characters, newline included. The cast is needed because char
    // may be signed, and a byte above 0x7f would then compare as negative.
    for (const std::string& line : log.lines())
        for (char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line;
    // The escape byte is still reported, but spelled out as the four printable characters \x1b.
    EXPECT_TRUE(log.contains("\\x1b")) << log.lines().front();
}

// A folder can sit where a save needs a file: under the temporary name, the key, or the names for
// set-aside copies. The save must get through in each case instead of failing at every launch.
TEST_F(RecordsTest, FoldersInTheWayOfASaveAreMovedAsideOrCleared) {
    struct Case {
        const char* what;
        std::vector<std::string> folders;  // made non-empty, before the save
    };
    const Case cases[] = {
        {"the temporary name is a folder", {".coins.tmp"}},
        {"the key and its set-aside copy are folders", {"coins", "coins.bad"}},
        {"every set-aside name is a folder", {"coins", "coins.bad", "coins.bad.1", "coins.bad.2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : filesIn(folder())) fs::remove_all(folder() / name);
        for (const std::string& f : c.folders) {
            // The folder has a sub-folder with a file in it, so a call that deletes only empty
            // folders is not enough to clear the way.
            fs::create_directories(folder() / f / "inside");
            std::ofstream(folder() / f / "inside" / "file") << "x";
        }
        LogCapture log;
        // One launch loads (and finds the folder), then saves; the next one reads it back.
        std::unique_ptr<IntContainer> loaded = DataContainer::create<IntContainer>("coins");
        // The folder is no record, so loading gave defaults; 42 then shows that the value read
        // back comes from this save.
        loaded->data = 42;
        ASSERT_TRUE(loaded->save()) << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_EQ(DataContainer::create<IntContainer>("coins")->data, 42);
        // The temporary name must be free again after the save, in the case where a folder held it
        // too.
        EXPECT_FALSE(fs::exists(folder() / ".coins.tmp"));
    }
}

TEST_F(RecordsTest, AFolderThatCannotBeWrittenIsSaidOnce) {
    EXPECT_TRUE(DataSerializer::checkFolderWritable());
    // Under a file, the folder can never be made.
    std::ofstream(folder() / "plain") << "x";
    // The save root is shared by the whole process, so the old one is kept and put back.
    const std::string previous = engine::SaveFolder::get().root();
    engine::SaveFolder::get().setRoot((folder() / "plain" / "saves").string());
    LogCapture log;
    EXPECT_FALSE(DataSerializer::checkFolderWritable());
    // Restored before the ASSERT below: a failed ASSERT leaves the test at once, and the root
    // would stay on the unusable folder.
    engine::SaveFolder::get().setRoot(previous);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("cannot be written")) << log.lines().front();
}

TEST_F(RecordsTest, InvalidKeysAreRefusedAndNeverReachOutsideTheFolder) {
    // The place that "../outside" would lead to, checked at the end of the test.
    const fs::path outside = folder().parent_path() / "outside";
    // The last key is built with its length given, because a plain literal would stop at the zero
    // byte and become "co", which is a valid key. "a..b" is refused although it names no parent
    // folder: two dots in a row are not allowed anywhere.
    const std::vector<std::string> keys = {
        "", ".", "..", "../outside", "a/b", "/tmp/x", "a\\b", "..hidden", "a..b", std::string("co\0ins", 6),
    };
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        LogCapture log;
        IntContainer record;
        record.data = 1;
        EXPECT_FALSE(DataSerializer::isValidKey(key));
        // Every operation refuses the key in its own way: save and remove return false, load
        // returns null, and create still gives a usable record with defaults.
        EXPECT_FALSE(record.save(key));
        EXPECT_EQ(DataSerializer::load<IntContainer>(key), nullptr);
        EXPECT_EQ(DataContainer::create<IntContainer>(key)->data, 0);
        EXPECT_FALSE(DataSerializer::remove(key));
        EXPECT_FALSE(log.lines().empty());
    }
    EXPECT_TRUE(filesIn(folder()).empty());
    EXPECT_FALSE(fs::exists(outside));
    // A single dot is fine, at the start or in the middle; the rule is about double dots and a
    // name that is nothing but dots.
    for (const char* key : {"coins", "boost1", "m1sh", ".dotted", "a.b"}) EXPECT_TRUE(DataSerializer::isValidKey(key)) << key;
}

TEST_F(RecordsTest, SavingRaisesTheSavedEventWithTheKey) {
    // Static, so that the handler can reach it without capturing anything.
    static std::vector<std::string> saved;
    // A static outlives the test body, so entries from an earlier run in the same process are
    // dropped first.
    saved.clear();
    const auto handler = [](std::string_view key) { saved.emplace_back(key); };
    // The owner and the handler together name the subscription, and remove below takes the same
    // pair.
    DataSerializer::recordSavedEvent().add(this, handler);
    IntContainer record;
    record.path = "coins";
    record.save();
    // The event carries the key that was used, "tickets", not the record's path, which is still
    // "coins". The refused key on the next line raises nothing.
    record.save("tickets");
    record.save("bad/key");
    // Taken off before the test object goes away, since the event outlives it.
    DataSerializer::recordSavedEvent().remove(this, handler);
    EXPECT_EQ(saved, (std::vector<std::string>{"coins", "tickets"}));
}

TEST_F(RecordsTest, RemoveDeletesTheRecordsFile) {
    IntContainer record;
    record.path = "m1";
    record.data = 3;
    ASSERT_TRUE(record.save());
    EXPECT_TRUE(DataSerializer::remove("m1"));
    EXPECT_FALSE(fs::exists(file("m1")));
    // Removing is about the end state: a missing file gives true, unlike an invalid key, which
    // gives false.
    EXPECT_TRUE(DataSerializer::remove("m1")) << "no file left is success";
}

// A mission slot changes its record class without losing progress: the old record hands its path,
// type, completion type and both counts to the replacement, which keeps its own filter.
TEST_F(RecordsTest, ReplaceDataContainerCarriesProgressOverAndSaves) {
    MissionDataContainer old;
    old.path = "m2";
    old.type = MissionType::UseBoost;
    old.completionType = MissionCompletionType::InOnePlay;
    old.requiredCount = 3;
    old.count = 2;
    old.isAchievement = true;

    auto replacement = std::make_unique<MissionDataContainerBoost>();
    replacement->boost = BoostId::scoreMultiplier;
    // The replacement is moved in and comes back under its own type, so the caller owns the
    // filled-in record.
    std::unique_ptr<MissionDataContainerBoost> now = old.replaceDataContainer(std::move(replacement));
    EXPECT_EQ(now->path, "m2");
    EXPECT_EQ(now->type, MissionType::UseBoost);
    EXPECT_EQ(now->completionType, MissionCompletionType::InOnePlay);
    EXPECT_EQ(now->requiredCount, 3);
    EXPECT_EQ(now->count, 2);
    EXPECT_FALSE(now->isAchievement) << "not one of the members carried over";
    EXPECT_EQ(now->boost, BoostId::scoreMultiplier);
    // The test never calls save itself, so what create reads from "m2" was written by
    // replaceDataContainer.
    EXPECT_EQ(dump(*DataContainer::create<MissionDataContainer>("m2")), dump(*now));
}

// Three ways of changing a count, with different limits. The result is true when a call brings the
// count from below the goal to the goal or beyond, so a mission that is already complete is not
// reported again.
TEST(MissionCount, IncrementAndSet) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    enum class Op { Increment, IncrementBy, Set };
    struct Case {
        const char* what;
        std::int32_t count, required;
        Op op;
        // Not used by the plain step, where it is 0.
        std::int32_t argument;
        std::int32_t expectedCount;
        bool expectedReached;
    };
    // An amount clamps the sum between 0 and the goal: 8 + 5 = 13 gives 10, and -5 + 1 = -4 gives
    // 0. The plain step has no such cap and goes from 10 to 11, stopping only at the largest
    // int32. Setting stores even 15 for a goal of 10, but a count already above the goal falls
    // back to the goal.
    const std::vector<Case> cases = {
        {"step below", 3, 10, Op::Increment, 0, 4, false},
        {"step reaches", 9, 10, Op::Increment, 0, 10, true},
        {"step past is not capped", 10, 10, Op::Increment, 0, 11, false},
        {"step at the top saturates", kMax, kMax, Op::Increment, 0, kMax, false},
        {"amount clamps and reaches", 8, 10, Op::IncrementBy, 5, 10, true},
        {"amount again at the goal", 10, 10, Op::IncrementBy, 5, 10, false},
        {"negative amount changes nothing", 8, 10, Op::IncrementBy, -1, 8, false},
        {"zero amount", 8, 10, Op::IncrementBy, 0, 8, false},
        {"huge amount cannot overflow", kMax - 1, kMax, Op::IncrementBy, kMax, kMax, true},
        {"count above the goal clamps down", 12, 10, Op::IncrementBy, 0, 10, false},
        {"negative count clamps up to zero", -5, 10, Op::IncrementBy, 1, 0, false},
        {"set below", 2, 10, Op::Set, 5, 5, false},
        {"set reaches", 2, 10, Op::Set, 10, 10, true},
        {"set past the goal is kept", 2, 10, Op::Set, 15, 15, true},
        {"set from above the goal uses the goal", 12, 10, Op::Set, 3, 10, false},
        {"set lower from at the goal", 10, 10, Op::Set, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MissionDataContainer m;
        m.count = c.count;
        m.requiredCount = c.required;
        // Starts as false and is set by each of the three operations, so no row reads a leftover
        // result.
        bool reached = false;
        switch (c.op) {
            case Op::Increment: reached = m.incrementCount(); break;
            case Op::IncrementBy: reached = m.incrementCount(c.argument); break;
            case Op::Set: reached = m.setCount(c.argument); break;
        }
        EXPECT_EQ(m.count, c.expectedCount);
        EXPECT_EQ(reached, c.expectedReached);
    }
}

// Names are made once per enumeration and kept: kinds with as many members as another keep
// their own names, and a value without a member reads as its number, each time alike.
TEST(MissionText, EnumerationNamesAreEachKindsOwnAndStay) {
    // Several enumerations are asked in turn, so names kept in one store and mixed up between
    // kinds would show here.
    EXPECT_EQ(toString(MissionCompletionType::InOnePlay), "InOnePlay");
    EXPECT_EQ(toString(PowerupId::convertToCoins), "convertToCoins");
    EXPECT_EQ(toString(BoostId::scoreMultiplier), "scoreMultiplier");
    EXPECT_EQ(toString(CharacterAbility::DistanceMultiplier), "DistanceMultiplier");
    EXPECT_EQ(toString(ObstacleGroup::OTHER), "OTHER");
    EXPECT_EQ(toString(MissionType::CollectSpecificFollower), "CollectSpecificFollower");
    // Bound as a reference on purpose: toString returns a string that is kept, and callers may
    // hold on to it.
    const std::string& unknown = toString(static_cast<PowerupId>(-7));
    EXPECT_EQ(unknown, "-7");
    EXPECT_EQ(toString(static_cast<CharacterAbility>(99)), "99");
    // The same value gives the same object, not an equal copy, and the lookup in between for
    // another enumeration has neither moved nor changed it.
    EXPECT_EQ(&toString(static_cast<PowerupId>(-7)), &unknown);
    EXPECT_EQ(unknown, "-7");
}

TEST(MissionText, LogForms) {
    // The parts are the type, the completion type, the required count and the count; a derived
    // record adds its filter at the end.
    MissionDataContainer plain;
    plain.type = MissionType::CollectCoins;
    plain.completionType = MissionCompletionType::InOnePlay;
    plain.requiredCount = 500;
    plain.count = 12;
    EXPECT_EQ(plain.toString(), "[MissionDataContainer] CollectCoins InOnePlay 500 12");

    MissionDataContainerObstacle obstacle;
    obstacle.type = MissionType::DangerObstacle;
    obstacle.requiredCount = 5;
    obstacle.obstacle = ObstacleGroup::OTHER;
    EXPECT_EQ(obstacle.toString(), "[MissionDataContainer] DangerObstacle Cumulative 5 0 OTHER");
    // Logging usually has only the base type at hand, so the filter must appear through a base
    // reference as well.
    const MissionDataContainer& asBase = obstacle;
    EXPECT_EQ(asBase.toString(), obstacle.toString());

    // Fields left alone print the name of their zero value: SurviveDistance for the type and
    // Cumulative for the completion type.
    MissionDataContainerBoost boost;
    boost.boost = BoostId::headstart;
    EXPECT_EQ(boost.toString(), "[MissionDataContainer] SurviveDistance Cumulative 0 0 headstart");
    MissionDataContainerAbility ability;
    ability.ability = static_cast<CharacterAbility>(42);
    EXPECT_EQ(ability.toString(), "[MissionDataContainer] SurviveDistance Cumulative 0 0 42")
        << "a value without a member prints as its number";
    // The filter has a default as well, so even an untouched powerup record prints one.
    MissionDataContainerPowerup powerup;
    EXPECT_EQ(powerup.toString(), "[MissionDataContainer] SurviveDistance Cumulative 0 0 scoreMultiplier");

    MissionShellDataContainer shell;
    shell.index = 3;
    shell.missionType = MissionType::FailYeti;
    EXPECT_EQ(shell.toString(), "[MissionShellDataContainer: index 3 missionType FailYeti]");
}

using CleanUpTest = SaveFolderTest;

TEST_F(CleanUpTest, EmptiesTheFolderAndItsSubFoldersButNothingOutside) {
    // A sibling of the save folder, with a name derived from it, which the link below points to.
    const fs::path outside = folder().parent_path() / (folder().filename().string() + "-outside");
    fs::create_directories(outside);
    std::ofstream(outside / "keep") << "x";
    std::ofstream(folder() / "coins") << "1";
    // Dot files count as content too, the temporary name of an interrupted save among them.
    std::ofstream(folder() / ".coins.tmp") << "1";
    fs::create_directories(folder() / "sub" / "deeper");
    std::ofstream(folder() / "sub" / "deeper" / "file") << "2";
    // The dangerous case for a recursive delete: following this link would remove the file in the
    // folder outside.
    fs::create_directory_symlink(outside, folder() / "link");

    CleanUpDirectories::clearFolder(folder().string());
    EXPECT_TRUE(fs::exists(folder()));
    EXPECT_TRUE(filesIn(folder()).empty());
    EXPECT_TRUE(fs::exists(outside / "keep")) << "a link is deleted, not followed";
    // This folder lies beside the save folder, so the test removes it itself.
    fs::remove_all(outside);

    // Clearing a folder that does not exist does nothing: no exception, and the folder is not
    // created.
    CleanUpDirectories::clearFolder((folder() / "missing").string());
    EXPECT_FALSE(fs::exists(folder() / "missing"));
}

TEST_F(CleanUpTest, ComponentWipesTheSaveFolderWhenCreated) {
    IntContainer record;
    record.path = "coins";
    ASSERT_TRUE(record.save());
    CleanUpDirectories wipe;
    // Called by hand, since the component is a plain local here and no game object owns it.
    wipe.awake();
    EXPECT_TRUE(filesIn(folder()).empty());
}

}  // namespace
}  // namespace slopes::test

namespace slopes::test {
namespace {

// A kill mid-save leaves ".<key>.tmp"; the next start removes it only where the key's own
// record is whole, and never anything else in the folder.
TEST_F(SaveFolderTest, LeftoverTemporaryFilesGoOnlyWhereTheRecordIsWhole) {
    IntContainer coins;
    coins.path = "coins";
    coins.data = 12;
    ASSERT_TRUE(coins.save());
    std::ofstream(file("broken"), std::ios::binary) << "not a record";
    // `folder` says whether the entry is made as a folder, and `kept` whether it must still be
    // there after the cleaning.
    struct Entry {
        const char* name;
        bool folder;
        bool kept;
    };
    const Entry entries[] = {
        {".coins.tmp", false, false},   // the record is whole: the leftover goes
        {".broken.tmp", false, true},   // the record is damaged: keep what may be newer
        {".missing.tmp", false, true},  // no record at all
        {".hiscore.tmp", true, true},   // a folder is never ours to delete
        {"coins.tmp", false, true},     // not a temporary name
        {"notes.txt", false, true},
    };
    // The leftovers hold "partial", which is no record, so none of them could stand in for the
    // real one.
    for (const Entry& e : entries) {
        if (e.folder)
            fs::create_directories(file(e.name) / "inside");
        else
            std::ofstream(file(e.name), std::ios::binary) << "partial";
    }
    LogCapture log;
    // The result is the number of files removed: of the six entries only ".coins.tmp" goes,
    // because "coins" itself loads.
    EXPECT_EQ(DataSerializer::removeLeftoverTemps(), 1);
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(fs::exists(file(e.name)), e.kept);
    }
    EXPECT_TRUE(log.contains("removed 1 temporary file"));
    // The record beside the removed leftover is untouched and still gives 12.
    EXPECT_EQ(DataContainer::create<IntContainer>("coins")->data, 12);
}

}  // namespace
}  // namespace slopes::test
