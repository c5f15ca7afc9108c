// Boosts: stock, use limits per run, what each one does, buying them.
#include "course/level_data.h"
#include "platform/ui/label.h"
#include "scoring/boost_button.h"
#include "scoring/boosts.h"
#include "scoring_fixture.h"
#include "skier/skier_hooks.h"

using namespace slopes;
using scoringtest::ScoringTest;

namespace {

// Checks the boost rules without the panel: stock, limits per run, effects, purchases and the
// authored list. The fixture registers three boosts in a Boosts list, and the tests fetch them by
// id, change their stock, activate them and raise levelReset to begin a new run. Effects are read
// from static state in Controller, LevelData and DistanceTravelled, so a test that changes it has
// to start from a known value or put the old one back. The store card tests go through
// BoostButton, which finds its boost by id and pays from PlayerSave.
class BoostTest : public ScoringTest {
protected:
    Boosts* list = nullptr;

    void SetUp() override {
        ScoringTest::SetUp();
        list = engine::world().createObject("Boosts")->addComponent<Boosts>();
        add<Boost>(BoostId::shield, 250, 1);
        add<HeadStartBoost>(BoostId::headstart, 400, 2);
        add<ScoreMultiplierBoost>(BoostId::scoreMultiplier, 1200, 2);
        // The multiplier test expects absolute totals, so a value left over from another test
        // would break it.
        DistanceTravelled::clear();
    }

