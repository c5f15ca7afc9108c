// What the player hears of the menus, read from the mixer itself: the menu music from the
// first main menu on, clicks on the pause screen at once, and the release and locked
// sounds of buttons.
#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/music_trigger.h"
#include "flow_harness.h"
#include "platform/audio/clip.h"
#include "platform/audio/mixer.h"
#include "platform/ui/ui_root.h"
#include "ui/kavrin_dialog.h"

using namespace slopes;
using flowtest::FlowTest;

namespace {

class SoundTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        MusicTrigger::currentSnapshot.clear();  // a process starts with no snapshot
        audio::Mixer::get().stopAll();
        audio::Mixer::get().setGlobalPause(false);
    }
    void TearDown() override {
        audio::Mixer::get().stopAll();
        audio::Mixer::get().setGlobalPause(false);
        FlowTest::TearDown();
    }
    void waitForSplash() {
        for (int i = 0; i < 600 && InitSceneLoader::isSplashShown; ++i) step();
    }
    // The loudest sample of the next `frames` of mixed output.
    static float loudest(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        audio::Mixer::get().render(out.data(), frames);
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::fabs(v));
        return peak;
    }
};

}  // namespace

TEST_F(SoundTest, MenuMusicPlaysFromTheFirstMainMenu) {
    bootToMenu();
    MusicTrigger* menu = nullptr;
    std::vector<MusicTrigger*> triggers;
    engine::world().findComponents(triggers);
    for (MusicTrigger* t : triggers)
        if (t->gameObject().name == "MenuMusic") menu = t;
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->source, nullptr);
    ASSERT_GE(menu->source->channel, 0);
    // No screen has changed yet: the first menu came up during start-up.
    EXPECT_TRUE(audio::Mixer::get().isPlaying(menu->source->channel));
    EXPECT_EQ(MusicTrigger::currentSnapshot, "Menu");
    EXPECT_GT(loudest(2048), 0.01f);
}

TEST_F(SoundTest, ClicksOnThePauseScreenAreHeardWhileTheGameIsPaused) {
    bootToMenu();
    waitForSplash();
    raise(KavrinEvent::Play);
    run(3.0f);
    ASSERT_EQ(current(), AllStates::playGameState);
    ASSERT_TRUE(::ui::press("PauseButton"));
    run(0.5f);
    ASSERT_EQ(current(), AllStates::pauseGameState);
    ASSERT_TRUE(audio::Mixer::get().globalPause());
    loudest(44100);  // whatever was sounding fades or is held
    EXPECT_LT(loudest(1024), 1e-4f) << "the paused game still sounds";

    // Resume: the game stays frozen through the resume countdown, the click sounds now.
    ASSERT_TRUE(::ui::press("ResumeButton"));
    EXPECT_TRUE(audio::Mixer::get().globalPause());
    EXPECT_GT(loudest(2048), 0.01f) << "a menu click waits for the game to resume";
    // Game sounds stay held.
    audio::Mixer::get().stopAll();
    loudest(4096);  // the cut click's fade
    AudioManager::playEffect(AudioID::coinCollect);
    EXPECT_LT(loudest(2048), 1e-4f) << "a game sound plays through the pause";
}

TEST_F(SoundTest, ButtonsSoundOnReleaseAndWhenLocked) {
    bootToMenu();
    waitForSplash();
    struct Case {
        const char* what;
        const char* button;
        bool disable;
        std::vector<const char*> clips;
    };
    const Case cases[] = {
        {"a button pressed", "PositiveButton", false, {"ButtonClick", "ButtonRelease"}},
        {"a disabled button tapped", "NegativeButton", true, {"ButtonLocked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pressBack();  // the quit prompt, a real dialog with two buttons
        run(0.5f);
        KavrinDialog* prompt = AllStates::preGameState->quitDialog();
        ASSERT_NE(prompt, nullptr);
        ASSERT_TRUE(prompt->isShown());
        if (c.disable) prompt->disableButton(DisableButtonOption::Negative);
        audio::Mixer::get().stopAll();
        if (c.disable) {
            EXPECT_FALSE(::ui::press(c.button));
        } else {
            // Answering yes would quit; press the widget and keep the dialog by hand.
            prompt->positiveEvent.clear();
            EXPECT_TRUE(::ui::press(c.button));
        }
        audio::Mixer& m = audio::Mixer::get();
        for (const char* clip : c.clips) {
            const audio::Clip* want = audio::ClipLibrary::get().find(clip);
            ASSERT_NE(want, nullptr) << clip;
            bool playing = false;
            for (int ch = 0; ch < m.channelCount(); ++ch)
                if (m.clip(ch) == want && m.isPlaying(ch)) playing = true;
            EXPECT_TRUE(playing) << clip;
        }
        if (prompt->isShown()) pressBack();  // answers the prompt: cancel
        run(0.6f);
    }
}
