// Missions and the daily word in whole games: the bot plays runs with a fixed wall clock,
// and the trace shows the toasts, the set rewards and the streak's payments.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game_run.h"

namespace {

using integ::Device;
using integ::Launch;
using integ::Script;
using integ::Trace;

std::vector<std::string> botArgs(int runs, const char* clock) {
    return {"--bot", "--runs", std::to_string(runs), "--clock", clock};
}

// The toasts with this title, in order.
std::vector<integ::Json> toasts(const Trace& t, const std::string& title) {
    std::vector<integ::Json> out;
    for (size_t i : t.findAll("toast"))
        if (t[i].value("title", "") == title) out.push_back(t[i]);
    return out;
}

int runOf(const Trace& t, size_t at) { return static_cast<int>(t.count("gameStartedEvent", {}, 0, at)); }

TEST(MissionsGame, ASetCompletedInPlayRaisesTheNextRunsMultiplierAndSurvivesARelaunch) {
    Device d;
    Launch first = d.launch(Script(), 0, 5, botArgs(3, "2027-01-15T12:00:00"));
    ASSERT_EQ(first.exitCode, 0) << first.errHead();
    const Trace& t = first.trace;
    const size_t set = t.find("missionSetComplete");
    ASSERT_NE(set, Trace::npos) << t.excerpt();
    const auto setToasts = toasts(t, "MISSION SET COMPLETE");
    ASSERT_EQ(setToasts.size(), t.count("missionSetComplete"));
    EXPECT_EQ(setToasts[0]["subtitle"], "NEW MULTIPLIER");
    EXPECT_EQ(setToasts[0]["multiplier"], "2X");
    if (setToasts.size() > 1) {
        EXPECT_EQ(setToasts[1]["multiplier"], "3X");
    }
    size_t missionToasts = 0;
    for (size_t i : t.findAll("toast"))
        if (t[i]["subtitle"] == "MISSION COMPLETE" && i <= set) ++missionToasts;
    EXPECT_EQ(missionToasts, 3u);
    // The run after the set's run scores distance at least twice over.
    const int setRun = runOf(t, set);
    bool checked = false;
    for (size_t i : t.findAll("results")) {
        if (runOf(t, i) <= setRun) continue;
        const double real = t[i]["realDistance"].get<double>(), scored = t[i]["multipliedDistance"].get<double>();
        if (real > 20) {
            EXPECT_GE(scored / real, 1.9);  // 2X, or more if the next set fell in that run too
        }
        checked = true;
        break;
    }
    EXPECT_TRUE(checked) << "no run after the set";

    // A relaunch keeps the slots as they were: nothing is handed out again.
    const std::string m1 = integ::readFile(d.saveDir() / "m1"), mi = integ::readFile(d.saveDir() / "mi");
    Launch again = d.launch(Script().at(5.0, "quit"), 0, 5, std::vector<std::string>{"--clock", "2027-01-15T13:00:00"});
    ASSERT_EQ(again.exitCode, 0) << again.errHead();
    EXPECT_EQ(again.trace.count("missionRefill"), 0u);
    EXPECT_EQ(integ::readFile(d.saveDir() / "m1"), m1);
    EXPECT_EQ(integ::readFile(d.saveDir() / "mi"), mi);
}

TEST(MissionsGame, TheReferenceSerializerReadsTheMissionAndDailyRecords) {
    if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "mcs and mono are not installed (mono-devel)";
    Device d;
    // The fake game service counts every achievement as unlocked, so nothing would be
    // counted: this player is signed in to the game service, which knows all five at 0.
    const std::filesystem::path services = d.root() / "services.json";
    std::ofstream(services) << R"({"gameService": "play", "play": {"signIn": "succeed", "achievements": [
        {"id": "achievement_coin_hoarder", "steps": 1000}, {"id": "achievement_close_shave", "steps": 1000},
        {"id": "achievement_boosted", "steps": 1000}, {"id": "achievement_friends", "steps": 1000},
        {"id": "achievement_big_family", "steps": 1000}]}})";
    std::vector<std::string> args = botArgs(2, "2027-01-15T12:00:00");
    args.insert(args.end(), {"--services", services.string()});
    Launch run = d.launch(Script(), 0, 5, args);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    const std::filesystem::path exe = d.root() / "ref" / "Slopes.exe";
    std::filesystem::create_directories(exe.parent_path());
    const std::string source = std::string(SLOPES_TEST_DIR) + "/../persistence/reference/Slopes.cs";
    ASSERT_EQ(std::system(("mcs -nologo -out:'" + exe.string() + "' '" + source + "' >/dev/null").c_str()), 0);
    std::string files;
    for (const char* key : {"m1", "m2", "m3", "m1sh", "m2sh", "m3sh", "mi", "dailyc", "achcoins", "achmiss", "achboost",
                            "achchar1", "achchar2", "setsCompleted", "isSetToastShown"}) {
        ASSERT_TRUE(std::filesystem::exists(d.saveDir() / key)) << key;
        files += " '" + (d.saveDir() / key).string() + "'";
    }
    const std::string out = (d.root() / "dump.txt").string();
    ASSERT_EQ(std::system(("mono '" + exe.string() + "' dump" + files + " > '" + out + "' 2>&1").c_str()), 0)
        << integ::readFile(out);
    const std::string dump = integ::readFile(out);
    EXPECT_NE(dump.find("MissionShellDataContainer"), std::string::npos) << dump;
    EXPECT_NE(dump.find("DailyChallengeContainer"), std::string::npos) << dump;
}