    template <class T>
    T* add(BoostId id, int price, int perRun) {
        T* b = engine::world().createObject("Boost")->addComponent<T>();
        b->id = id;
        b->price = price;
        b->maxActivationsOnRound = perRun;
        // The "stock full" purchase case depends on this limit of 5.
        b->maxStock = 5;
        list->boosts.push_back(b);
        return b;
    }
    // Dereferences without a check, so the id must be one that SetUp has registered.
    Boost& boost(BoostId id) { return *Boosts::get(id); }
};

TEST_F(BoostTest, StockIsSavedUnderTheBoostsId) {
    boost(BoostId::headstart).addToInventory(3);
    // The number in the path differs per boost: shield 0, head start 1, score multiplier 2. If it
    // changed, stock saved earlier would sit under a key that is no longer read.
    EXPECT_EQ(stored<IntContainer>("boost1"), 3);
    EXPECT_EQ(boost(BoostId::headstart).MySavePath(), "boost1");
    EXPECT_EQ(boost(BoostId::shield).MySavePath(), "boost0");
    EXPECT_EQ(boost(BoostId::scoreMultiplier).MySavePath(), "boost2");
}

TEST_F(BoostTest, UsesAreLimitedByStockAndByRun) {
    Boost& shield = boost(BoostId::shield);
    std::vector<BoostId> announced;
    // The address of this local serves as the listener's key. The event is static and the lambda
    // refers to a local vector, so the listener must be removed before the test returns.
    const char owner = 0;
    Boost::boostActivated.add(&owner, [&announced](BoostId id) { announced.push_back(id); });

    // No stock: nothing happens, and the stock never goes negative.
    EXPECT_FALSE(shield.isActivable());
    EXPECT_FALSE(shield.activate());
    EXPECT_EQ(shield.inStockCount(), 0);
    EXPECT_TRUE(announced.empty());

    shield.addToInventory(2);
    EXPECT_TRUE(shield.activate());
    // One per run for the shield: the second unit waits for the next run.
    EXPECT_FALSE(shield.isActivable());
    EXPECT_FALSE(shield.activate());
    EXPECT_EQ(shield.inStockCount(), 1);
    // A new run clears the use count but not the stock: of two units one is spent, the second is
    // refused within the run, and it becomes usable here. The refused attempts are not announced,
    // so the list holds a single entry.
    Level::levelReset.invoke();
    EXPECT_TRUE(shield.isActivable());
    EXPECT_EQ(announced, std::vector<BoostId>{BoostId::shield});
    Boost::boostActivated.removeOwner(&owner);
}

TEST_F(BoostTest, HeadStartsAddUpWithinARun) {
    Boost& h = boost(BoostId::headstart);
    h.addToInventory(3);
    int cameraHeard = 0;
    const char owner = 0;
    SkierHooks::boostActivated.add(&owner, [&cameraHeard](BoostId) { ++cameraHeard; });
    // The activations raise this static speed, so it is kept here and restored at the end for
    // later tests.
    const float speed = LevelData::currentMaxSpeed;
    EXPECT_TRUE(h.activate());
    EXPECT_TRUE(Controller::headstarting);
    EXPECT_FLOAT_EQ(Controller::headstartDistance, 500);
    EXPECT_TRUE(h.activate());
    EXPECT_FLOAT_EQ(Controller::headstartDistance, 1000);
    // Refused by the run limit and not by stock: three units less two uses leaves one. The
    // distance had grown by 500 per use, to 1000.
    EXPECT_FALSE(h.activate());  // two per run
    EXPECT_FLOAT_EQ(LevelData::currentMaxSpeed, speed + 2 * LevelData::SPEED_PER_HEAD_START);
    EXPECT_EQ(h.inStockCount(), 1);
    EXPECT_EQ(cameraHeard, 2);
    SkierHooks::boostActivated.removeOwner(&owner);
    LevelData::currentMaxSpeed = speed;
}

TEST_F(BoostTest, ScoreMultiplierAddsFiveThenOne) {
    Boost& m = boost(BoostId::scoreMultiplier);
    m.addToInventory(2);
    ASSERT_TRUE(m.activate());
    // The multiplier starts at 1, so the first use gives 1 + 5 = 6 and the second 6 + 1 = 7.
    EXPECT_FLOAT_EQ(DistanceTravelled::finalMultiplier, 6);
    ASSERT_TRUE(m.activate());
    EXPECT_FLOAT_EQ(DistanceTravelled::finalMultiplier, 7);
}

TEST_F(BoostTest, BuyingChecksTheLimitAndThePriceBeforeCharging) {
    struct Case {
        const char* name;
        int64_t wallet;
        int stock;
        bool bought;
        int64_t walletAfter;
        int stockAfter;
    };
    const Case cases[] = {
        {"exactly the price", 250, 0, true, 0, 1},
        {"more than the price", 400, 3, true, 150, 4},
        {"too few coins", 100, 3, false, 100, 3},
        {"stock full", 10000, 5, false, 10000, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the saved file and the values in memory must go, because changeCoinAmount adds to
        // what is there. Otherwise the 150 coins left by the second case would lift the third from
        // 100 to 250, exactly the price, and the purchase would go through.
        std::filesystem::remove(dir / "coins");
        PlayerSave::resetForTests();
        PlayerSave::changeCoinAmount(c.wallet);
        boost(BoostId::shield).setInStockCount(c.stock);
        auto* card = engine::world().createObject("Card")->addComponent<BoostButton>();
        card->boostId = BoostId::shield;
        // A refusal must leave wallet and stock as they were. The last case has ample coins, so it
        // is the stock of 5 that stops it.
        EXPECT_EQ(card->buy(), c.bought);
        EXPECT_EQ(PlayerSave::coins(), c.walletAfter);
        EXPECT_EQ(boost(BoostId::shield).inStockCount(), c.stockAfter);
    }
    EXPECT_EQ(BoostButton::outOfCoinsMessage(250), "You need 250 coins to purchase this!");
    EXPECT_EQ(BoostButton::stockText(3), "You have: 3");
}

TEST_F(BoostTest, TheCardFollowsTheStock) {
    auto* card = engine::world().createObject("Card")->addComponent<BoostButton>();
    card->boostId = BoostId::shield;
    auto* subtitle = engine::world().createObject("Subtitle")->addComponent<::ui::Label>();
    card->storeCard.subtitle = subtitle;
    boost(BoostId::shield).setInStockCount(3);
    card->refresh();
    EXPECT_EQ(subtitle->text(), "You have: 3");
    boost(BoostId::shield).addToInventory(1);
    // The card is given one frame to notice the change; refresh is not called again, so the new
    // text must come from the card itself.
    engine::world().step(0.02f, 0.02f);
    EXPECT_EQ(subtitle->text(), "You have: 4");
}

TEST_F(BoostTest, TheAuthoredListIsChecked) {
    struct Case {
        const char* name;
        const char* json;
        size_t entries;
        const char* error;  // part of the first message, or empty
    };
    // The large numbers are chosen to look valid once cut to 32 bits: 4294967696 is 2^32 + 400 and
    // would become a price of 400, while 4294967297 and -4294967295 would both become 1. The range
    // check therefore has to see the full value. In the "twice" case the first entry is kept and
    // the repeat dropped, hence one entry together with an error.
    const Case cases[] = {
        {"good", R"({"boosts":[{"id":"shield","description":"SHIELD","price":750}]})", 1, ""},
        {"unknown id", R"({"boosts":[{"id":"rocket","description":"R","price":5}]})", 0, "boosts[0].id: unknown boost"},
        {"no price", R"({"boosts":[{"id":"shield","description":"S"}]})", 0, "price"},
        {"twice", R"({"boosts":[{"id":"shield","description":"S","price":1},{"id":"shield","description":"S","price":2}]})", 1,
         "listed twice"},
        {"not a list", R"({"boosts":3})", 0, "boosts"},
        // Integers past 2^32 must not wrap into a cheap or tiny value.
        {"price wraps", R"({"boosts":[{"id":"headstart","description":"H","price":4294967696}]})", 0,
         "boosts[0].price: must be between 1 and 1000000"},
        {"stock wraps", R"({"boosts":[{"id":"shield","description":"S","price":5,"maxStock":4294967297}]})", 0,
         "boosts[0].maxStock: must be between 1 and 9999"},
        {"uses wrap", R"({"boosts":[{"id":"shield","description":"S","price":5,"maxActivationsOnRound":-4294967295}]})", 0,
         "boosts[0].maxActivationsOnRound: must be between 1 and 9999"},
        {"empty id", R"({"boosts":[{"id":"","description":"S","price":5}]})", 0, "boosts[0].id: unknown boost \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchemaReport report;
        auto entries = Boosts::parse(Json::parse(c.json), "Boosts", report);
        EXPECT_EQ(entries.size(), c.entries);
        if (*c.error) {
            ASSERT_FALSE(report.ok());
            EXPECT_NE(report.errors().front().find(c.error), std::string::npos) << report.errors().front();
            // A result of 0 from rfind at position 0 means the message begins with the name handed
            // to parse.
            EXPECT_EQ(report.errors().front().rfind("Boosts", 0), 0u) << "names the file";
        } else {
            EXPECT_TRUE(report.ok());
        }
    }
    // The shipped list passes.
    std::string error;
    const Json* shipped = loadJson(Boosts::RESOURCE, &error);
    ASSERT_NE(shipped, nullptr) << error;
    SchemaReport report;
    // Adding a boost to the shipped list means raising this count.
    EXPECT_EQ(Boosts::parse(*shipped, Boosts::RESOURCE, report).size(), 3u);
    EXPECT_TRUE(report.ok());
}

}  // namespace
