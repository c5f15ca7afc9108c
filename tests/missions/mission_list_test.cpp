/*
 * Drives the mission slots through first start, completion, skipping, refill and restart, and
 * checks what the player's save and the set reward hold afterwards. The mission list, set counter,
 * coins and achievements are static state, so a test starts them with an initialize call before
 * reading slots or achievements. Restarts go through relaunch, after which the tests read slots
 * straight away, or through resetMissions followed by a new start. Changes made directly to a
 * mission's fields have to be saved first, or the restart would not see them.
 */
#include <filesystem>

#include "missions/mission.h"
#include "missions_fixture.h"
#include "persistence/data_serializer.h"
#include "pickups/collected_coins.h"

namespace slopes {
namespace {

using missionstest::MissionsTest;
using missionstest::resetMissions;

// Skips empty slots and missions already complete. The completion that closes the set also
// triggers its reward, so callers expect the new set count without calling checkSetCompletion.
void completeAll() {
    for (int i = 0; i < 3; ++i)
        if (Mission* m = MissionList::slot(i); m && !m->isCompleted()) m->forceComplete();
}

TEST_F(MissionsTest, FirstStartHandsOutTheFirstSet) {
    MissionList::Initialize();
    ASSERT_GE(MissionList::missionCount(), 87);
    // The index names the next preset to hand out: presets 0, 1 and 2 fill the slots, so 3
    // follows, and 6 after one refill.
    EXPECT_EQ(MissionList::fixedMissionIndex(), 3);
    for (int i = 0; i < 3; ++i) {
        Mission* m = MissionList::slot(i);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->shell->index, i);
        EXPECT_EQ(m->data->type, MissionList::missions[static_cast<size_t>(i)].templateForRules->missionType);
        EXPECT_EQ(m->data->count, 0);
        EXPECT_FALSE(m->description().empty());
    }
    // Start-up runs once, however often it is called.
    MissionList::Initialize();
    EXPECT_EQ(MissionList::fixedMissionIndex(), 3);
}

TEST_F(MissionsTest, ACompleteSetRaisesTheMultiplierOnceAndRenewsFromTheNextPresets) {
    MissionList::Initialize();
    completeAll();
    EXPECT_EQ(RewardMultiplier::missionSetsCompleted(), 1);
    // The multiplier is the completed sets plus one: 1 set gives 2, 29 sets give 30.
    EXPECT_FLOAT_EQ(RewardMultiplier::multiplier(), 2);
    ASSERT_EQ(services::Analytics::sent().size(), 1u);
    EXPECT_EQ(services::Analytics::sent()[0], "complete_missionset:1");
    // The rewarded set is not rewarded again, here or after a restart.
    MissionList::checkSetCompletion();
    // The restart shows that the reward is remembered in the save: a mark held in memory alone
    // would let the next check raise the count to 2.
    relaunch();
    MissionList::checkSetCompletion();
    EXPECT_EQ(RewardMultiplier::missionSetsCompleted(), 1);
    EXPECT_EQ(MissionList::countCompletedMissions(), 3);
    // Two renewal checks (the menu's exit and the screen) refill once.
    EXPECT_TRUE(MissionList::refillCheck());
    EXPECT_FALSE(MissionList::refillCheck());
    EXPECT_EQ(MissionList::fixedMissionIndex(), 6);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MissionList::slot(i)->shell->index, 3 + i);
    EXPECT_FALSE(RewardMultiplier::isSetCompletionToastShown());
}

TEST_F(MissionsTest, TheLastFixedSetPaysCoinsAndThenNoMissionsAreOffered) {
    // With 28 sets behind the player, the next completion is the 29th, the one that pays 2600
    // coins.
    RewardMultiplier::setMissionSetsCompleted(28);
    MissionList::Initialize();
    const int64_t before = PlayerSave::coins();
    completeAll();
    EXPECT_EQ(PlayerSave::coins(), before + 2600);
    EXPECT_EQ(RewardMultiplier::missionSetsCompleted(), 29);
    EXPECT_FLOAT_EQ(RewardMultiplier::multiplier(), 30);
    EXPECT_TRUE(MissionList::allComplete());
    // All slots are complete, yet no presets remain to refill them; after a restart the slot is
    // null, so callers must be ready for that.
    EXPECT_FALSE(MissionList::refillCheck());
    relaunch();
    EXPECT_EQ(MissionList::slot(0), nullptr);
}

