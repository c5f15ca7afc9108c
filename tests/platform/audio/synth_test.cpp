/*
 * Checks the clips that synthesize() makes from nothing but a name. One parameterized suite puts
 * each entry of gameClipNames() through the same checks of level, length, edges and repeatability,
 * and plain tests cover filling a ClipLibrary and the length of two music loops. Whether a clip
 * counts as a loop is read off its name, so the name decides which limits it has to meet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/synth.h"

using namespace audio;

namespace {

bool isLoop(std::string_view name) { return name.find("Loop") != std::string_view::npos; }

class EveryClip : public ::testing::TestWithParam<std::string_view> {};

TEST_P(EveryClip, IsShortFiniteAndNeverClips) {
    const std::string_view name = GetParam();
    Clip c = synthesize(name);
    ASSERT_EQ(c.name, name);
    ASSERT_GT(c.frames(), 0);
    EXPECT_EQ(c.sampleRate, SAMPLE_RATE);
    float peak = 0;
    for (float v : c.samples) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.2f);   // audible
    EXPECT_LE(peak, 0.8f);   // headroom for mixing
    EXPECT_LE(c.durationSeconds(), isLoop(name) ? 10.0f : 1.6f);
}

TEST_P(EveryClip, OneShotsStartAndEndInSilenceAndLoopsJoinUp) {
    Clip c = synthesize(GetParam());
    const std::vector<float>& s = c.samples;
    if (!isLoop(GetParam())) {
        EXPECT_LT(std::fabs(s.front()), 1e-3f);
        EXPECT_LT(std::fabs(s.back()), 1e-3f);
        return;
    }
    // The step across the loop point is like any other step in the clip.
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // With 1000 steps this takes index 990 of the sorted list, so a few steep attacks in the clip
    // don't loosen the limit.
    float typicalLarge = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(s.front() - s.back()), typicalLarge * 1.5f + 1e-4f);
}

TEST_P(EveryClip, IsTheSameEveryTime) {
    EXPECT_EQ(synthesize(GetParam()).samples, synthesize(GetParam()).samples);
}

// The clip name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores, so clip names must keep to those and be unique.
INSTANTIATE_TEST_SUITE_P(Game, EveryClip, ::testing::ValuesIn(gameClipNames()),
                         [](const auto& info) { return std::string(info.param); });

TEST(Synth, LibraryGetsEveryClipOnce) {
    ClipLibrary lib;
    buildGameClips(lib);
    EXPECT_EQ(lib.size(), gameClipNames().size());
    const Clip* coin = lib.find(clips::COIN_CHIME);
    ASSERT_NE(coin, nullptr);
    // A second build must neither add entries nor move the stored clip: a pointer taken earlier
    // still matches.
    buildGameClips(lib);
    EXPECT_EQ(lib.size(), gameClipNames().size());
    EXPECT_EQ(lib.find(clips::COIN_CHIME), coin);
    EXPECT_EQ(lib.find("NoSuchClip"), nullptr);
    EXPECT_TRUE(synthesize("NoSuchClip").samples.empty());
}

TEST(Synth, MusicLoopsLastWholeBars) {
    // 4 bars of 4 beats: 100 and 120 beats per minute.
    EXPECT_NEAR(synthesize(clips::MENU_MUSIC_LOOP).durationSeconds(), 9.6f, 1e-3f);
    // 16 beats at 120 per minute take 16 * 60 / 120 = 8 s; at 100 they take 9.6 s.
    EXPECT_NEAR(synthesize(clips::GAME_MUSIC_LOOP).durationSeconds(), 8.0f, 1e-3f);
}

}  // namespace
