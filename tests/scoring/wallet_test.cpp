// Coins owned, spending them, the best local scores.
#include <fstream>

#include "scoring_fixture.h"

using namespace slopes;
using scoringtest::ScoringTest;

namespace {

// Checks the coin balance, the out-of-coins note and the local top scores, in memory and often on
// disk too. Coins come in through PlayerSave::changeCoinAmount and go out through
// Wallet::useCoins, and both act on one balance. The stored helper loads a fresh record, so a
// change that was never written shows up as a wrong value. Tests that loop over cases on disk
// reset the process-wide state first, so that the next read comes from the file.
TEST_F(ScoringTest, SpendingNeverGoesBelowZeroAndAnnouncesOnce) {
    PlayerSave::changeCoinAmount(30);
    int announced = 0;
    const char owner = 0;
    PlayerSave::ownedCoinsChanged.add(&owner, [&announced] { ++announced; });
    EXPECT_FALSE(Wallet::hasCoins(50));
    // useCoins does not repeat the hasCoins check: 30 - 50 would be -20, the balance is held at 0
    // and the call still succeeds. A caller that must not overspend has to ask hasCoins first.
    EXPECT_TRUE(Wallet::useCoins(50));
    EXPECT_EQ(PlayerSave::coins(), 0);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(stored<IntContainer>("coins"), 0);
    // The callback refers to a local counter while the event is static, so it must be removed
    // before the test ends.
    PlayerSave::ownedCoinsChanged.removeOwner(&owner);
}

TEST_F(ScoringTest, BalancesStayWithinTheRecord) {
    struct Case {
        const char* name;
        int64_t start;
        int64_t change;
        int64_t expected;
    };
    // 5 + INT64_MAX does not fit in int64_t, so the upper limit has to be applied without forming
    // that sum. 5 + INT64_MIN does fit, lies far below zero and is held at 0.
    const Case cases[] = {
        {"plain", 10, 5, 15},
        {"past the top stays at the top", PlayerSave::MAX_COINS - 10, 100, PlayerSave::MAX_COINS},
        {"a huge gift", 5, INT64_MAX, PlayerSave::MAX_COINS},
        {"a huge charge", 5, INT64_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scoringtest::resetScoring();
        // The reset alone would let the previous case's balance be loaded from disk as this one's
        // start.
        std::filesystem::remove(dir / "coins");
        PlayerSave::changeCoinAmount(c.start);
        // A change that is cut to a limit still reports success.
        EXPECT_TRUE(PlayerSave::changeCoinAmount(c.change));
        EXPECT_EQ(PlayerSave::coins(), c.expected);
        EXPECT_EQ(stored<IntContainer>("coins"), c.expected);
    }
}

TEST_F(ScoringTest, ANegativeSpendIsRefused) {
    PlayerSave::changeCoinAmount(10);
    // Taken as a plain subtraction, this would be a gift: 10 - (-500) is 510.
    EXPECT_FALSE(Wallet::useCoins(-500));
    EXPECT_EQ(PlayerSave::coins(), 10);
}

TEST_F(ScoringTest, AChargeThatCannotBeSavedIsNotMade) {
    PlayerSave::changeCoinAmount(300);
    // A save folder that cannot be made (a file where its parent should be): every write fails.
    std::ofstream(dir / "plain") << "x";
    engine::SaveFolder::get().setRoot((dir / "plain" / "saves").string());
    EXPECT_TRUE(Wallet::hasCoins(200));
    // The failed write undoes the charge in memory as well, so a false result means the player
    // still has all 300 coins.
    EXPECT_FALSE(Wallet::useCoins(200));
    EXPECT_EQ(PlayerSave::coins(), 300);
    // Once the record can be written again, the balance on disk is what is in memory.
    engine::SaveFolder::get().setRoot(dir.string());
    EXPECT_TRUE(Wallet::useCoins(200));
    EXPECT_EQ(stored<IntContainer>("coins"), 100);
}

TEST_F(ScoringTest, TheDeveloperGiftAddsAThousandCoins) {
    PlayerSave::Initialize();
    PlayerSave::changeCoinAmount(5);
    EventManager::TriggerEvent(KavrinEvent::DebugCoins);
    EXPECT_EQ(PlayerSave::coins(), 1005);
    EXPECT_EQ(stored<IntContainer>("coins"), 1005);
    // Initialize again: still one gift per event.
    PlayerSave::Initialize();
    EventManager::TriggerEvent(KavrinEvent::DebugCoins);
    // 1005 + 1000. A second handler left by the repeated Initialize would have made it 3005.
    EXPECT_EQ(PlayerSave::coins(), 2005);
}

TEST_F(ScoringTest, OnlyTheCurrentOutOfCoinsNoteCountsWhenDismissed) {
    int dismissed = 0;
    const char owner = 0;
    Wallet::outOfCoinsDismissedEvent.add(&owner, [&dismissed] { ++dismissed; });
    Wallet::outOfCoinsNotification("You need 250 coins to purchase this!");
    KavrinDialogNote* first = Wallet::currentNote();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->view(), nullptr);
    EXPECT_EQ(first->view()->title(), "Not enough coins!");
    EXPECT_EQ(first->view()->description(), "You need 250 coins to purchase this!");
    // The newer note takes over as the current one, although the first was not dismissed.
    Wallet::outOfCoinsNotification("Upgrade costs 900 coins!");
    KavrinDialogNote* second = Wallet::currentNote();
    ASSERT_NE(second, nullptr);
    second->onDismiss();
    // The first dismissal cleared the current note, so this one no longer matches it and is not
    // counted.
    second->onDismiss();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(Wallet::currentNote(), nullptr);
    Wallet::outOfCoinsDismissedEvent.removeOwner(&owner);
}

TEST_F(ScoringTest, TopFiveKeepTheBestDistinctScores) {
    struct Step {
        int64_t score;
        bool best;
        std::vector<int64_t> after;
    };
    // The steps build on one list, so their order matters. The flag is true only for a new top
    // score: 700 enters second and gives false. 200 makes six entries, and the lowest, 100, is
    // dropped.
    const Step steps[] = {
        {500, true, {500}},
        {300, false, {500, 300}},
        {900, true, {900, 500, 300}},
        {300, false, {900, 500, 300}},  // equal scores are kept once
        {100, false, {900, 500, 300, 100}},
        {700, false, {900, 700, 500, 300, 100}},
        {200, false, {900, 700, 500, 300, 200}},
        {50, false, {900, 700, 500, 300, 200}},  // below the fifth: added and cut again
    };
    for (const Step& s : steps) {
        EXPECT_EQ(LocalHighScores::commitNewScore(s.score), s.best) << s.score;
        EXPECT_EQ(LocalHighScores::scores(), s.after) << s.score;
    }
    // Saved, read back sorted, with rows named by rank.
    LocalHighScores::resetForTests();
    // The list in memory was just reset, so these rows come from the file.
    const std::vector<ScoreDataItem> rows = LocalHighScores::getTopScores();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].name, "1.");
    EXPECT_EQ(rows[0].score, 900);
    EXPECT_EQ(rows[4].name, "5.");
    EXPECT_EQ(rows[4].score, 200);
}