TEST_F(MissionsTest, SlotsKeepTheirProgressAcrossARestart) {
    MissionList::Initialize();
    MissionList::slot(1)->data->count = 17;
    MissionList::saveSlots();
    relaunch();
    EXPECT_EQ(MissionList::slot(1)->data->count, 17);
    EXPECT_EQ(MissionList::fixedMissionIndex(), 3);
    // The loaded record is counted again by its template.
    ASSERT_EQ(MissionList::slot(1)->data->type, MissionType::CollectCoins);
    // The event carries the coins gained, not a total: 17 + 3 = 20. A record subscribed twice
    // after loading would reach 23.
    CollectedCoins::coinCountChanged.invoke(3);
    EXPECT_EQ(MissionList::slot(1)->data->count, 20);
}

TEST_F(MissionsTest, ARandomMissionSurvivesARestartWithItsProgress) {
    MissionList::Initialize();
    Mission& m = *MissionList::slot(0);
    // An index equal to missionCount is one past the last preset and marks a random mission, so
    // its kind and goal must come back from the record, not from the preset list.
    MissionList::refillMission(m, MissionList::missionCount());
    ASSERT_EQ(m.shell->index, MissionList::missionCount());
    const MissionType type = m.data->type;
    const int required = m.data->requiredCount;
    m.data->count = 1;
    MissionList::saveSlots();
    relaunch();
    Mission& again = *MissionList::slot(0);
    EXPECT_EQ(again.shell->index, MissionList::missionCount());
    EXPECT_EQ(again.data->type, type);
    EXPECT_EQ(again.data->requiredCount, required);
    EXPECT_EQ(again.data->count, 1);
}

TEST_F(MissionsTest, ABrokenSlotIsSetUpAgainFromItsShell) {
    struct Case {
        const char* what;
        std::function<void(Mission&)> damage;
    };
    const Case cases[] = {
        // A kind with no rules, and a value that names no kind at all.
        {"kind 17", [](Mission& m) { m.data->type = MissionType::UseAbility; }},
        {"kind 99", [](Mission& m) { m.data->type = static_cast<MissionType>(99); }},
        // The record's kind and the shell's disagree.
        {"other kind", [](Mission& m) { m.data->type = MissionType::FreezeMoving; }},
        // A filtered kind saved in the plain record type.
        {"plain record", [](Mission& m) {
             DataSerializer::remove(m.key);
             auto plain = std::make_unique<MissionDataContainer>();
             plain->path = m.key;
             plain->type = MissionType::DangerObstacle;
             plain->requiredCount = 5;
             m.data = std::move(plain);
             // The shell is changed to agree with the record, so the plain record type is the one
             // thing left for the load to object to.
             m.shell->missionType = MissionType::DangerObstacle;
             m.shell->save();
         }},
    };
    for (const Case& c : cases) {
        resetMissions();
        MissionList::Initialize();
        Mission& m = *MissionList::slot(2);
        c.damage(m);
        // The damage so far may exist in memory alone; this writes it under the slot's key for the
        // restart to read.
        m.data->save();
        relaunch();
        Mission& fixed = *MissionList::slot(2);
        const MissionType presetType = MissionList::missions[2].templateForRules->missionType;
        EXPECT_EQ(fixed.shell->index, 2) << c.what;
        EXPECT_EQ(fixed.data->type, presetType) << c.what;
        EXPECT_EQ(fixed.ruleTemplateReference, TemplateMissionBase::lookupRuleTemplate(presetType)) << c.what;
        // Repairing reuses preset 2 and takes no new one, so the next index stays 3.
        EXPECT_EQ(MissionList::fixedMissionIndex(), 3) << c.what;
    }
}

TEST_F(MissionsTest, AnUnreadableSlotFileNeverBlocksStartUp) {
    MissionList::Initialize();
    resetMissions();
    {
        std::FILE* f = std::fopen((saves_->path() / "m2").c_str(), "wb");
        std::fputs("not a record", f);
        std::fclose(f);
        // Opened for writing and closed at once, this leaves a file of zero length, a second kind
        // of unreadable record beside the text above.
        std::FILE* g = std::fopen((saves_->path() / "m3sh").c_str(), "wb");
        std::fclose(g);
    }
    MissionList::Initialize();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(MissionList::slot(i));
        EXPECT_TRUE(MissionList::slot(i)->ruleTemplateReference) << i;
    }
}

