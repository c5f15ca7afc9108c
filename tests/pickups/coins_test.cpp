/*
 * Checks the coin tally, coin objects, the coin buddy ability and the loading of the coin burst's
 * settings. The tally is reached through static members of CollectedCoins and is not tied to one
 * test, so the tests that count coins call clear() first. A Counting object listens to the tally's
 * two events and is built after the set-up calls, so that it hears only the calls being judged.
 * The object tests register templates in the shared engine world and then instantiate them by
 * name. The burst test also swaps the resource root and adds a log sink, and undoes both as its
 * last steps.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "characters/ability_holders.h"
#include "pickups/coin_collect_emiter.h"
#include "pickups/coin_object.h"
#include "pickups/collected_coins.h"
#include "pickups/pickups_install.h"
#include "pickups_fixture.h"
#include "platform/engine/log.h"
#include "platform/engine/particles.h"
#include "platform/engine/resources.h"

namespace slopes::testing {
namespace {

// The handlers are registered under this object's address, so a Counting has to stay where it was
// built. It records only what is announced between its construction and its destruction.
struct Counting {
    std::vector<int> changes;
    int multiplierChanges = 0;
    Counting() {
        CollectedCoins::coinCountChanged.add(this, &Counting::onCoins);
        CollectedCoins::multiplierChangedEvent.add(this, &Counting::onMultiplier);
    }
    // The events are static and outlive this stack object. A handler left behind would be called
    // on a dead Counting by the next announcement.
    ~Counting() {
        CollectedCoins::coinCountChanged.removeOwner(this);
        CollectedCoins::multiplierChangedEvent.removeOwner(this);
    }
    void onCoins(int change) { changes.push_back(change); }
    void onMultiplier() { ++multiplierChanges; }
};

using CoinsTest = PickupsTest;

TEST_F(CoinsTest, EachCoinCountsTheMultiplierAndWholeCoinsAreAnnounced) {
    struct Case {
        float contribution;  // added through addMultiplier after the clear (0: none)
        int coins;
        std::vector<int> announced;
        float total;
    };
    // A coin is worth 2 plus twice the contribution, and a call announces the growth of the
    // total's whole part, even when that is 0. At 0.4 a coin the total runs 0.4, 0.8, 1.2, which
    // announces 0, 0, 1.
    const Case cases[] = {
        {0.0f, 3, {2, 2, 2}, 6.0f},       // a new run counts each coin twice
        {0.25f, 2, {2, 3}, 5.0f},         // 2.5 a coin: the half coins add up
        {0.125f, 4, {2, 2, 2, 3}, 9.0f},  // 2.25 a coin: 2.25, 4.5, 6.75, 9
        {-0.8f, 3, {0, 0, 1}, 1.2f},      // 0.4 a coin: nothing until a whole coin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contribution);
        CollectedCoins::clear();
        if (c.contribution != 0) CollectedCoins::addMultiplier(c.contribution);
        // Built after the clear and the contribution, so what those two announce stays out of the
        // lists.
        Counting seen;
        for (int i = 0; i < c.coins; ++i) CollectedCoins::CollectCoin(1);
        EXPECT_EQ(seen.changes, c.announced);
        EXPECT_NEAR(CollectedCoins::totalCollected(), c.total, 1e-4f);
    }
}

TEST_F(CoinsTest, ClearingAnnouncesTheDropThenTheMultiplier) {
    struct Case {
        float contribution;
        int coins;
        int drop;
    };
    // With a fraction left over the drop is the whole coins counted, not one more.
    const Case cases[] = {{0.0f, 3, -6}, {0.25f, 3, -7}, {0.0f, 0, 0}};
    // The second case reaches 3 x 2.5 = 7.5 and gives back 7, the sum of what was announced. The
    // third has nothing to drop and still expects one announcement, of 0.
    for (const Case& c : cases) {
        CollectedCoins::clear();
        CollectedCoins::addMultiplier(c.contribution);
        for (int i = 0; i < c.coins; ++i) CollectedCoins::CollectCoin(1);
        Counting seen;
        CollectedCoins::clear();
        EXPECT_EQ(seen.changes, std::vector<int>{c.drop});
        EXPECT_EQ(seen.multiplierChanges, 1);
        EXPECT_FLOAT_EQ(CollectedCoins::multiplier(), 2.0f);
        EXPECT_FLOAT_EQ(CollectedCoins::totalCollected(), 0.0f);
    }
}

TEST_F(CoinsTest, AContributionCountsTwiceAndComesOffExactly) {
    CollectedCoins::clear();
    CollectedCoins::addMultiplier(1.2f);
    // 2 + 2 x 1.2 = 4.4.
    EXPECT_NEAR(CollectedCoins::multiplier(), 4.4f, 1e-5f);
    CollectedCoins::removeMultiplier(1.2f);
    EXPECT_NEAR(CollectedCoins::multiplier(), 2.0f, 1e-5f);
}

TEST_F(CoinsTest, ACoinStandsAtItsPhaseAlongTheSlope) {
    const std::pair<float, float> cases[] = {{100, 180}, {-10, 90}, {0, 0}, {-40, 0}, {-70, 270}};
    // All five cases fit nine degrees a unit against z, wrapped into one turn: -70 gives 630,
    // which is 270, and 100 gives -900, which is 180.
    for (auto [z, yaw] : cases) EXPECT_NEAR(spawnYawDegrees(z), yaw, 1e-3f) << z;
}

// A coin on the slope, as the game makes it.
CoinObject* placeCoin(engine::Vec3 at) {
    // The template has to be in the world before instantiate can find it by name.
    registerPickupTemplates(engine::world());
    engine::GameObject* o = engine::world().instantiate("Coin", at, engine::kQuatIdentity);
    auto* coin = o->getComponent<CoinObject>();
    coin->resetItem();
    coin->activate();
    return coin;
}

TEST_F(CoinsTest, ACoinTakenTwiceInOneStepCountsOnce) {
    CollectedCoins::clear();
    CoinObject* coin = placeCoin(engine::Vec3(0, 0, -10));
    EXPECT_NEAR(coin->meshTransform->localEulerAngles().y, 90, 1e-2f);
    coin->collect();
    coin->collect();
    // One coin at the base multiplier of 2; a second count would make it 4.
    EXPECT_FLOAT_EQ(CollectedCoins::totalCollected(), 2.0f);
}

TEST_F(CoinsTest, ALevelZeroCoinBuddyMakesEachCoinCountFour) {
    registerAbilityHolders(engine::world());
    CollectedCoins::clear();
    engine::GameObject* holder = engine::world().instantiate("Abilities/CoinMultiplier_abilities");
    auto* ability = holder->getComponentInChildren<CoinMultiplierAbility>();
    ASSERT_NE(ability, nullptr);
    ASSERT_TRUE(ability->hasData());
    ability->applyAbility();
    CollectedCoins::CollectCoin(1);
    EXPECT_FLOAT_EQ(CollectedCoins::totalCollected(), 4.0f);
    ability->removeAbility();
    EXPECT_FLOAT_EQ(CollectedCoins::multiplier(), 2.0f);
}

// The coin burst's file: a field in the wrong shape, or a number past a float's reach, is
// said with the file and field and the burst keeps its defaults.
TEST_F(CoinsTest, ABurstFieldOfTheWrongShapeIsReportedAndTheDefaultStands) {
    struct Case {
        const char* fields;
        const char* expected;  // empty: taken without a word
    };
    const Case cases[] = {
        {R"("lifetime": [0.3, 0.5], "color": [1, 0.5, 0, 1])", ""},
        {R"("lifetime": [0.3])", "CoinParticles: lifetime: must be two ordered numbers within range"},
        {R"("speed": [1, "fast"])", "CoinParticles: speed: must be two ordered numbers within range"},
        {R"("size": [1e300, 1e300])", "CoinParticles: size: must be two ordered numbers within range"},
        {R"("color": [1, 0.5])", "CoinParticles: color: must be four numbers from 0 to 1"},
        {R"("color": [1, 0.5, 0, 1e300])", "CoinParticles: color: must be four numbers from 0 to 1"},
    };
    const std::filesystem::path res = dir / "res";
    std::vector<std::string> lines;
    const int sink = engine::log::addSink([&lines](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        std::filesystem::create_directories(res);
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before the burst is registered.
        std::ofstream(res / "CoinParticles.json", std::ios::trunc) << "{" << c.fields << "}";
        engine::Resources::setRoot(res.string());
        engine::World::reset();
        // Cleared after the reset, so only what registering and instantiating say is judged.
        lines.clear();
        registerCoinParticles(engine::world());
        engine::GameObject* o = engine::world().instantiate(CoinCollectEmiter::RESOURCE);
        ASSERT_NE(o, nullptr);
        const auto* e = o->getComponent<engine::ParticleEmitter>();
        if (*c.expected == 0) {
            // The message is built only when the check fails, so front() is not reached on an
            // empty list.
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(c.expected) != std::string::npos; }));
            // These ceilings are checked in all the bad cases, whichever field was wrong: a size
            // of 1e300 must not reach the emitter.
            EXPECT_LE(e->startSize.max, 2.0f);
            EXPECT_LE(e->startSpeed.max, 50.0f);
        }
        // The burst is the process's one emitter: it goes with its test.
        engine::world().destroyImmediate(o);
    }
    // The sink writes into the local list of lines, so it has to come off before that list goes
    // out of scope.
    engine::log::removeSink(sink);
    engine::Resources::setRoot(SLOPES_RESOURCE_DIR);
}

}  // namespace
}  // namespace slopes::testing