class DailyGame : public ::testing::Test {
protected:
    // Summer time starts on 2027-03-28 at 02:00: the 28th has 23 hours.
    void SetUp() override { ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1); }
    void TearDown() override { ::unsetenv("TZ"); }
    // The rewards paid for finished words in one launch.
    static std::vector<int> rewards(const Trace& t) {
        std::vector<int> out;
        for (size_t i : t.findAll("wordComplete")) out.push_back(t[i]["reward"].get<int>());
        return out;
    }
};

TEST_F(DailyGame, SpellingTheWordPaysTheStreakDayAfterDayAndAGapStartsItAgain) {
    Device d;
    Launch day1 = d.launch(Script(), 0, 5, botArgs(5, "2027-03-27T10:00:00"));
    ASSERT_EQ(day1.exitCode, 0) << day1.errHead();
    ASSERT_EQ(rewards(day1.trace), std::vector<int>{200}) << day1.trace.excerpt();
    const auto letters = day1.trace.findAll("letterCollected");
    ASSERT_FALSE(letters.empty());
    const std::string word = day1.trace[letters.back()]["word"];
    EXPECT_EQ(day1.trace[letters.back()]["collected"], word);
    EXPECT_EQ(toasts(day1.trace, "Word complete").size(), 1u);
    // Once the word is done no more letters come.
    EXPECT_EQ(day1.trace.count("letterCollected"), word.size());

    // The 28th, late: the night's clock change made it a short day, but it is the next day.
    Launch day2 = d.launch(Script(), 0, 5, botArgs(5, "2027-03-28T21:00:00"));
    ASSERT_EQ(day2.exitCode, 0) << day2.errHead();
    EXPECT_EQ(rewards(day2.trace), std::vector<int>{400});
    ASSERT_NE(day2.trace.find("dailyWord"), Trace::npos);
    EXPECT_NE(day2.trace[day2.trace.find("dailyWord")]["word"], word);

    // The 29th skipped: the 30th pays 200 again.
    Launch day4 = d.launch(Script(), 0, 5, botArgs(5, "2027-03-30T09:00:00"));
    ASSERT_EQ(day4.exitCode, 0) << day4.errHead();
    EXPECT_EQ(rewards(day4.trace), std::vector<int>{200});
}

// The first ten sets are goals the bot reaches in a bounded number of runs.
TEST(MissionsGame, TheBotCompletesTheFirstTenSets) {
    Device d;
    // Ninety runs in one launch: about half a minute alone, several on a busy machine.
    d.setTimeLimit(600);
    Launch run = d.launch(Script(), 0, 5, botArgs(90, "2027-01-15T12:00:00"));
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    size_t tenth = Trace::npos;
    for (size_t i : run.trace.findAll("missionSetComplete"))
        if (run.trace[i]["sets"] == 10) tenth = i;
    ASSERT_NE(tenth, Trace::npos) << run.trace.count("missionSetComplete") << " sets in 90 runs";
    std::printf("tenth set completed in run %d of 90\n", runOf(run.trace, tenth));
}

}  // namespace
