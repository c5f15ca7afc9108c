// The options screen and the texts around a run, on the real screens.
#include <string>

#include "audio/audio_manager.h"
#include "flow_harness.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"
#include "quality/game_quality.h"
#include "quality/quality_toggle.h"
#include "ui/toast_ui.h"

using namespace slopes;
using flowtest::FlowTest;

namespace {

class OptionsTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Set after the base SetUp, since that resets the world this input belongs to.
        engine::world().input().setScreenSize(engine::Vec2(720, 1280));
    }
    void menuReady() {
        bootToMenu();
        // The splash blocks presses. The limit of 600 frames, 12 s, makes a splash that never
        // leaves fail the test instead of hanging it.
        for (int i = 0; i < 600 && InitSceneLoader::isSplashShown; ++i) step();
    }
    void openOptions() {
        raise(KavrinEvent::Options);
        run(0.6f);
        ASSERT_EQ(current(), AllStates::optionsState);
    }
    // Gives a placeholder text instead of dereferencing a missing widget, so a failed comparison
    // prints what was not found.
    static std::string labelOf(const char* button) {
        engine::GameObject* o = ::ui::findByName(button);
        if (!o) return "<no " + std::string(button) + ">";
        auto* b = o->getComponent<::ui::Button>();
        return b && b->label() ? b->label()->text() : "<no label>";
    }
    // Hides the inherited current() that returns the flow state, hence the using declaration
    // below. A missing toggle reads as not current, which would satisfy an expected false; the
    // graphics test therefore expects true at least once for each of the four.
    static bool current(const char* toggle) {
        engine::GameObject* o = ::ui::findByName(toggle);
        return o && o->getComponent<QualityToggle>() && o->getComponent<QualityToggle>()->isCurrent();
    }
    using FlowTest::current;
};

}  // namespace

TEST_F(OptionsTest, TheSoundLabelSaysOnOnlyWhenNothingIsMuted) {
    menuReady();
    struct Case {
        bool effectsMuted, musicMuted;
        const char* label;
    };
    const Case cases[] = {
        {false, false, "SOUND: ON"},
        {true, false, "SOUND: OFF"},
        {false, true, "SOUND: OFF"},
        {true, true, "SOUND: OFF"},
    };
    AudioManager* audio = AudioManager::instance();
    ASSERT_NE(audio, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + std::string(c.effectsMuted ? " effects muted" : "") + (c.musicMuted ? " music muted" : ""));
        // Both flags are set while the options screen is closed, so the label has to be right on
        // opening, without a press. Going back at the end of each case makes the next one open the
        // screen afresh.
        audio->setSoundMuted(c.effectsMuted);
        audio->setMusicMuted(c.musicMuted);
        openOptions();
        EXPECT_EQ(labelOf("SoundToggle"), c.label);
        raise(KavrinEvent::Back);
        run(0.6f);
    }
    // Turning sound on from half muted unmutes both.
    audio->setMusicMuted(true);
    audio->setSoundMuted(false);
    openOptions();
    // Effects are on and music is muted here, so the label says OFF. Flipping each flag separately
    // would mute the effects; the press has to clear both instead.
    ASSERT_TRUE(::ui::press("SoundToggle"));
    EXPECT_FALSE(audio->isSoundMuted());
    EXPECT_FALSE(audio->isMusicMuted());
    EXPECT_EQ(labelOf("SoundToggle"), "SOUND: ON");
}

TEST_F(OptionsTest, FourGraphicsTogglesEachReportWhetherTheyAreCurrent) {
    menuReady();
    openOptions();
    struct Case {
        const char* press;
        bool low, shadows;
    };
    // The cases build on each other. Choosing low quality leaves shadows on, and choosing high
    // later leaves them off, which shows that the two settings do not drag each other along.
    const Case cases[] = {
        {"LowQualityToggle", true, true},
        {"ShadowsOffToggle", true, false},
        {"ShadowsOffToggle", true, false},  // pressing the current one changes nothing
        {"HighQualityToggle", false, false},
        {"ShadowsOnToggle", false, true},
    };
    int shadowsAnnounced = 0;
    GameQuality::shadowsChanged.add(this, [&](bool) { ++shadowsAnnounced; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        run(0.4f);  // the shared tap cooldown
        ASSERT_TRUE(::ui::press(c.press));
        EXPECT_EQ(GameQuality::isUsingLowQuality(), c.low);
        EXPECT_EQ(GameQuality::useShadows(), c.shadows);
        EXPECT_EQ(current("LowQualityToggle"), c.low);
        EXPECT_EQ(current("HighQualityToggle"), !c.low);
        EXPECT_EQ(current("ShadowsOnToggle"), c.shadows);
        EXPECT_EQ(current("ShadowsOffToggle"), !c.shadows);
    }
    // Shadows really change twice in the table, off in the second case and on in the last. More
    // announcements are allowed, fewer are not.
    EXPECT_GE(shadowsAnnounced, 2);
    // The lambda refers to a local counter, so it has to be gone before the test returns.
    GameQuality::shadowsChanged.removeOwner(this);
}

TEST_F(OptionsTest, TheCoinContinueShowsThePlainCost) {
    menuReady();
    FlowHooks::walletHasCoins = [](int64_t) { return true; };
    raise(KavrinEvent::Play);
    // Long enough to get past the two-second countdown, so the death falls in a running round.
    run(3.0f);
    raise(KavrinEvent::PlayerDeath);
    run(2.0f);
    ASSERT_EQ(current(), AllStates::endGameWaitState);
    // The whole text is compared, so any added word or sign next to the number fails.
    EXPECT_EQ(labelOf("ContinueCoinsButton"), "500");
}

// The toast hangs from the top edge: it slides in over the whole tween, not in its last frames.
TEST_F(OptionsTest, TheToastSlidesDownFromTheTopEdgeOverTheTween) {
    menuReady();
    engine::GameObject* o = ::ui::findByName("Toast");
    ASSERT_NE(o, nullptr);
    ::ui::Widget* w = ::ui::widgetOf(*o);
    const float screenTop = engine::world().input().screenSize().y;
    // The share of the toast's height that lies on screen, with y growing upwards. With a height
    // of 100 and y at 1240 on the 1280 screen, 40 units show and the result is 0.4; at y 1300 the
    // difference is negative and is clamped to 0.
    auto visible = [&] {
        const engine::Rect r = w->screenRect();
        return std::max(0.0f, std::min(r.y + r.height, screenTop) - std::max(r.y, 0.0f)) / r.height;
    };
    EXPECT_EQ(visible(), 0.0f) << "the toast shows before any was asked for";
    ToastUI::requestToast("MISSION COMPLETE", "Collect 10 coins");
    // Entry i is taken after i + 1 frames: seen[3] at 0.08 s, seen[8] at 0.18 s, a little past
    // half of the slide, and seen[19] at 0.4 s, when it is over.
    std::vector<float> seen;
    for (int i = 0; i < 20; ++i) {
        step();
        seen.push_back(visible());
    }
    // 0.02 s a frame: the slide takes 0.333 s, about 17 frames.
    EXPECT_GT(seen[3], 0.1f) << "still hidden 0.08 s into the slide";
    EXPECT_GT(seen[8], 0.4f);
    EXPECT_LT(seen[8], 1.0f) << "already down halfway through the slide";
    EXPECT_FLOAT_EQ(seen[19], 1.0f);
    const engine::Rect shown = w->screenRect();
    EXPECT_LT(shown.y + shown.height, screenTop) << "no margin above the shown toast";
}
