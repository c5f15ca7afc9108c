// Characters between runs, from the outside: a session buys a character through the
// select screen, buys two coin-multiplier levels, spins the slot machine once and plays;
// after a relaunch the same character skis with the upgrade in effect, and the reference
// serializer reads the records as it always did.
#include <gtest/gtest.h>


#include <string>

#include "../support/shell_commands.h"
#include "game_run.h"
#include "persistence/data_serializer.h"
#include "persistence/value_containers.h"
#include "platform/engine/files.h"

using integ::Device;
using integ::kMenuReady;
using integ::Launch;
using integ::Script;
using integ::Trace;
namespace fs = std::filesystem;
using slopes::testing_support::onPath;
using slopes::testing_support::runCommand;
using slopes::testing_support::shellQuoted;

namespace {

size_t findWith(const Trace& tr, std::string_view kind, const char* field, const integ::Json& value, size_t from = 0) {
    for (size_t i = tr.find(kind, {}, from); i != Trace::npos; i = tr.find(kind, {}, i + 1))
        if (tr[i].contains(field) && tr[i][field] == value) return i;
    return Trace::npos;
}

Script menuSession() {
    Script s;
    s.at(kMenuReady, "event DebugCoins")
        .at(kMenuReady + 0.1, "event DebugCoins")
        .at(kMenuReady + 0.2, "event DebugCoins")
        .at(4.5, "press CharactersButton")
        .at(5.5, "press Buy-Cat")
        .at(6.0, "press UpgradesButton")
        .at(6.5, "press Upgrade-CoinMultiplier")
        .at(7.0, "press Upgrade-CoinMultiplier")
        .at(7.5, "press UpgradeCloseButton")
        .at(8.0, "press SlotMachineButton")
        .at(8.5, "press SlotPlayButton")
        // A second tap while the reel runs takes nothing.
        .at(9.0, "press SlotPlayButton")
        .at(11.0, "press SlotCloseButton")
        .at(11.5, "press BackButton")
        .playFromMenu(12.0);
    return s;
}

}  // namespace

TEST(Characters, ABoughtCharacterSkisWithItsUpgradeAndAllOfItSurvivesARelaunch) {
    Device device;
    Launch first = device.launch(menuSession(), 20, 3);
    // The tap while the reel runs finds no button to press: the one line that fails, said
    // as such (exit 3).
    ASSERT_EQ(first.exitCode, 3) << first.errHead();
    EXPECT_NE(first.err.find("line 12: no widget named 'SlotPlayButton'"), std::string::npos) << first.errHead();
    const Trace& tr = first.trace;
    const size_t bought = findWith(tr, "characterBought", "name", "Cat");
    ASSERT_NE(bought, Trace::npos) << tr.excerpt();
    EXPECT_EQ(tr[bought]["price"], 500);
    EXPECT_NE(findWith(tr, "analytics", "name", "buy:Cat"), Trace::npos) << tr.excerpt();
    const size_t level2 = findWith(tr, "abilityUpgraded", "level", 2);
    ASSERT_NE(level2, Trace::npos) << tr.excerpt();
    EXPECT_EQ(tr[level2]["kind"], "CoinMultiplier");
    EXPECT_EQ(tr[level2]["price"], 500);
    ASSERT_EQ(tr.count("slotMachine"), 1u) << "one spin, however often the button is tapped\n" << tr.excerpt();
    const size_t spin = tr.find("slotMachine");
    EXPECT_EQ(tr[spin]["price"], 200);
    EXPECT_EQ(tr[spin]["new"], true);
    const std::string won = tr[spin]["name"];
    EXPECT_NE(won, "Cat");
    EXPECT_NE(won, "Panda");
    // The run that follows is the bought character's.
    const size_t started = tr.find("gameStartedEvent", {}, spin);
    ASSERT_NE(started, Trace::npos) << tr.excerpt(spin);
    const size_t skier = tr.find("characterLoaded", {}, started);
    ASSERT_NE(skier, Trace::npos) << tr.excerpt(started);
    EXPECT_EQ(tr[skier]["name"], "Cat");

    // A relaunch: the bot plays until a coin buddy joins at the bought level.
    Launch again = device.launch(Script(), 0, 3, std::vector<std::string>{"--bot", "--runs", "2"});
    ASSERT_EQ(again.exitCode, 0) << again.errHead();
    const Trace& t2 = again.trace;
    const size_t loaded = t2.find("characterLoaded");
    ASSERT_NE(loaded, Trace::npos) << t2.excerpt();
    EXPECT_EQ(t2[loaded]["name"], "Cat");
    const size_t buddy = t2.find("coinMultiplierAbility");
    ASSERT_NE(buddy, Trace::npos) << "no coin buddy joined in two bot runs\n" << t2.excerpt();
    EXPECT_EQ(t2[buddy]["level"], 2);
    EXPECT_FLOAT_EQ(t2[buddy]["multiplier"].get<float>(), 1.4f);

    // The records, as the game reads them.
    engine::SaveFolder::get().setRoot(device.saveDir().string());
    auto owned = slopes::DataSerializer::load<slopes::ListContainer>("u_c");
    ASSERT_TRUE(owned && owned->data);
    std::vector<std::string> names;
    for (const auto& n : *owned->data) names.push_back(n.value_or("<null>"));
    EXPECT_EQ(names, (std::vector<std::string>{"Panda", "Cat", won}));
    auto selected = slopes::DataSerializer::load<slopes::StringContainer>("selectedCharacter");
    ASSERT_TRUE(selected && selected->data);
    EXPECT_EQ(*selected->data, "Cat");
    auto levels = slopes::DataSerializer::load<slopes::DictionaryContainer>("abdata");
    ASSERT_TRUE(levels && levels->data);
    EXPECT_EQ(levels->data->at(slopes::CharacterAbility::CoinMultiplier), 2);

    // And as the .NET reference serializer reads them: the same shapes as ever.
    if (!onPath("mcs") || !onPath("mono")) GTEST_SKIP() << "mcs and mono are not on PATH (Debian package mono-devel)";
    const fs::path work = device.root() / "reference";
    fs::create_directories(work);
    const fs::path source = fs::path(SLOPES_TEST_DIR) / ".." / "persistence" / "reference" / "Slopes.cs";
    std::string output;
    ASSERT_EQ(runCommand("mcs -nologo -out:" + shellQuoted(work / "Slopes.exe") + " " + shellQuoted(source), output), 0) << output;
    ASSERT_EQ(runCommand("mono " + shellQuoted(work / "Slopes.exe") + " dump " + shellQuoted(device.saveDir() / "u_c") + " " +
                      shellQuoted(device.saveDir() / "selectedCharacter") + " " + shellQuoted(device.saveDir() / "abdata"),
                  output),
              0)
        << output;
    const std::string expected = "== u_c\nclass ListContainer\ndata: [\"Panda\", \"Cat\", \"" + won +
                                 "\"]\npath: \"u_c\"\n"
                                 "== selectedCharacter\nclass StringContainer\ndata: \"Cat\"\npath: \"selectedCharacter\"\n"
                                 "== abdata\nclass DictionaryContainer\ndata: {1: 2, 2: 0, 3: 0, 4: 0, 5: 0}\npath: \"abdata\"\n";
    EXPECT_EQ(output, expected);
}