TEST_F(ScoringTest, AStoredListOutOfOrderIsSortedAndCutOnLoad) {
    {
        LocalHighScoreContainer raw;
        raw.path = "localhi";
        // Written past the normal commit path. Sorted without the repeated 9 this is 9, 8, 7, 5,
        // 3, 1, and the cut to five drops the 1.
        raw.scores = {3, 9, 1, 9, 7, 5, 8};
        ASSERT_TRUE(raw.save());
    }
    EXPECT_EQ(LocalHighScores::scores(), (std::vector<int64_t>{9, 8, 7, 5, 3}));
}

}  // namespace

namespace {

// Well-typed but hostile records: a negative balance reads as none, a huge best score is
// the player's own and stays as written.
TEST_F(ScoringTest, HostileBalancesReadAsNoneAndTheBestScoreAsWritten) {
    struct Case {
        const char* key;
        int64_t stored;
        int64_t read;
    };
    const Case cases[] = {
        {"coins", INT32_MIN, 0},
        {"tickets", INT32_MIN, 0},
        {"tickets", -1, 0},
        {"tickets", 7, 7},
        {"hiscore", INT64_MAX, INT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // Without the reset a getter could answer from the value that the previous case loaded.
        scoringtest::resetScoring();
        // The best score is kept in a 64-bit record, coins and tickets in 32-bit ones, so each
        // file is written with its own container type.
        if (std::string_view(c.key) == "hiscore") {
            LongContainer r;
            r.path = c.key;
            r.data = c.stored;
            ASSERT_TRUE(r.save());
        } else {
            IntContainer r;
            r.path = c.key;
            // Loses nothing: the coin and ticket cases all fit in 32 bits.
            r.data = static_cast<int32_t>(c.stored);
            ASSERT_TRUE(r.save());
        }
        const int64_t read = std::string_view(c.key) == "coins"     ? PlayerSave::coins()
                             : std::string_view(c.key) == "tickets" ? PlayerSave::premiumTickets()
                                                                    : PlayerSave::hiscore();
        EXPECT_EQ(read, c.read);
    }
}

}  // namespace
