// The mission cards through the real flow: on the pause screen during a run, and on the
// missions screen of the menu.
#include "../flow/flow_harness.h"
#include "missions/mission.h"
#include "missions/missions_install.h"
#include "missions_fixture.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_root.h"

namespace slopes {
namespace {

class MissionScreensTest : public flowtest::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        missionstest::resetMissions();
        installMissions();
        FlowHooks::inputIntroduced = [] { return true; };
    }
    void TearDown() override {
        FlowTest::TearDown();
        missionstest::resetMissions();
    }
    void press(const char* name) {
        for (int i = 0; i < 600 && InitSceneLoader::isSplashShown; ++i) step();
        ASSERT_TRUE(::ui::press(name)) << name;
        run(0.4f);
    }
    static engine::GameObject* shown(const std::string& name) {
        engine::GameObject* o = ::ui::findByName(name);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    static std::string text(const std::string& card) {
        engine::GameObject* o = shown(card);
        if (!o) return "(hidden)";
        engine::GameObject* info = o->transform().find("Info") ? &o->transform().find("Info")->gameObject() : nullptr;
        const ::ui::Label* l = info ? info->getComponent<::ui::Label>() : nullptr;
        return l ? l->plainText() : "(no label)";
    }
    static int shellIndex(int slot) { return MissionList::slot(slot)->shell->index; }
};

TEST_F(MissionScreensTest, ThePauseScreenShowsTheRunsMissionsWithoutSkipsOrRenewal) {
    bootToMenu();
    press("PlayButton");
    ASSERT_EQ(current(), AllStates::playGameState);
    run(1.0f);
    // Two of three done in the run: the pause shows them ticked and offers no skip.
    MissionList::slot(0)->forceComplete();
    MissionList::slot(2)->forceComplete();
    press("PauseButton");
    ASSERT_EQ(current(), AllStates::pauseGameState);
    ASSERT_NE(shown("PauseMissionList"), nullptr);
    EXPECT_EQ(::ui::findByName("PauseMissionSetLabel")->getComponent<::ui::Label>()->plainText(),
              "MISSION SET NUMBER 1");
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(text("PauseMissionCard" + n), MissionList::slot(i)->description()) << n;
        EXPECT_EQ(shown("PauseSkipButton" + n), nullptr) << n;
        engine::GameObject* check = &::ui::findByName("PauseMissionCard" + n)->transform().find("Check")->gameObject();
        EXPECT_EQ(check->activeInHierarchy(), i != 1) << n;
    }
    EXPECT_FALSE(::ui::press("PauseSkipButton2"));

    // The third done (its toast and the set's reward come at once), yet the cards stay put:
    // nothing is renewed during a run, paused or not.
    press("ResumeButton");
    run(2.5f);
    MissionList::slot(1)->forceComplete();
    EXPECT_EQ(RewardMultiplier::missionSetsCompleted(), 1);
    press("PauseButton");
    run(2.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shellIndex(i), i);
    EXPECT_EQ(MissionList::countCompletedMissions(), 3);
    EXPECT_EQ(::ui::findByName("PauseMissionSetLabel")->getComponent<::ui::Label>()->plainText(),
              "MISSION SET NUMBER 2");

    // Back in the menu the set is renewed once, and the missions screen shows the new one
    // with its skip buttons.
    press("QuitRunButton");
    ASSERT_EQ(current(), AllStates::preGameState);
    press("MissionsButton");
    run(2.5f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shellIndex(i), 3 + i);
    EXPECT_EQ(RewardMultiplier::missionSetsCompleted(), 1);
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(text("MissionCard" + n), MissionList::slot(i)->description()) << n;
        EXPECT_NE(shown("SkipButton" + n), nullptr) << n;
    }
}

}  // namespace
}  // namespace slopes
