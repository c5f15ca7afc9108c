/*
 * Feeds argument lists to the command line parser and checks the outcome: either run is true and
 * the options hold the values, or run is false with an exit code and a message. Each test goes
 * through one helper that builds argv as a program start would. The tests cover the defaults, the
 * flags' values, and the rules that tie flags together, such as limits that depend on headless
 * mode. Files and folders named in the arguments mostly lie in a scratch folder.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace {

// The program name goes in first, because inserting it later could move the strings and leave the
// pointers in argv dangling. args is a by-value copy that lives until the parser returns. argv has
// no null entry at its end, so the parser must go by the count.
app::ParseResult parse(std::vector<std::string> args) {
    args.insert(args.begin(), "slopes");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return app::parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(Options, DefaultsAreTheWindowedGameWithNoStop) {
    app::ParseResult r = parse({});
    ASSERT_TRUE(r.run) << r.message;
    const app::Options& o = r.options;
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.seed);
    EXPECT_DOUBLE_EQ(o.dtSeconds, 1.0 / 60.0);
    EXPECT_FALSE(o.dtGiven);
    // Joined with ||, so a default for any one of the three limits fails the check.
    EXPECT_FALSE(o.stopAfterGameSeconds || o.stopAfterFrames || o.stopAfterRuns);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.saveDir, app::defaultSaveDir());
    // The preferences path is derived from the save folder, so the default is computed from the
    // default folder.
    EXPECT_EQ(o.prefsFile, app::defaultPrefsFile(app::defaultSaveDir()));
}

TEST(Options, EveryFlagIsReadIntoItsValue) {
    apptest::TempDir dir;
    std::string script = dir.write("s.txt", "0 quit\n");
    app::ParseResult r = parse({"--headless", "--seed", "18446744073709551615", "--dt", "0.02", "--runs", "3", "--save-dir",
                                dir.file("saves"), "--prefs", dir.file("prefs"), "--clock", "2024-02-29T08:30:00",
                                "--script", script, "--trace", dir.file("t.jsonl"), "--summary", "--size", "1080x1920"});
    ASSERT_TRUE(r.run) << r.message;
    const app::Options& o = r.options;
    EXPECT_TRUE(o.headless);
    // This is 2^64 - 1, the largest 64-bit seed; reading it as a signed number or through a double
    // would not give it back exactly.
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_DOUBLE_EQ(o.dtSeconds, 0.02);
    EXPECT_TRUE(o.dtGiven);
    EXPECT_EQ(o.stopAfterRuns, 3);
    EXPECT_EQ(o.saveDir, dir.file("saves"));
    EXPECT_EQ(o.prefsFile, dir.file("prefs"));
    // A leap day, so a date check that allows February only 28 days would refuse it.
    EXPECT_EQ(o.clock, (engine::LocalDateTime{2024, 2, 29, 8, 30, 0}));
    EXPECT_EQ(o.scriptPath, script);
    EXPECT_TRUE(o.summary);
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
}

TEST(Options, ScreenshotsRepeat) {
    apptest::TempDir dir;
    app::ParseResult r =
        parse({"--screenshot", "0.5", dir.file("a.png"), "--screenshot", "2", dir.file("b.png"), "--seconds", "2"});
    ASSERT_TRUE(r.run) << r.message;
    // Repeating the flag appends to the list instead of replacing the earlier picture, and the
    // order typed is kept.
    ASSERT_EQ(r.options.screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(r.options.screenshots[0].atGameSeconds, 0.5);
    EXPECT_EQ(r.options.screenshots[1].path, dir.file("b.png"));
}

// A pause stops game time, so its pictures are asked for in unscaled time ("ut=T"), which
// may lie past the run's --seconds of game time.
TEST(Options, UnscaledScreenshotsCountRealSecondsAndMixWithTheOthers) {
    apptest::TempDir dir;
    app::ParseResult r =
        parse({"--screenshot", "1", dir.file("a.png"), "--screenshot", "ut=9", dir.file("p.png"), "--seconds", "2"});
    ASSERT_TRUE(r.run) << r.message;
    ASSERT_EQ(r.options.screenshots.size(), 2u);
    EXPECT_FALSE(r.options.screenshots[0].unscaled);
    EXPECT_TRUE(r.options.screenshots[1].unscaled);
    // atGameSeconds holds the number for both kinds; only the unscaled flag tells which clock it
    // is measured on. A reader of the list must look at the flag first.
    EXPECT_DOUBLE_EQ(r.options.screenshots[1].atGameSeconds, 9);
    // A negative time is refused with exit code 2. The next line gets the same code for a valid
    // unscaled time, because it is combined with --headless.
    EXPECT_EQ(parse({"--screenshot", "ut=-1", dir.file("p.png")}).exitCode, 2);
    EXPECT_EQ(parse({"--headless", "--screenshot", "ut=1", dir.file("p.png")}).exitCode, 2);
}

TEST(Options, PreferencesDefaultToBesideTheSaveFolder) {
    apptest::TempDir dir;
    app::ParseResult r = parse({"--save-dir", dir.file("saves")});
    ASSERT_TRUE(r.run) << r.message;
    EXPECT_EQ(r.options.prefsFile, app::defaultPrefsFile(dir.file("saves")));
    // Shows that the path really follows --save-dir; the check above alone would also pass if the
    // folder were ignored.
    EXPECT_NE(r.options.prefsFile, app::defaultPrefsFile(app::defaultSaveDir()));
}

TEST(Options, HeadlessRunsGetAnUnscaledLimitAndFlagLikeValuesNeedAnEqualsSign) {
    app::ParseResult windowed = parse({});
    ASSERT_TRUE(windowed.run);
    EXPECT_FALSE(windowed.options.stopAfterUnscaledSeconds);
    app::ParseResult headless = parse({"--headless"});
    ASSERT_TRUE(headless.run);
    // Only the headless run gets this limit unasked; the windowed one above has none.
    EXPECT_EQ(headless.options.stopAfterUnscaledSeconds, app::DEFAULT_HEADLESS_MAX_SECONDS);
    app::ParseResult given = parse({"--headless", "--max-seconds", "5"});
    ASSERT_TRUE(given.run);
    EXPECT_EQ(given.options.stopAfterUnscaledSeconds, 5.0);
    // The options also record that the limit was typed, which the value alone could not tell from
    // a default.
    EXPECT_TRUE(given.options.maxSecondsGiven);

    apptest::TempDir dir;
    // A value that starts with dashes looks like a flag. Joined with '=' it is taken literally,
    // and the --summary after it is still read as a flag of its own.
    const std::string odd = "--odd-saves";
    app::ParseResult spelled = parse({"--save-dir=" + odd, "--summary"});
    ASSERT_TRUE(spelled.run) << spelled.message;
    EXPECT_EQ(spelled.options.saveDir, odd);
    EXPECT_TRUE(spelled.options.summary);
    app::ParseResult loose = parse({"--save-dir", "--summary"});
    EXPECT_FALSE(loose.run);
    EXPECT_EQ(loose.exitCode, 2);
    // Written apart, "--save-dir --summary" is refused rather than guessed at, and the message
    // spells out the joined form to type if that value was meant.
    EXPECT_NE(loose.message.find("--save-dir=--summary"), std::string::npos) << loose.message;

    app::ParseResult bot = parse({"--bot", "--bot-steering", "slider"});
    ASSERT_TRUE(bot.run) << bot.message;
    EXPECT_TRUE(bot.options.botSlider);
    EXPECT_TRUE(bot.options.botSteeringGiven);
}
