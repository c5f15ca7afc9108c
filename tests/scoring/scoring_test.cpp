// The score of a run: distance under the multipliers in force, the coin bonus, the reward
// multiplier, and paying the coins once.
#include <cmath>

#include "scoring_fixture.h"

using namespace slopes;
using scoringtest::ScoringTest;

namespace {

// Skis `units` down the slope at the current multiplier, in 100 frames.
void ski(float units) {
    const int frames = 100;
    // Downhill is towards smaller values, so each frame moves units / 100 below the previous
    // position. For 1000 units that is 10 a frame; the rounding of these float sums is why the
    // tests allow a difference of 0.5.
    for (int i = 0; i < frames; ++i) DistanceTravelled::update(DistanceTravelled::previous - units / frames);
}

TEST_F(ScoringTest, EachFrameCountsAtTheMultiplierInForce) {
    DistanceTravelled::clear();
    // Fixes where the run begins, so the first frame counts 10 units and not the distance from
    // some older position.
    DistanceTravelled::resetStartposition(0);
    ski(1000);
    DistanceTravelled::addMultiplier(2);  // 1 + 2 = 3
    ski(1000);
    // 1000 at 1 plus 1000 at 3 gives 4000, while the real distance ignores the multiplier and
    // stays 2000.
    EXPECT_NEAR(DistanceTravelled::multipliedScore, 4000, 0.5);
    EXPECT_NEAR(DistanceTravelled::realDistanceTotal, 2000, 0.5);
    // A later change does not rescale what was skied.
    DistanceTravelled::removeMultiplier(2);
    EXPECT_NEAR(DistanceTravelled::multipliedScore, 4000, 0.5);
}

TEST_F(ScoringTest, RunAndRewardMultipliersAdd) {
    RewardMultiplier::setMissionSetsCompleted(3);  // reward 4
    DistanceTravelled::clear();
    DistanceTravelled::addMultiplier(1);
    // The two are added, not multiplied: reward 4 + 1 = 5.
    EXPECT_FLOAT_EQ(DistanceTravelled::finalMultiplier, 5);
    // A reward change mid-run reaches the run's multiplier at once.
    int changes = 0;
    const char owner = 0;
    DistanceTravelled::multiplierChanged.add(&owner, [&changes] { ++changes; });
    RewardMultiplier::setMissionSetsCompleted(4);
    // Four sets make the reward 5, and the 1 added for this run is kept: 5 + 1 = 6.
    EXPECT_FLOAT_EQ(DistanceTravelled::finalMultiplier, 6);
    EXPECT_EQ(changes, 1);
    DistanceTravelled::multiplierChanged.removeOwner(&owner);
}

TEST_F(ScoringTest, RewardMultiplierFollowsTheSetsCompleted) {
    struct Case {
        int sets;
        float multiplier;
    };
    // The multiplier is the sets completed plus one, held at 30: 28 gives 29, 29 gives 30, and 100
    // still gives 30.
    const Case cases[] = {{0, 1}, {12, 13}, {28, 29}, {29, 30}, {100, 30}};
    for (const Case& c : cases) {
        RewardMultiplier::setMissionSetsCompleted(c.sets);
        EXPECT_FLOAT_EQ(RewardMultiplier::multiplier(), c.multiplier) << c.sets << " sets";
        // Stored, and read back the same after a restart.
        RewardMultiplier::resetForTests();
        // The count itself is saved, not the limited multiplier, so 100 sets stay 100 on disk.
        EXPECT_EQ(stored<IntContainer>("setsCompleted"), c.sets);
        EXPECT_FLOAT_EQ(RewardMultiplier::multiplier(), c.multiplier) << c.sets << " sets, reloaded";
    }
    // The upper limit of 30 also holds when the multiplier is set directly.
    RewardMultiplier::setMultiplier(45);
    EXPECT_FLOAT_EQ(RewardMultiplier::multiplier(), 30);
}

TEST_F(ScoringTest, ToastFlagIsSavedOnlyWhenItChanges) {
    EXPECT_FALSE(RewardMultiplier::isSetCompletionToastShown());
    RewardMultiplier::setSetCompletionToastShown(false);
    // Setting the value it already has writes nothing, so the file does not even exist yet.
    EXPECT_FALSE(engine::SaveFolder::get().exists("isSetToastShown"));
    RewardMultiplier::setSetCompletionToastShown(true);
    EXPECT_TRUE(stored<BoolContainer>("isSetToastShown"));
}

TEST_F(ScoringTest, ResultsTurnCoinsIntoABonusUnderTheRewardMultiplier) {
    RewardMultiplier::setMissionSetsCompleted(12);  // 13
    float coins = 7.6f;                               // whole coins count
    ScoringHooks::coinsCollected = [&coins] { return coins; };
    ScoringHooks::nearMisses = [] { return 4; };
    ScoringHooks::treesCut = [] { return 2; };
    ScoringHooks::buddiesFound = [] { return 3; };
    // Set directly instead of skiing, with fractions that show the results are cut down to whole
    // numbers, not rounded: 123.9 becomes 123 and 99.99 becomes 99.
    DistanceTravelled::multipliedScore = 123.9f;
    DistanceTravelled::realDistanceTotal = 99.99f;
    int updates = 0;
    const char owner = 0;
    Scoring::gameResults().resultUpdatedEvent.add(&owner, [&updates] { ++updates; });

    Scoring::updateResults();
    const GameResultSet& r = Scoring::gameResults();
    EXPECT_EQ(r.coins, 7);
    // 7 whole coins x 13 x 2 = 182. Had the fraction of 7.6 counted, the bonus would be above 197.
    EXPECT_EQ(r.coinScoreBonus, 182);
    EXPECT_EQ(r.multipliedDistance, 123);
    EXPECT_EQ(r.realDistance, 99);
    // 123 + 182 = 305. Near misses, trees and buddies are reported but add nothing to the score.
    EXPECT_EQ(r.finalScoreTotal, 305);
    EXPECT_EQ(r.nearMisses, 4);
    EXPECT_EQ(r.treesCut, 2);
    EXPECT_EQ(r.buddiesFound, 3);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(r.ToString(),
              "[GameResultSet: multipliedDistance=123 realDistance=99 nearMisses=4 coins=7 TotalCoins=7 "
              "coinsCommitted=0 treesCut=2] finalScoreTotal=305");
    Scoring::gameResults().resultUpdatedEvent.removeOwner(&owner);
}

TEST_F(ScoringTest, CoinsArePaidOnceHoweverOftenTheResultsAreLeft) {
    struct Case {
        const char* name;
        bool doubleAfterFirstLeave;
        int leaves;
        int64_t expectedWallet;
    };
    // Each case starts with 100 coins and collects 40. Leaving pays only what has not been paid
    // yet: three leaves pay 40 once, and doubling after the first leave makes the next one pay the
    // other 40.
    const Case cases[] = {
        {"results, shop, results, leave", false, 3, 100 + 40},
        {"doubled after the shop", true, 3, 100 + 80},
        {"doubled, one leave", true, 1, 100 + 40},  // doubled later than the one leave
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scoringtest::resetScoring();
        // The coins file outlives resetScoring, so without this the next case would start from the
        // last one's balance.
        std::filesystem::remove(dir / "coins");
        PlayerSave::changeCoinAmount(100);
        ScoringHooks::coinsCollected = [] { return 40.0f; };
        Scoring::updateResults();
        for (int i = 0; i < c.leaves; ++i) {
            Scoring::saveGameResults();
            // Doubling happens after the first leave has paid. With one leave in total, nothing
            // follows to pay the second 40, so that case ends at 140.
            if (i == 0 && c.doubleAfterFirstLeave) {
                Scoring::gameResults().coinsDoubledWithAd = true;
                Scoring::gameResults().markAsChanged();
            }
        }
        EXPECT_EQ(PlayerSave::coins(), c.expectedWallet);
        EXPECT_EQ(stored<IntContainer>("coins"), c.expectedWallet);
    }
}

TEST_F(ScoringTest, ARunWithoutCoinsPaysNothing) {
    Scoring::updateResults();
    Scoring::saveGameResults();
    EXPECT_EQ(Scoring::gameResults().coinsCommitted, 0);
    // Paying zero does not touch the wallet's record: no file is made.
    EXPECT_FALSE(engine::SaveFolder::get().exists("coins"));
}

TEST_F(ScoringTest, BestScoreAndHighScoresAreCommittedOncePerScore) {
    PlayerSave::setHiscore(1000);
    struct Case {
        int64_t score;
        bool newBest;
        int64_t best;
    };
    // Repeating 1200 is no new best, since a best has to be beaten, not equalled. The 1000 leaves
    // the best alone but still enters the local list, which keeps lower scores too.
    const Case cases[] = {{1200, true, 1200}, {1200, false, 1200}, {1000, false, 1200}};
    for (const Case& c : cases) {
        // Cleared by hand each round, so the check sees only what this commit did and not the mark
        // left by the first.
        LocalHighScores::isNewHiscore = false;
        Scoring::gameResults().finalScoreTotal = c.score;
        Scoring::commitScores();
        EXPECT_EQ(LocalHighScores::isNewHiscore, c.newBest) << c.score;
        EXPECT_EQ(PlayerSave::hiscore(), c.best) << c.score;
    }
    EXPECT_EQ(stored<LongContainer>("hiscore"), 1200);
    // The same score twice in a row is committed once.
    EXPECT_EQ(LocalHighScores::scores(), (std::vector<int64_t>{1200, 1000}));
}

TEST_F(ScoringTest, AFirstScoreOfZeroIsNotCommitted) {
    Scoring::gameResults().finalScoreTotal = 0;
    // With no score committed before, zero is still skipped: the list stays empty and no file is
    // written.
    Scoring::commitScores();
    EXPECT_TRUE(LocalHighScores::scores().empty());
    EXPECT_FALSE(engine::SaveFolder::get().exists("localhi"));
}

TEST_F(ScoringTest, ANewRunsLevelStartClearsTheNewBestMark) {
    LocalHighScores::scores();  // first use subscribes
    // Set by hand, so that only the level start event can account for it being false afterwards.
    LocalHighScores::isNewHiscore = true;
    Level::levelStart.invoke();
    EXPECT_FALSE(LocalHighScores::isNewHiscore);
}

}  // namespace
