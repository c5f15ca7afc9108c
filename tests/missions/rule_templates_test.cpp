/*
 * Raises the game's own static events and checks what they leave in the mission records. A test
 * makes a rules object for one mission type, registers records with addForUpdating, subscribes
 * with setupListeners, then raises events; the rules change the registered records themselves, so
 * the test reads the result from its own objects. The text tests go through the shared list that
 * InitializeKnownRulesList builds instead. Events and that list are process-wide, so a test drops
 * its subscriptions before its records go out of scope, and the fixture resets the mission state
 * around it.
 */
#include <functional>

#include "buddies/follower.h"
#include "characters/ability.h"
#include "course/level.h"
#include "flow/game_controller.h"
#include "hazards/freeze_objects.h"
#include "hazards/near_miss_detector.h"
#include "hazards/saw_blades.h"
#include "hazards/yeti_follow.h"
#include "course/yeti_piece.h"
#include "missions/mission.h"
#include "missions_fixture.h"
#include "pickups/collected_coins.h"
#include "pickups/powerup_object.h"
#include "scoring/boost.h"
#include "skier/controller.h"

namespace slopes {
namespace {

using missionstest::MissionsTest;

// One record per kind, raised through its real event; the kinds that only count during
// a run (or measure distance over time) are covered by the whole-game tests.
TEST_F(MissionsTest, EveryKindCountsItsOwnEvent) {
    // One row per mission kind. The record comes from a factory because the table is const and the
    // filtered kinds need a derived record, handed over through the base pointer. `raise` runs
    // twice per row, so it must not depend on being the first call.
    struct Case {
        MissionType type;
        std::function<std::unique_ptr<MissionDataContainer>()> record;
        std::function<void()> raise;
        int expected;
    };
    auto plain = [] { return std::make_unique<MissionDataContainer>(); };
    // The outer lambda fixes the filter and the inner one makes a new record with it. The filter
    // is captured by value because the outer call has returned long before the inner one runs.
    auto obstacle = [](ObstacleGroup g) {
        return [g] {
            auto r = std::make_unique<MissionDataContainerObstacle>();
            r->obstacle = g;
            return std::unique_ptr<MissionDataContainer>(std::move(r));
        };
    };
    auto boost = [](BoostId b) {
        return [b] {
            auto r = std::make_unique<MissionDataContainerBoost>();
            r->boost = b;
            return std::unique_ptr<MissionDataContainer>(std::move(r));
        };
    };
    auto powerup = [](PowerupId p) {
        return [p] {
            auto r = std::make_unique<MissionDataContainerPowerup>();
            r->powerup = p;
            return std::unique_ptr<MissionDataContainer>(std::move(r));
        };
    };
    auto ability = [](CharacterAbility a) {
        return [a] {
            auto r = std::make_unique<MissionDataContainerAbility>();
            r->ability = a;
            return std::unique_ptr<MissionDataContainer>(std::move(r));
        };
    };
    const Case cases[] = {
        // Coins count what was credited; a negative change (a spend) counts nothing.
        {MissionType::CollectCoins, plain, [] {
             // The count goes from 0 to 2 and stays there; if the -5 were added it would end at
             // -3.
             CollectedCoins::coinCountChanged.invoke(2);
             CollectedCoins::coinCountChanged.invoke(-5);
         }, 2},
        {MissionType::CollectAnyPowerup, plain, [] {
             // Two different powerups add one each, since this kind has no filter.
             PowerupObject::powerUpTriggered.invoke(Powerups::PowerupId::convertToCoins);
             PowerupObject::powerUpTriggered.invoke(Powerups::PowerupId::scoreMultiplier);
         }, 2},
        {MissionType::SlalomFlags, plain, [] { PowerupObject::powerUpTriggered.invoke(Powerups::PowerupId::convertToCoins); }, 1},
        {MissionType::CollectPowerup, powerup(PowerupId::convertToCoins), [] {
             // The record's filter is convertToCoins, so the second event passes it by and the
             // count stays 1.
             PowerupObject::powerUpTriggered.invoke(Powerups::PowerupId::convertToCoins);
             PowerupObject::powerUpTriggered.invoke(Powerups::PowerupId::scoreMultiplier);
         }, 1},
        {MissionType::FailYeti, plain, [] { YetiFollow::characterHitEvent.invoke(); }, 1},
        {MissionType::FailObstacle, obstacle(ObstacleGroup::Tree), [] {
             // Only tree2 fits: rock1 is in another group, and tree1 is in the right group but
             // arrives through the near-miss event, not the hit event.
             Follower::hitObstacleEvent.invoke(ObjectId::tree2);
             Follower::hitObstacleEvent.invoke(ObjectId::rock1);
             NearMissDetector::nearMissObstacleEvent.invoke(ObjectId::tree1);
         }, 1},
        {MissionType::DangerAnyObstacle, plain, [] {
             // The mirror of the row above: the near miss of the bush counts, while hitting the
             // same bush does not.
             NearMissDetector::nearMissObstacleEvent.invoke(ObjectId::bush);
             NearMissDetector::nearMissObstacleEvent.invoke(ObjectId::coin);  // no obstacle: OTHER
             Follower::hitObstacleEvent.invoke(ObjectId::bush);
         }, 1},
        {MissionType::DangerObstacle, obstacle(ObstacleGroup::Rock), [] {
             // The filter compares groups, not single objects: rock1 and Rock3Big both fall under
             // Rock and give 2, the fence adds nothing.
             NearMissDetector::nearMissObstacleEvent.invoke(ObjectId::rock1);
             NearMissDetector::nearMissObstacleEvent.invoke(ObjectId::Rock3Big);
             NearMissDetector::nearMissObstacleEvent.invoke(ObjectId::fence);
         }, 2},
        {MissionType::UseAnyBoost, plain, [] {
             Boost::boostActivated.invoke(BoostId::shield);
             Boost::boostActivated.invoke(BoostId::headstart);
         }, 2},
        {MissionType::UseBoost, boost(BoostId::headstart), [] {
             // The shield comes first, so a rule that took whatever boost was raised would read 2.
             Boost::boostActivated.invoke(BoostId::shield);
             Boost::boostActivated.invoke(BoostId::headstart);
         }, 1},
        {MissionType::FreezeMoving, plain, [] { FreezeObjects::freezeBoltCastEvent.invoke(); }, 1},
        {MissionType::TreesToCoins, plain, [] { SawBladeAnimator::treeTransmutedEvent.invoke(engine::Vec3(0)); }, 1},
        {MissionType::CollectSpecificFollower, ability(CharacterAbility::Freeze), [] {
             Ability::abilityActivatedEvent.invoke(CharacterAbility::Freeze);
             Ability::abilityActivatedEvent.invoke(CharacterAbility::CoinMultiplier);
         }, 1},
        // Outside a run these wait: the magnet and the yeti escape count only in play.
        {MissionType::MagnetCoins, plain, [] { CollectedCoins::coinCountChanged.invoke(3); }, 0},
        {MissionType::SurviveYeti, plain, [] {
             // Spawn and completion are raised in their natural order, so the missing run is what
             // keeps the count at 0.
             YetiPiece::yetiSpawnedEvent.invoke();
             YetiFollow::yetiCompleted.invoke();
         }, 0},
        {MissionType::CollectFollowers, plain, [] { Controller::playersAliveChanged.invoke(); }, 0},
    };
    for (const Case& c : cases) {
        // Each row gets its own rules object, so nothing registered for one kind can count for the
        // next.
        std::unique_ptr<TemplateMissionBase> rules = TemplateMissionBase::make(c.type);
        ASSERT_TRUE(rules) << toString(c.type);
        std::unique_ptr<MissionDataContainer> r = c.record();
        r->type = c.type;
        // 100 lies far above the expected counts, so no row reaches its goal and no cap hides a
        // double count.
        r->requiredCount = 100;
        // Both calls below are doubled to catch duplicates: a record registered twice, or a
        // handler subscribed twice, would take the same event twice, and the coin row would read 4
        // instead of 2.
        rules->addForUpdating(*r);
        rules->addForUpdating(*r);  // registered once
        rules->setupListeners();
        rules->setupListeners();    // subscribed once
        c.raise();
        EXPECT_EQ(r->count, c.expected) << toString(c.type);
        // Taking out the last record must end the subscription by itself, with no call to
        // unloadListeners. The record is destroyed at the end of this pass, so the rules must not
        // hold it any longer.
        rules->removeFromUpdating(*r);
        EXPECT_FALSE(rules->listening()) << toString(c.type);
        c.raise();  // unsubscribed with its last record
        EXPECT_EQ(r->count, c.expected) << toString(c.type);
    }
    // These two kinds have no rules: make returns null for them, so its result has to be checked
    // before use.
    EXPECT_EQ(TemplateMissionBase::make(MissionType::UseAbility), nullptr);
    EXPECT_EQ(TemplateMissionBase::make(MissionType::UseAnyAbility), nullptr);
}

// The filter lives in the derived record class, while `type` is just a field. A plain record may
// claim a filtered type but has no obstacle to compare, so the rule must leave it alone instead of
// reading a member that is not there.
TEST_F(MissionsTest, FilteredKindIgnoresARecordOfThePlainType) {
    auto rules = TemplateMissionBase::make(MissionType::DangerObstacle);
    MissionDataContainer wrong;
    wrong.type = MissionType::DangerObstacle;
    wrong.requiredCount = 5;
    rules->addForUpdating(wrong);
    rules->setupListeners();
    NearMissDetector::nearMissObstacleEvent.invoke(ObjectId::tree1);
    EXPECT_EQ(wrong.count, 0);
    // The record is a local, so the rules stop listening while it still exists.
    rules->unloadListeners();
}

// Three records differ in one respect each: `open` is a one-run mission at 7 of 10, `done` is a
// one-run mission at its goal, and `cumulative` is also at 7 of 10 but keeps its count between
// runs.
TEST_F(MissionsTest, PerPlayProgressIsLostAtTheRunsEndUnlessComplete) {
    auto rules = TemplateMissionBase::make(MissionType::CollectCoins);
    MissionDataContainer open, done, cumulative;
    for (auto* r : {&open, &done, &cumulative}) {
        r->type = MissionType::CollectCoins;
        r->requiredCount = 10;
        r->completionType = MissionCompletionType::InOnePlay;
        rules->addForUpdating(*r);
    }
    // Set after the loop, which made all three InOnePlay.
    cumulative.completionType = MissionCompletionType::Cumulative;
    open.count = 7;
    done.count = 10;
    cumulative.count = 7;
    rules->setupListeners();
    // The end of a run takes `open` from 7 to 0. `done` keeps 10, since a finished mission must
    // not be lost, and `cumulative` keeps 7.
    GameController::gameEndedEvent.invoke();
    EXPECT_EQ(open.count, 0);
    EXPECT_EQ(done.count, 10);
    EXPECT_EQ(cumulative.count, 7);
    // The level reset wipes one-run progress too. The count is filled again first, because it is
    // already 0 and the second wipe would not show.
    open.count = 3;
    Level::levelReset.invoke();
    EXPECT_EQ(open.count, 0);
    rules->unloadListeners();
}

TEST_F(MissionsTest, TextsPickTheUnitWordByCount) {
    // Fills the list that lookupRuleTemplate searches.
    TemplateMissionBase::InitializeKnownRulesList();
    TemplateMissionBase* coins = TemplateMissionBase::lookupRuleTemplate(MissionType::CollectCoins);
    TemplateMissionBase* trees = TemplateMissionBase::lookupRuleTemplate(MissionType::DangerObstacle);
    TemplateMissionBase* buddy = TemplateMissionBase::lookupRuleTemplate(MissionType::CollectSpecificFollower);
    ASSERT_TRUE(coins && trees && buddy);
    EXPECT_EQ(TemplateMissionBase::loaded().size(), 21u);
    MissionDataContainer r;
    // The two unit words are picked separately: the first by requiredCount, the second by what is
    // left, requiredCount - count. Here both are 1.
    r.requiredCount = 1;
    EXPECT_EQ(coins->getDescription(r), "Collect 1 coin.\n1 coin left.");
    r.requiredCount = 5;
    // 5 - 4 = 1, so the first line takes the plural and the second the singular.
    r.count = 4;
    EXPECT_EQ(coins->getDescription(r), "Collect 5 coins.\n1 coin left.");
    // A one-run mission adds "in one run" while it is open; 5 - 2 = 3 coins are left.
    r.completionType = MissionCompletionType::InOnePlay;
    r.count = 2;
    EXPECT_EQ(coins->getDescription(r), "Collect 5 coins in one run.\n3 coins left.");
    // At the goal the text loses both the second line and "in one run", although completionType is
    // still InOnePlay.
    r.count = 5;
    EXPECT_EQ(coins->getDescription(r), "Collect 5 coins.");
    MissionDataContainerObstacle o;
    o.obstacle = ObstacleGroup::SlalomFlag;
    o.requiredCount = 6;
    o.count = 5;
    EXPECT_EQ(trees->getDescription(o), "Pass 6 slalom flags narrowly.\n1 slalom flag to go.");
    // A group the list does not name gives an empty word, not a crash.
    o.obstacle = ObstacleGroup::OTHER;
    // The words around the unit stay as they are, so the empty word leaves two spaces in a row.
    EXPECT_EQ(trees->getDescription(o), "Pass 6  narrowly.\n1  to go.");
    MissionDataContainerAbility a;
    // For this kind the ability gives the phrase, and the unit that changes with the count is
    // "time" or "times".
    a.ability = CharacterAbility::CoinMagnetRadius;
    a.requiredCount = 3;
    a.count = 3;
    EXPECT_EQ(buddy->getDescription(a), "Set off the coin magnet 3 times.");
    a.count = 2;
    EXPECT_EQ(buddy->getDescription(a), "Set off the coin magnet 3 times.\n1 time left.");
}

// A mission completed mid-run writes its text into one kept string: each kind's text comes
// out whole after a longer or a shorter one, and the same text twice in a row stays itself.
TEST_F(MissionsTest, TextsWrittenIntoOneKeptStringComeOutWhole) {
    TemplateMissionBase::InitializeKnownRulesList();
    TemplateMissionBase* coins = TemplateMissionBase::lookupRuleTemplate(MissionType::CollectCoins);
    TemplateMissionBase* trees = TemplateMissionBase::lookupRuleTemplate(MissionType::DangerObstacle);
    TemplateMissionBase* buddy = TemplateMissionBase::lookupRuleTemplate(MissionType::CollectSpecificFollower);
    ASSERT_TRUE(coins && trees && buddy);
    MissionDataContainer done;
    done.requiredCount = 5;
    done.count = 5;
    // Open at 5 of 6, so its text has two lines, in contrast to the finished coin record's single
    // line.
    MissionDataContainerObstacle flags;
    flags.obstacle = ObstacleGroup::SlalomFlag;
    flags.requiredCount = 6;
    flags.count = 5;
    MissionDataContainerAbility magnet;
    magnet.ability = CharacterAbility::CoinMagnetRadius;
    magnet.requiredCount = 3;
    magnet.count = 2;
    struct Case {
        TemplateMissionBase* kind;
        MissionDataContainer* record;
        const char* expected;
    };
    // The order matters: a long text, a shorter one, the same again, a longer one, then the first
    // once more, so growing, shrinking and repeating are all met.
    const Case cases[] = {
        {trees, &flags, "Pass 6 slalom flags narrowly.\n1 slalom flag to go."},
        {coins, &done, "Collect 5 coins."},
        {coins, &done, "Collect 5 coins."},
        {buddy, &magnet, "Set off the coin magnet 3 times.\n1 time left."},
        {trees, &flags, "Pass 6 slalom flags narrowly.\n1 slalom flag to go."},
    };
    // Declared outside the loop, so each call finds the previous text in it. describeInto must
    // replace that text: appending, or leaving its tail, would fail the comparison.
    std::string kept;
    for (const Case& c : cases) {
        c.kind->describeInto(*c.record, kept);
        EXPECT_EQ(kept, c.expected);
    }
}

TEST_F(MissionsTest, RecordOperationsCapAndReport) {
    MissionDataContainer r;
    r.requiredCount = 10;
    r.count = 8;
    // 8 + 5 = 13 is capped at 10, and the result is true because this call reached the goal.
    EXPECT_TRUE(r.incrementCount(5));
    EXPECT_EQ(r.count, 10);
    // Already at the goal, so the result is false: reaching it is reported once, not on later
    // calls.
    EXPECT_FALSE(r.incrementCount(5));
    EXPECT_FALSE(r.incrementCount(-1));
    // A count above the goal wins over the value passed in: setCount(3) on 12 of 10 gives 10, not
    // 3.
    r.count = 12;
    r.setCount(3);
    EXPECT_EQ(r.count, 10);
}

}  // namespace
}  // namespace slopes
