#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/engine/files.h"
#include "platform/engine/world.h"
#include "quality/game_quality.h"
#include "quality/quality_listeners.h"

using namespace slopes;

namespace {
class QualityTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("slopes_quality_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        engine::SaveFolder::get().setRoot(dir.string());
        engine::World::reset();
        GameQuality::resetForTests();
    }
    void TearDown() override {
        engine::World::reset();
        GameQuality::resetForTests();
        GameQuality::applyShadows = nullptr;
        std::filesystem::remove_all(dir);
    }
    void relaunch() {
        engine::World::reset();
        GameQuality::resetForTests();
    }
};
}  // namespace

TEST_F(QualityTest, FirstLaunchIsHighQualityWithShadows) {
    bool shadows = false;
    GameQuality::applyShadows = [&](bool on) { shadows = on; };
    GameQuality::initLevel();
    EXPECT_FALSE(GameQuality::isUsingLowQuality());
    EXPECT_TRUE(GameQuality::useShadows());
    EXPECT_TRUE(shadows);
    EXPECT_EQ(GameQuality::engineLevel(), GameQuality::QUALITY_MOBILE_HIGH);
    EXPECT_EQ(GameQuality::targetFrameRate(), 60);
}

TEST_F(QualityTest, SwitchesPersistAcrossLaunches) {
    GameQuality::initLevel();
    GameQuality::setUsingLowQuality(true);
    GameQuality::setUseShadows(false);
    EXPECT_EQ(GameQuality::engineLevel(), GameQuality::QUALITY_SHARED_LOW);
    relaunch();
    GameQuality::initLevel();
    EXPECT_TRUE(GameQuality::isUsingLowQuality());
    EXPECT_FALSE(GameQuality::useShadows());
    EXPECT_EQ(GameQuality::engineLevel(), GameQuality::QUALITY_SHARED_LOW);
}

TEST_F(QualityTest, ListenersFollowTheSwitches) {
    engine::World& w = engine::world();
    engine::GameObject* holder = w.createObject("holder");
    auto* byQuality = holder->addComponent<DisableByQuality>();
    engine::GameObject* low = w.createObject("low");
    engine::GameObject* high = w.createObject("high");
    byQuality->lowQualityObjects = {low};
    byQuality->highQualityObjects = {high};
    engine::GameObject* hideOnLow = w.createObject("hideOnLow");
    hideOnLow->addComponent<DisableOnLowQuality>();
    engine::GameObject* light = w.createObject("light");
    auto* shadows = light->addComponent<DisableShadows>();
    w.step(0.02f, 0.02f);
    EXPECT_TRUE(high->activeSelf());
    EXPECT_FALSE(low->activeSelf());
    EXPECT_TRUE(shadows->castsShadows);

    GameQuality::setUsingLowQuality(true);
    GameQuality::setUseShadows(false);
    EXPECT_FALSE(high->activeSelf());
    EXPECT_TRUE(low->activeSelf());
    EXPECT_FALSE(hideOnLow->activeSelf());
    EXPECT_FALSE(shadows->castsShadows);

    // Activated while low quality is on: it deactivates itself at once.
    hideOnLow->setActive(true);
    EXPECT_FALSE(hideOnLow->activeSelf());
}
