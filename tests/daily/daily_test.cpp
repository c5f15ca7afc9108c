#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <ctime>
#include <optional>

#include "../support/scratch_save_folder.h"
#include "daily/collectable_letter.h"
#include "daily/daily_challenge_module.h"
#include "daily/local_calendar.h"
#include "daily/notification_text_parser.h"
#include "platform/engine/clock.h"
#include "platform/engine/world.h"
#include "scoring/player_save.h"

namespace slopes {
namespace {

TEST(NotificationTextParser, WritesHoursMinutesSeconds) {
    struct Case {
        int64_t span;
        const char* text;
    };
    const Case cases[] = {
        {5 * 3600 + 3 * 60 + 9, "05:03:09"}, {0, "00:00:00"},      {1, "00:00:01"},
        {86399, "23:59:59"},                 {86400 + 61, "00:01:01"},  // whole days are not shown
        {-1, "00:00:00"},                    {-3661, "00:00:00"},   {10 * 3600 + 59, "10:00:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(NotificationTextParser::parseTimeLeftFull(c.span), c.text) << c.span;
}

// Summer time in this zone starts 2027-03-28 02:00 and ends 2027-10-31 03:00.
constexpr const char* kZone = "CET-1CEST,M3.5.0,M10.5.0/3";

class DailyTest : public ::testing::Test {
protected:
    std::optional<testsupport::ScratchSaveFolder> saves_;
    std::string oldTz_;
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) oldTz_ = tz;
        ::setenv("TZ", kZone, 1);
        ::tzset();
        saves_.emplace("slopes_daily_");
        engine::World::reset();
        PlayerSave::resetForTests();
    }
    void TearDown() override {
        DailyChallengeModule::destroyForTests();
        LocalCalendar::resetForTests();
        PlayerSave::resetForTests();
        engine::World::reset();
        saves_.reset();
        if (oldTz_.empty()) ::unsetenv("TZ");
        else ::setenv("TZ", oldTz_.c_str(), 1);
        ::tzset();
    }
    // A launch of the game at that local time.
    DailyChallengeModule& launchAt(const char* when) {
        DailyChallengeModule::destroyForTests();
        LocalCalendar::resetForTests();
        PlayerSave::resetForTests();
        engine::WallClock::setStart(*engine::WallClock::parse(when));
        return DailyChallengeModule::create();
    }
    static void spell(DailyChallengeModule& m) {
        while (!m.isCompleted()) CollectableLetter::letterCollectedEvent.invoke();
    }
};

TEST_F(DailyTest, StreakPaysMoreEachDayInARowAndStartsAgainAfterAGap) {
    DailyChallengeModule& m = launchAt("2027-01-10T09:00:00");
    ASSERT_TRUE(m.enabled());
    EXPECT_EQ(m.getDaysInRow(), 0);
    const int root = m.data().randomRoot;
    EXPECT_GE(root, 1);
    EXPECT_TRUE(DailyChallengeModule::hasActive());
    EXPECT_EQ(DailyChallengeModule::nextLetter, m.currentWord().substr(0, 1));
    const int64_t coins = PlayerSave::coins();
    spell(m);
    EXPECT_EQ(PlayerSave::coins(), coins + 200);
    EXPECT_FALSE(DailyChallengeModule::hasActive());
    EXPECT_EQ(DailyChallengeModule::nextLetter, "");
    // A stray letter after the word changes nothing.
    CollectableLetter::letterCollectedEvent.invoke();
    EXPECT_EQ(m.getCompletedLetters(), m.currentWord());

    DailyChallengeModule& next = launchAt("2027-01-11T20:00:00");
    EXPECT_EQ(next.data().randomRoot, root + 1);
    EXPECT_EQ(next.getRewardToday(), 400);
    spell(next);
    EXPECT_EQ(PlayerSave::coins(), coins + 200 + 400);

    // 2027-01-12 skipped: the streak starts again.
    DailyChallengeModule& later = launchAt("2027-01-13T00:10:00");
    EXPECT_EQ(later.getDaysInRow(), 0);
    EXPECT_EQ(later.getRewardToday(), 200);
}

TEST_F(DailyTest, AnUnfinishedWordIsReplacedAfterMidnightAndTheStreakResets) {
    DailyChallengeModule& m = launchAt("2027-02-01T23:59:00");
    spell(m);
    DailyChallengeModule& d2 = launchAt("2027-02-02T10:00:00");
    CollectableLetter::letterCollectedEvent.invoke();
    const std::string word = d2.currentWord();
    EXPECT_EQ(d2.getDaysInRow(), 1);
    DailyChallengeModule& d3 = launchAt("2027-02-03T00:00:05");
    EXPECT_NE(d3.currentWord(), word);
    EXPECT_EQ(d3.collectedLetterCount(), 0);
    EXPECT_EQ(d3.getDaysInRow(), 0);
}

TEST_F(DailyTest, ADayAcrossADaylightSavingChangeIsOneDay) {
    // Finished just after midnight on the 25-hour day in autumn; the next start late that
    // day is more than 24 hours after the day began, but still the same calendar day...
    DailyChallengeModule& m = launchAt("2027-10-30T12:00:00");
    spell(m);
    DailyChallengeModule& autumn = launchAt("2027-10-31T23:30:00");
    EXPECT_EQ(autumn.getRewardToday(), 400);
    // ...and its countdown is half an hour, not counted from a 24-hour day.
    EXPECT_EQ(autumn.timeLeftSeconds(), 30 * 60);
    spell(autumn);
    // The 23-hour spring day: 00:30 leaves 22.5 hours.
    DailyChallengeModule& spring = launchAt("2028-03-26T00:30:00");
    EXPECT_EQ(spring.timeLeftSeconds(), 22 * 3600 + 30 * 60);
    // A clock running across the change jumps as the phone's does.
    DailyChallengeModule& running = launchAt("2028-03-26T01:59:00");
    (void)running;
    EXPECT_EQ(LocalCalendar::secondsBetween(*engine::WallClock::parse("2028-03-26T01:59:00"),
                                            *engine::WallClock::parse("2028-03-26T03:00:00")),
              60);
}

TEST_F(DailyTest, BadRecordsAndCountdownEdges) {
    // A date outside the calendar is a record never set up.
    {
        DailyChallengeModule& m = launchAt("2027-05-05T12:00:00");
        m.data().lastSaved = -5;
        m.data().lastWord = "SN!OW";
        m.data().save();
    }
    DailyChallengeModule& m = launchAt("2027-05-05T12:00:01");
    EXPECT_EQ(m.currentChallenge(), *engine::WallClock::parse("2027-05-05T00:00:00"));
    EXPECT_EQ(m.currentWord().find('!'), std::string::npos);
    // One second before midnight, then just after.
    DailyChallengeModule& late = launchAt("2027-05-05T23:59:59");
    EXPECT_EQ(late.timeLeft(), "00:00:01");
    DailyChallengeModule& after = launchAt("2027-05-06T00:00:01");
    EXPECT_EQ(after.timeLeft(), "23:59:59");
}

TEST_F(DailyTest, WordsOfTheListAreCleanAndPlentiful) {
    const std::vector<std::string> words = DailyChallengeModule::loadWords();
    EXPECT_GE(words.size(), 100u);
    for (const std::string& w : words) {
        EXPECT_GE(w.size(), 3u);
        EXPECT_LE(w.size(), 8u);
        for (char c : w) EXPECT_TRUE(c >= 'A' && c <= 'Z') << w;
    }
    EXPECT_EQ(LetterDictionary::indexOf("A"), 0);
    EXPECT_EQ(LetterDictionary::indexOf("Z"), 25);
    EXPECT_EQ(LetterDictionary::indexOf(""), 0);
    EXPECT_EQ(LetterDictionary::indexOf("a"), 0);
}

// Well-typed but hostile records: whatever the saved fields say, the word in play is one
// the list could give, the list's starting point and the streak stay counts, and a
// finished word pays one of the day's prices.
TEST_F(DailyTest, HostileSavedFieldsGiveAWordOfTheListAndSaneCounts) {
    const std::vector<std::string> words = DailyChallengeModule::loadWords();
    struct Case {
        const char* what;
        bool today;  // the record says the word was set up today
        int32_t randomRoot;
        int32_t streak;
        const char* word;
    };
    const Case cases[] = {
        {"a starting point at the top", false, std::numeric_limits<int32_t>::max(), 0, "SNOW"},
        {"a word no list has, today", true, 3, 0, "../../etc"},
        {"a lower-case word, today", true, 3, 0, "snow"},
        {"a word too long, today", true, 3, 0, "AVALANCHES"},
        {"a streak at the top", true, 3, std::numeric_limits<int32_t>::max(), "SNOW"},
        {"a negative streak", true, 3, -7, "SNOW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            DailyChallengeModule& m = launchAt("2027-05-05T12:00:00");
            m.data().lastSaved = c.today ? m.data().lastSaved : 0;
            m.data().randomRoot = c.randomRoot;
            m.data().cumulativeCount = c.streak;
            m.data().lastWord = c.word;
            m.data().currentLetterCount = 0;
            m.data().save();
        }
        DailyChallengeModule& m = launchAt("2027-05-05T12:00:01");
        EXPECT_NE(std::find(words.begin(), words.end(), m.currentWord()), words.end()) << m.currentWord();
        EXPECT_GE(m.data().randomRoot, 0);
        EXPECT_GE(m.getDaysInRow(), 0);
        const int64_t coins = PlayerSave::coins();
        spell(m);
        const int64_t paid = PlayerSave::coins() - coins;
        EXPECT_NE(std::find(DailyChallengeModule::prices.begin(), DailyChallengeModule::prices.end(), paid),
                  DailyChallengeModule::prices.end()) << paid;
        EXPECT_GE(m.getDaysInRow(), 1);
    }
}

}  // namespace
}  // namespace slopes
