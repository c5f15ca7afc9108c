/*
 * Checks that the quality and shadow switches are saved, restored on the next launch and passed on
 * to listeners and materials. Each test works in its own save folder; relaunch drops the world and
 * the in-memory settings but keeps that folder, which imitates closing and reopening the game. The
 * later tests follow a switch into the shared material and into replacement components.
 */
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
        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's saves.
        dir = std::filesystem::temp_directory_path() /
              ("slopes_quality_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Process ids get reused, so a folder left by an interrupted run could otherwise supply
        // old settings to a first-launch test.
        std::filesystem::remove_all(dir);
        engine::SaveFolder::get().setRoot(dir.string());
        engine::World::reset();
        GameQuality::resetForTests();
    }
    void TearDown() override {
        engine::World::reset();
        GameQuality::resetForTests();
        // A test may install a lambda that captures one of its locals by reference. The hook
        // outlives the test body, so it has to be cleared before anything calls it again.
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
    // Starts as false so that true can only come from initLevel calling the hook.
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
    // No explicit save comes before this, so the setters themselves must have stored both values.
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
    // The two lists work in opposition: objects in the first are active in low quality, those in
    // the second in high quality.
    byQuality->lowQualityObjects = {low};
    byQuality->highQualityObjects = {high};
    engine::GameObject* hideOnLow = w.createObject("hideOnLow");
    hideOnLow->addComponent<DisableOnLowQuality>();
    engine::GameObject* light = w.createObject("light");
    auto* shadows = light->addComponent<DisableShadows>();
    // One step lets the new components take up the current quality before the first checks.
    w.step(0.02f, 0.02f);
    EXPECT_TRUE(high->activeSelf());
    EXPECT_FALSE(low->activeSelf());
    EXPECT_TRUE(shadows->castsShadows);

    // No step follows the switches, so listeners have to react inside the setter calls.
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

// The shader set-up follows the switch from its creation on, also on a launch that starts
// in low quality, and swaps the shared material's shader and texture.
TEST_F(QualityTest, ShaderSetupKeepsTheSharedMaterialOnTheCurrentQuality) {
    engine::Material& shared = engine::sharedMaterial();
    // For both flags true means low quality: startLow is the state saved before the launch,
    // switchTo the one chosen while running.
    struct Case {
        const char* what;
        bool startLow;
        bool switchTo;
    };
    const Case cases[] = {{"high, then low", false, true}, {"a launch in low, then high", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves the shared material on Mobile. Without this reset the second,
        // which expects Mobile at its start, would pass even if the set-up did nothing.
        shared.shader = engine::ShaderId::Standard;
        // Set before the relaunch, so the value reaches the set-up from the save, as in a real
        // launch.
        GameQuality::setUsingLowQuality(c.startLow);
        relaunch();
        // relaunch has reset the world, so the templates are registered afresh in each case,
        // before Initialize.
        registerQualityTemplates(engine::world());
        MaterialsByQuality::Initialize();
        EXPECT_EQ(shared.shader, c.startLow ? engine::ShaderId::Mobile : engine::ShaderId::Standard);
        EXPECT_EQ(engine::shaderOf(engine::Material{}), shared.shader);  // renderers that name none follow
        GameQuality::setUsingLowQuality(c.switchTo);
        EXPECT_EQ(shared.shader, c.switchTo ? engine::ShaderId::Mobile : engine::ShaderId::Standard);
    }
    // Puts the shared material back to Standard, so that the last case does not affect what comes
    // after.
    shared.shader = engine::ShaderId::Standard;

    engine::Material a, b;
    // The second material already uses Mobile, so setLow changes nothing about its shader; its
    // check comes after setOriginal, which must move it to Standard.
    b.shader = engine::ShaderId::Mobile;
    auto* texture = engine::world().createObject("Swap")->addComponent<ShaderReplacementTexture>();
    texture->m_materials = {&a, &b};
    texture->originalTex = 3;
    texture->lowTex = 4;
    texture->setLow();
    EXPECT_EQ(a.shader, engine::ShaderId::Mobile);
    EXPECT_EQ(a.mainTexture, 4);
    texture->setOriginal();
    EXPECT_EQ(b.shader, engine::ShaderId::Standard);
    EXPECT_EQ(b.mainTexture, 3);
}

// Quality listeners keep authored materials as they are at a start in high quality: only
// a later switch back from low sets the originals.
TEST_F(QualityTest, MaterialsByQualityLeavesAuthoredMaterialsAloneAtAHighStart) {
    engine::Material authored;
    authored.shader = engine::ShaderId::Mobile;  // as authored on this object
    engine::GameObject* o = engine::world().createObject("Quality");
    // The parent stays inactive while it is assembled, so the listener first wakes when the child
    // and its material list are in place.
    o->setActive(false);
    auto* r = engine::world().createObject("Swap", &o->transform())->addComponent<ShaderReplacement>();
    r->m_materials = {&authored};
    o->addComponent<MaterialsByQuality>();
    o->setActive(true);
    engine::world().step(0.02f, 0.02f);
    // Still Mobile: applying the originals at a high start would have made it Standard.
    EXPECT_EQ(authored.shader, engine::ShaderId::Mobile);
    GameQuality::setUsingLowQuality(true);
    // Going back to high sets the replacement's original shader, Standard, and not the Mobile the
    // material was authored with.
    GameQuality::setUsingLowQuality(false);
    EXPECT_EQ(authored.shader, engine::ShaderId::Standard);
}
