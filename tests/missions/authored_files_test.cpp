// Hostile but well-formed mission files: each value a player would meet as a mission that
// can never be met, a text with a hole, or a goal outside its range is reported with its
// file and field, and the rest loads.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "missions_fixture.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace slopes {
namespace {

namespace fs = std::filesystem;
using missionstest::MissionsTest;

class AuthoredMissionFiles : public MissionsTest {
protected:
    fs::path res = fs::temp_directory_path() / ("slopes_mission_files_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::vector<std::string> lines;
    int sink = 0;

    void SetUp() override {
        MissionsTest::SetUp();
        fs::remove_all(res);
        fs::create_directories(res / "Rules");
        for (const char* rule : {"Coins", "CollideObstacle", "PickSpecificBuddy"})
            fs::copy(fs::path(SLOPES_RESOURCE_DIR) / "Rules" / (std::string(rule) + ".json"), res / "Rules");
        sink = engine::log::addSink([this](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    void TearDown() override {
        engine::log::removeSink(sink);
        engine::Resources::setRoot(SLOPES_RESOURCE_DIR);
        MissionsTest::TearDown();
        std::error_code ec;
        fs::remove_all(res, ec);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(res / (name + ".json"), std::ios::trunc) << text;
    }
    // A fresh start with these files.
    void start() {
        engine::Resources::setRoot(res.string());
        missionstest::resetMissions();
        lines.clear();
        MissionList::Initialize();
    }
    bool said(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

TEST_F(AuthoredMissionFiles, AListsMissionsThatCannotBeMetAreReported) {
    struct Case {
        const char* item;
        bool random;
        const char* expected;  // empty: taken without a word
    };
    const Case cases[] = {
        {R"({"rules": "CollectSpecificFollower", "required": 3, "filter": "Freeze"})", false, ""},
        // No buddy sets off "None" and nothing on the slope is of the group "OTHER": the text
        // has no word for either and the mission could never be met.
        {R"({"rules": "CollectSpecificFollower", "required": 3, "filter": "None"})", false,
         "MissionList: missions[0].filter: names a value its rule template has no word for"},
        {R"({"rules": "FailObstacle", "required": 3, "filter": "OTHER"})", false,
         "MissionList: missions[0].filter: names a value its rule template has no word for"},
        {R"({"rules": "CollectCoins", "min": 100, "max": 500, "step": 50})", true, ""},
        {R"({"rules": "CollectCoins", "min": 500, "max": 100, "step": 50})", true,
         "MissionList: randomMissions[0]: min 500 is above max 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // After the item, a generator that always holds, so the slots never run dry.
        const std::string sound = R"({"rules": "CollectCoins", "min": 10, "max": 90, "step": 10})";
        write("MissionList", std::string(R"({"missions": [)") + (c.random ? "" : c.item) + R"(], "randomMissions": [)" +
                                 (c.random ? std::string(c.item) + ", " : std::string()) + sound + "]}");
        start();
        const bool taken = *c.expected == 0;
        if (taken) EXPECT_TRUE(lines.empty()) << lines.front();
        else EXPECT_TRUE(said(c.expected));
        if (c.random) EXPECT_EQ(MissionList::randomMissions.size(), taken ? 2u : 1u);
        else EXPECT_EQ(MissionList::missions.size(), taken ? 1u : 0u);
    }
}

TEST_F(AuthoredMissionFiles, ARuleTemplatesTextsAndLimitsAreCheckedWhenItLoads) {
    struct Case {
        const char* fields;
        const char* expected;  // empty: taken without a word
    };
    const Case cases[] = {
        {R"("longTextFormatAccumulative": "Collect {0} {1}.\n{2} {3} left.")", ""},
        // The coins' texts are filled with the goal, its word, what is left and its word:
        // a {4} or an unclosed brace would show to the player as written.
        {R"("longTextFormatAccumulative": "Collect {0} {1}.\n{4} left.")",
         "Rules/Coins: longTextFormatAccumulative: has a placeholder this kind does not fill ({0} to {3})"},
        {R"("shortTextFormat": "Collect {0} {2}.")", "Rules/Coins: shortTextFormat: has a placeholder this kind does not fill ({0} to {1})"},
        {R"("longTextFormatPerPlay": "Collect {0 coins")", "Rules/Coins: longTextFormatPerPlay: has a placeholder"},
        {R"("cumulativeLimits": {"min": 500, "max": 100})", "Rules/Coins: cumulativeLimits: min 500 is above max 100"},
        {R"("perPlayLimits": {"min": -5, "max": 100})", "Rules/Coins: perPlayLimits.min: out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The case's field comes last and wins over the sound one before it.
        write("Rules/Coins", std::string(R"({"missionType": "CollectCoins", "unitSingle": "coin", "unitPlural": "coins",
            "longTextFormatAccumulative": "Collect {0} {1}.\n{2} {3} left.",
            "longTextFormatPerPlay": "Collect {0} {1} in one run.\n{2} {3} left.", "shortTextFormat": "Collect {0} {1}.",
            "cumulativeLimits": {"min": 100, "max": 10000}, )") + c.fields + "}");
        write("MissionList", R"({"missions": [], "randomMissions": [{"rules": "CollectCoins", "min": 10, "max": 90, "step": 10}]})");
        start();
        if (*c.expected == 0) EXPECT_TRUE(lines.empty()) << lines.front();
        else EXPECT_TRUE(said(c.expected));
        EXPECT_NE(TemplateMissionBase::lookupRuleTemplate(MissionType::CollectCoins), nullptr) << "the template still loads";
    }
    // The generators ask the obstacle kinds for any of trees, rocks, bushes, fences and
    // flags: a template with a word missing would hand out "Crash into 5 ."
    write("Rules/CollideObstacle", R"({"missionType": "FailObstacle", "unitSingle": "thing", "unitPlural": "things",
        "longTextFormatAccumulative": "Crash into {0} {1}.", "longTextFormatPerPlay": "Crash into {0} {1}.",
        "shortTextFormat": "Crash into {0} {1}.", "descriptors": [{"id": "Tree", "singular": "tree", "plural": "trees"}]})");
    start();
    EXPECT_TRUE(said("Rules/CollideObstacle: descriptors: has no word for Rock"));
    EXPECT_FALSE(said("has no word for Tree"));
}

}  // namespace
}  // namespace slopes