TEST_F(MissionsTest, SkipPricesFollowTheSetsCompleted) {
    // Indexed by sets completed, while skipCostForStep takes the set being played, one higher.
    // Prices rise by 75 from 250 at step 1 to 1000 at step 11, hold for step 12, then climb in
    // blocks of 250.
    const int expected[29] = {250,  325,  400,  475,  550,  625,  700,  775,  850,  925,  1000, 1000, 1250, 1250, 1250,
                              1500, 1500, 1500, 1500, 1750, 1750, 1750, 2000, 2000, 2000, 2250, 2250, 2250, 2250};
    for (int sets = 0; sets < 29; ++sets) EXPECT_EQ(MissionList::skipCostForStep(sets + 1), expected[sets]) << sets;
    EXPECT_EQ(MissionList::skipCostForStep(30), 2500);
}

TEST_F(MissionsTest, SkippingTheLastOpenMissionRewardsTheSetBeforeTakingTheCoins) {
    MissionList::Initialize();
    PlayerSave::changeCoinAmount(1000);
    MissionList::slot(0)->forceComplete();
    MissionList::slot(1)->forceComplete();
    EXPECT_TRUE(MissionList::skipMission(*MissionList::slot(2)));
    EXPECT_EQ(RewardMultiplier::missionSetsCompleted(), 1);
    // The price is that of the set being finished, step 1 at 250. Priced after the reward has
    // raised the count, the skip would cost 325 and leave 675.
    EXPECT_EQ(PlayerSave::coins(), 1000 - 250);
    // A complete mission cannot be skipped again.
    EXPECT_FALSE(MissionList::skipMission(*MissionList::slot(2)));
    EXPECT_EQ(PlayerSave::coins(), 750);
}

TEST_F(MissionsTest, RandomCountsStayInsideTheirRange) {
    RandomMission r;
    r.requiredCountMin = 200;
    r.requiredCountMax = 1000;
    r.variationStep = 50;
    // Repeated because the draws are random. The maximum is exclusive, so the possible goals are
    // 200, 250 and so on up to 950.
    for (int i = 0; i < 200; ++i) {
        const int v = r.getRandomRequiredCount();
        EXPECT_GE(v, 200);
        EXPECT_LT(v, 1000);
        EXPECT_EQ((v - 200) % 50, 0);
    }
    // Empty ranges and a zero step give the minimum, never a division by zero.
    r.requiredCountMax = 200;
    EXPECT_EQ(r.getRandomRequiredCount(), 200);
    r.requiredCountMax = 100;
    EXPECT_EQ(r.getRandomRequiredCount(), 200);
    r.requiredCountMax = 1000;
    r.variationStep = 0;
    EXPECT_EQ(r.getRandomRequiredCount(), 200);
}

TEST_F(MissionsTest, NoRandomMissionsLeavesTheSlotAsItIs) {
    MissionList::Initialize();
    MissionList::randomMissions.clear();
    Mission& m = *MissionList::slot(0);
    const MissionType before = m.data->type;
    MissionList::refillMission(m, MissionList::missionCount());
    // The second call checks that a refill which found nothing to draw from leaves the slot fit
    // for another.
    MissionList::refillMission(m, MissionList::missionCount());
    EXPECT_EQ(m.data->type, before);
}

TEST_F(MissionsTest, AchievementsSetUpOnceCountAndSubmit) {
    int submissions = 0;
    MissionHooks::submitAchievement = [&](const std::string&, int) { ++submissions; };
    // One of the five achievements is reported as unlocked, so four are set up and later
    // submitted.
    MissionHooks::isAchievementUnlocked = [](const std::string& id) { return id == "achievement_friends"; };
    KavrinAchievements::initialize();
    KavrinAchievements::initialize();
    ASSERT_EQ(KavrinAchievements::all().size(), 4u);
    CollectedCoins::coinCountChanged.invoke(40);
    // A second initialize that subscribed again would count these coins twice and give 80.
    EXPECT_EQ(KavrinAchievements::all()[0].mission->data->count, 40);
    // Never a toast or a set: achievement records are their own.
    EXPECT_EQ(RewardMultiplier::missionSetsCompleted(), 0);
    KavrinAchievements::check();
    EXPECT_EQ(submissions, 4);
    // Waits for the bridge when it is not ready yet.
    resetMissions();
    bool ready = false;
    MissionHooks::serviceReady = [&] { return ready; };
    KavrinAchievements::initialize();
    EXPECT_TRUE(KavrinAchievements::all().empty());
    ready = true;
    // Setup waits for this event, and ready is already true when it fires. Five achievements
    // appear now, since resetMissions dropped the hook that reported one as unlocked.
    MissionHooks::serviceReadyEvent.invoke();
    EXPECT_EQ(KavrinAchievements::all().size(), 5u);
    EXPECT_EQ(KavrinAchievements::all()[0].mission->data->count, 40);  // saved by the check
}

}  // namespace
}  // namespace slopes
