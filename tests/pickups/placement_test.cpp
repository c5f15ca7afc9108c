/*
 * Checks when a stretch of slope gets a pickup and which sort it gets. The course runs towards
 * negative z, and a piece whose z is below the static threshold nextCollectableDistance triggers a
 * draw of the next threshold. Hooks answer from flags that tests flip, and a placed buddy is
 * recorded as a word in a list. The random source is seeded, so a failing draw repeats on the next
 * run.
 */
#include <string>
#include <vector>

#include "pickups_fixture.h"
#include "platform/engine/random.h"

namespace slopes::testing {
namespace {

using Logic = CollectableCharactersLogic;

// The flags and the list are static because the hooks are captureless lambdas; changing a flag
// takes effect at the next hook call.
class PlacementTest : public PickupsTest {
protected:
    void SetUp() override {
        PickupsTest::SetUp();
        engine::Random::shared().setSeed(11, 1);
        PickupHooks::powerupsAvailable = [] { return available; };
        PickupHooks::headstarting = [] { return headstart; };
        PickupHooks::dailyChallengeOpen = [] { return daily; };
        PickupHooks::placeBuddyPickup = [](const engine::Vec3&) { placed.push_back("buddy"); };
        // The statics keep their values between tests, so they are set again here.
        available = true;
        headstart = false;
        daily = false;
        placed.clear();
    }
    static inline bool available = true, headstart = false, daily = false;
    static inline std::vector<std::string> placed;
};

TEST_F(PlacementTest, APieceBelowTheThresholdPlacesAndDrawsTheNext) {
    struct Case {
        bool daily, headstart, available;
        bool places;
        float lo, hi;  // the next threshold, from z = -1000
    };
    // Measured from z = -1000, the usual next threshold is 150 to 250 further down. During a daily
    // challenge it runs from 90 further down to 180 back up, so -820 is already behind the piece.
    const Case cases[] = {
        {false, false, true, true, -1250, -1150},
        {false, true, true, false, -1250, -1150},   // a head start loses the chance
        {false, false, false, false, -1250, -1150}, // every kind skiing: lost too
        {true, false, true, true, -1090, -820},     // a daily challenge: sooner, often behind
    };
    for (const Case& c : cases) {
        daily = c.daily;
        headstart = c.headstart;
        available = c.available;
        for (int draw = 0; draw < 50; ++draw) {
            // Set again for each draw, because checkPowerup replaces it even when nothing is
            // placed.
            Logic::nextCollectableDistance = -990;
            EXPECT_EQ(Logic::checkPowerup(-1000), c.places);
            EXPECT_GE(Logic::nextCollectableDistance, c.lo);
            EXPECT_LE(Logic::nextCollectableDistance, c.hi);
        }
    }
}

TEST_F(PlacementTest, AboveTheThresholdNothingChanges) {
    Logic::nextCollectableDistance = -990;
    EXPECT_FALSE(Logic::checkPowerup(-980));
    // The comparison is strict: a piece exactly at the threshold places nothing and leaves the
    // threshold alone.
    EXPECT_FALSE(Logic::checkPowerup(-990));
    EXPECT_FLOAT_EQ(Logic::nextCollectableDistance, -990);
}

TEST_F(PlacementTest, TheFirstThresholdOfARunLiesBetweenTheBounds) {
    for (bool open : {false, true}) {
        daily = open;
        for (int i = 0; i < 50; ++i) {
            Logic::resetDistance();
            // The same offsets as for later pieces, measured from z = 0; with a challenge open the
            // first threshold may lie up to 180 behind the start.
            EXPECT_GE(Logic::nextCollectableDistance, open ? -90.0f : -250.0f);
            EXPECT_LE(Logic::nextCollectableDistance, open ? 180.0f : -150.0f);
        }
    }
    // Bounds in either order give the same range.
    for (int i = 0; i < 50; ++i) {
        const float v = Logic::drawBetween(-150, -250);
        EXPECT_TRUE(v >= -250 && v <= -150) << v;
    }
}

TEST_F(PlacementTest, LettersAndBuddiesAlternateWhileAChallengeIsOpen) {
    // No letter pool in this world: a letter turn places nothing, but it is a letter turn.
    const std::vector<bool> dailyOpen{true, true, true, false, false, true};
    // The list is never emptied between turns, so each entry holds the placements so far. Turn 0
    // is a letter and adds nothing, turn 1 a buddy, turn 2 a letter again.
    const std::vector<std::vector<std::string>> expected{{}, {"buddy"}, {"buddy"}, {"buddy", "buddy"},
                                                         {"buddy", "buddy", "buddy"}, {"buddy", "buddy", "buddy"}};
    // A letter comes only when a challenge is open and the last turn was not one. Turns 3 and 4
    // are closed and give buddies, so turn 5 is a letter.
    const std::vector<bool> letterAfter{true, false, true, false, false, true};
    for (size_t i = 0; i < dailyOpen.size(); ++i) {
        daily = dailyOpen[i];
        Logic::triggerCollectablePowerup(engine::Vec3(0));
        EXPECT_EQ(placed, expected[i]) << i;
        EXPECT_EQ(Logic::lastWasLetter, letterAfter[i]) << i;
    }
}

}  // namespace
}  // namespace slopes::testing
