/*
 * Drives the static AudioManager calls and checks what reaches the audio sources, through their
 * play counts and their playing and paused flags. The fixture gives a test a new world with one
 * manager in it and an emptied save folder. Calling init() is left to the test, so that channel
 * counts or a saved mute can be set before it. Frames advance through step(), which the guards
 * against repeated sounds depend on. The later tests follow the music, which starts and stops by
 * state id and by the music switch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "audio/audio_manager.h"
#include "audio/music_trigger.h"
#include "persistence/data_serializer.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"

using namespace slopes;

namespace {
class AudioTest : public ::testing::Test {
protected:
    // The process id and the test name are both in the path, so tests running side by side do not
    // share saved settings.
    std::filesystem::path dir;
    AudioManager* manager = nullptr;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("slopes_audio_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Emptied before the save root points here and before the manager exists, so no setting
        // left by an earlier run is read.
        std::filesystem::remove_all(dir);
        engine::SaveFolder::get().setRoot(dir.string());
        engine::World::reset();
        manager = engine::world().createObject("AudioManager")->addComponent<AudioManager>();
    }
    void TearDown() override {
        engine::World::reset();
        std::filesystem::remove_all(dir);
    }
    // One frame of 0.02 s; the delay test counts its time in these.
    void step() { engine::world().step(0.02f, 0.02f); }
    AudioSource* loopSource() { return manager->loops.item(LoopAudioID::HeadStart)->source; }
    // Counts starts, not sounds still running, and looks at the effect sources only: a loop does
    // not add to it.
    int plays() {
        int n = 0;
        for (AudioSource* s : manager->effects.sources()) n += s->playCount();
        return n;
    }
};
}  // namespace

TEST_F(AudioTest, WithoutAManagerEverythingIsANoOp) {
    // Takes the fixture's manager away with its world, so `manager` must not be used in the rest
    // of this test.
    engine::World::reset();
    AudioManager::init();
    AudioManager::playEffect(AudioID::coinCollect);
    AudioManager::playEffect(AudioID::ButtonPress);
    AudioManager::playLoop(LoopAudioID::HeadStart);
    AudioManager::stopLoop(LoopAudioID::HeadStart);
    EXPECT_TRUE(AudioManager::soundMuted());
}

TEST_F(AudioTest, MutingEffectsSilencesTheLoopButNeverBlocksStoppingIt) {
    AudioManager::init();
    step();
    AudioManager::playLoop(LoopAudioID::HeadStart);
    ASSERT_TRUE(loopSource()->isPlaying());
    manager->setSoundMuted(true);
    EXPECT_FALSE(loopSource()->isPlaying());
    // Asking again while muted must not start the loop either.
    AudioManager::playLoop(LoopAudioID::HeadStart);
    EXPECT_FALSE(loopSource()->isPlaying());
    AudioManager::playEffect(AudioID::coinCollect);
    EXPECT_EQ(plays(), 0);

    // A loop started, then effects muted elsewhere: stop and pause still reach it.
    manager->setSoundMuted(false);
    AudioManager::playLoop(LoopAudioID::HeadStart);
    // Mute without the manager's own stop (as the ad system's restore might).
    loopSource()->play();
    manager->setSoundMuted(true);
    // Playing the source directly goes round the mute, so that pause and stop meet a running loop
    // while effects are muted.
    loopSource()->play();
    AudioManager::pauseLoop(LoopAudioID::HeadStart);
    EXPECT_TRUE(loopSource()->isPaused());
    AudioManager::stopLoop(LoopAudioID::HeadStart);
    EXPECT_FALSE(loopSource()->isPlaying());
}

TEST_F(AudioTest, MusicMuteDoesNotAffectEffectsAndUnchangedValuesAreNotSaved) {
    AudioManager::init();
    step();
    int toggles = 0;
    struct Rec {
        int* n;
        void hit() { ++*n; }
    } rec{&toggles};
    AudioManager::musicToggledEvent.add(&rec, &Rec::hit);
    // With an empty save folder the music is on already, so this changes nothing: no event and no
    // file.
    manager->setMusicMuted(false);
    EXPECT_EQ(toggles, 0);
    EXPECT_FALSE(engine::SaveFolder::get().exists("sndsetup"));
    manager->setMusicMuted(true);
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(engine::SaveFolder::get().exists("sndsetup"));
    AudioManager::playEffect(AudioID::coinCollect);
    EXPECT_EQ(plays(), 1);
    // The event is static and `rec` lives on this stack frame; left registered, it would be called
    // after the test has returned.
    AudioManager::musicToggledEvent.removeOwner(&rec);
}

TEST_F(AudioTest, FrameAndDelayGuards) {
    AudioManager::init();
    step();
    GameAudioItem* coin = manager->effects.item(AudioID::coinCollect);
    coin->ignoreMultipleCallsOnSingleFrame = true;
    // With no minimum delay, only the single-frame guard can drop the second call.
    coin->minimumDelay = 0;
    AudioManager::playEffect(AudioID::coinCollect);
    AudioManager::playEffect(AudioID::coinCollect);
    EXPECT_EQ(plays(), 1);
    step();
    AudioManager::playEffect(AudioID::coinCollect);
    EXPECT_EQ(plays(), 2);

    coin->ignoreMultipleCallsOnSingleFrame = false;
    coin->minimumDelay = 0.2f;
    for (int i = 0; i < 5; ++i) step();  // 0.1 s
    // Only 0.1 s of the 0.2 s delay has passed, so the call is dropped.
    AudioManager::playEffect(AudioID::coinCollect);
    EXPECT_EQ(plays(), 2);
    // Eleven steps make 0.22 s since the last sound that played. Only 0.12 s have passed since the
    // dropped call, so a dropped call must not start the delay again.
    for (int i = 0; i < 6; ++i) step();
    AudioManager::playEffect(AudioID::coinCollect);
    EXPECT_EQ(plays(), 3);

    // Neither id 0 nor an id equal to the number of items starts a sound.
    manager->effects.play(0);
    manager->effects.play(static_cast<int>(manager->effects.items.size()));
    EXPECT_EQ(plays(), 3);
}

TEST_F(AudioTest, ChannelsAreUsedRoundRobinAndZeroChannelsAreHarmless) {
    // Has to be set before init() for the sources to be handed out from three channels.
    manager->effects.channels = 3;
    AudioManager::init();
    step();
    // Game sounds: menu sounds have channels of their own, which the pause does not hold.
    AudioID ids[] = {AudioID::followerCollision, AudioID::frostHit, AudioID::coinCollect, AudioID::nearmiss, AudioID::zap};
    std::vector<AudioSource*> used;
    for (AudioID id : ids) {
        AudioManager::playEffect(id);
        used.push_back(manager->effects.item(id)->source);
    }
    // Five sounds over three channels take them in the order 0, 1, 2, 0, 1, so the fourth shares
    // the first's source and the fifth the second's.
    EXPECT_EQ(used[3], used[0]);
    EXPECT_EQ(used[4], used[1]);
    EXPECT_NE(used[0], used[1]);
    EXPECT_NE(used[1], used[2]);

    engine::World::reset();
    manager = engine::world().createObject("AudioManager")->addComponent<AudioManager>();
    // With all three counts at zero, the game sound, the menu sound and the loop have no source to
    // play on, and the calls must pass over that.
    manager->effects.channels = 0;
    manager->effects.pauseFreeChannels = 0;
    manager->loops.channels = 0;
    AudioManager::init();
    AudioManager::playEffect(AudioID::coinCollect);
    AudioManager::playEffect(AudioID::ButtonPress);
    AudioManager::playLoop(LoopAudioID::HeadStart);
    AudioManager::stopLoop(LoopAudioID::HeadStart);
    EXPECT_EQ(manager->effects.item(AudioID::coinCollect)->source, nullptr);
}

TEST_F(AudioTest, MusicTriggersFollowTheStatesAndTheMusicSwitch) {
    AudioManager::init();
    step();
    engine::GameObject* menu = engine::world().find("MenuMusic");
    ASSERT_NE(menu, nullptr);
    auto* trig = menu->getComponent<MusicTrigger>();
    MusicTrigger::onStateChanged(0, 60);
    EXPECT_TRUE(trig->source->isPlaying());
    EXPECT_EQ(MusicTrigger::currentSnapshot, "Menu");
    manager->setMusicMuted(true);
    EXPECT_FALSE(trig->source->isPlaying());
    // Switching the music back on resumes it without another state change.
    manager->setMusicMuted(false);
    EXPECT_TRUE(trig->source->isPlaying());
}

TEST_F(AudioTest, MusicTriggersRefuseUnknownClipsAndStateIds) {
    // Authored values out of range are named with their field and dropped.
    const std::filesystem::path res = dir / "resources";
    std::filesystem::create_directories(res);
    std::ofstream(res / "MusicTriggers.json") << R"({"triggers": [
        {"name": "A", "clip": "NoSuchClip", "snapshot": "Menu", "playInStates": [2147483647, -1, 60]},
        {"name": "B", "clip": "GameMusicLoop", "snapshot": "InGame", "playInStates": [70]}]})";
    std::vector<std::string> logged;
    // The sink holds `logged` by reference, so it is removed before the list goes out of scope.
    const int sink = engine::log::addSink([&](engine::LogLevel, std::string_view m) { logged.emplace_back(m); });
    engine::Resources::setRoot(res.string());
    MusicTrigger::Initialize(engine::world().createObject("Triggers")->transform());
    // The resource root is shared by the whole process; it goes back at once so that later tests
    // read the shipped files.
    engine::Resources::setRoot(SLOPES_RESOURCE_DIR);
    engine::log::removeSink(sink);
    auto has = [&](std::string_view text) {
        return std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("MusicTriggers: triggers[0].clip: unknown clip \"NoSuchClip\""));
    EXPECT_TRUE(has("MusicTriggers: triggers[0].playInStates[0]: not a state id (0 to 999)"));
    EXPECT_TRUE(has("MusicTriggers: triggers[0].playInStates[1]: not a state id (0 to 999)"));
    // A faulty field does not cost the whole trigger: A is still made, keeps state 60 and has an
    // empty clip.
    auto* a = engine::world().find("A")->getComponent<MusicTrigger>();
    EXPECT_EQ(a->playInStates, std::vector<int>{60});
    EXPECT_TRUE(a->source->clip.empty());
    EXPECT_EQ(engine::world().find("B")->getComponent<MusicTrigger>()->source->clip, "GameMusicLoop");
}

TEST_F(AudioTest, MusicSavedOffIsNeverStartedAtLaunchAndStartsWhenSwitchedOn) {
    // Started and paused in one frame, the music still reached the device for one buffer:
    // a click at launch with the sound off.
    manager->setMusicMuted(true);
    MusicTrigger::currentSnapshot.clear();  // as at launch
    AudioManager::init();
    step();
    auto* trig = engine::world().find("MenuMusic")->getComponent<MusicTrigger>();
    MusicTrigger::onStateChanged(0, 60);
    // The count shows a start that was paused again at once, which isPlaying() alone would miss.
    EXPECT_EQ(trig->source->playCount(), 0);
    EXPECT_FALSE(trig->source->isPlaying());
    manager->setMusicMuted(false);
    EXPECT_TRUE(trig->source->isPlaying());
    EXPECT_EQ(trig->source->playCount(), 1);
}
