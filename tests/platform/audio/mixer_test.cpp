/*
 * Plays short synthetic clips through a Mixer and compares the samples that come out with values
 * worked out from each clip's formula, with no sound hardware. A typical test creates a channel,
 * gives it a clip, plays it and pulls frames from a NullDevice. Time moves only when a test
 * renders or advances, so the number of frames asked for decides where a channel stands. Constant
 * clips show gain and length, ramps show position, and sines show clicks and breaks in phase.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/device.h"
#include "platform/audio/mixer.h"

using namespace audio;

namespace {

constexpr float TAU = 6.28318530718f;

Clip constantClip(float seconds, float value) {
    Clip c;
    c.name = "constant";
    c.samples.assign(static_cast<size_t>(seconds * SAMPLE_RATE), value);
    return c;
}

// value = fraction of the way through, so the output shows the position.
Clip rampClip(float seconds) {
    Clip c;
    c.name = "ramp";
    size_t n = static_cast<size_t>(seconds * SAMPLE_RATE);
    // Runs from 0 to just under 0.5, so in a one-second ramp the value is half the position: 0.2 s
    // reads 0.1.
    for (size_t i = 0; i < n; ++i) c.samples.push_back(0.5f * static_cast<float>(i) / static_cast<float>(n));
    return c;
}

Clip sineClip(float seconds, float hz, float amp) {
    Clip c;
    c.name = "sine";
    // Rounded, so that float error cannot drop a frame and leave the clip short of the whole
    // cycles the loop test relies on.
    size_t n = static_cast<size_t>(std::lround(seconds * SAMPLE_RATE));
    for (size_t i = 0; i < n; ++i) c.samples.push_back(amp * std::sin(TAU * hz * static_cast<float>(i) / SAMPLE_RATE));
    return c;
}

// Samples alternate left and right, so the even indexes are the left side.
std::vector<float> left(const std::vector<float>& stereo) {
    std::vector<float> out;
    for (size_t i = 0; i < stereo.size(); i += 2) out.push_back(stereo[i]);
    return out;
}

// The largest step between neighbouring samples, which is how a click shows up. Fewer than two
// samples give 0.
float maxJump(const std::vector<float>& s) {
    float m = 0;
    for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
    return m;
}

// Counts samples above a small threshold, not the span of a sound. A sine's zero crossings are
// missed, so lengths are measured with constant clips.
int audibleFrames(const std::vector<float>& s) {
    int n = 0;
    for (float v : s) n += std::fabs(v) > 1e-4f;
    return n;
}

// The expected length is that of a half-second clip divided by the pitch, counted in output
// frames.
struct PitchCase {
    float pitch;
    int expectedFrames;
};

class Pitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(Pitch, ScalesTheDuration) {
    Mixer m;
    NullDevice dev(m);
    Clip clip = constantClip(0.5f, 0.5f);
    ChannelId ch = m.createChannel();
    m.setClip(ch, &clip);
    m.setPitch(ch, GetParam().pitch);
    m.play(ch);
    // Two seconds outlast the slowest case, where pitch 0.5 stretches the clip to one second, so
    // each case also reaches its end.
    std::vector<float> out = left(dev.render(SAMPLE_RATE * 2));
    EXPECT_NEAR(audibleFrames(out), GetParam().expectedFrames, 2);
    EXPECT_FALSE(m.isPlaying(ch));
    // A channel that ends by itself goes back to the start.
    EXPECT_FLOAT_EQ(m.position(ch), 0);
}

// At pitch 1.5 half a second lasts 0.5 / 1.5, a third of a second.
INSTANTIATE_TEST_SUITE_P(Rates, Pitch,
                         ::testing::Values(PitchCase{1.0f, SAMPLE_RATE / 2}, PitchCase{2.0f, SAMPLE_RATE / 4},
                                           PitchCase{0.5f, SAMPLE_RATE}, PitchCase{1.5f, SAMPLE_RATE / 3}));

TEST(Mixer, PitchTwoPlaysTheSameWaveAnOctaveUp) {
    Mixer m;
    NullDevice dev(m);
    Clip clip = sineClip(0.5f, 200, 0.5f);
    ChannelId ch = m.createChannel();
    m.setClip(ch, &clip);
    m.setPitch(ch, 2);
    m.play(ch);
    std::vector<float> out = left(dev.render(4410));
    float err = 0;
    for (size_t i = 0; i < out.size(); ++i)
        err = std::max(err, std::fabs(out[i] - 0.5f * std::sin(TAU * 400 * static_cast<float>(i) / SAMPLE_RATE)));
    EXPECT_LT(err, 2e-3f);
}

class Volume : public ::testing::TestWithParam<float> {};

TEST_P(Volume, ScalesTheAmplitude) {
    Mixer m;
    NullDevice dev(m);
    Clip clip = constantClip(1, 0.5f);
    ChannelId ch = m.createChannel();
    m.setClip(ch, &clip);
    m.setVolume(ch, GetParam());
    m.play(ch);
    std::vector<float> out = dev.render(1000);
    // A volume set before play holds from the very first frame, without a glide, on both sides.
    for (float v : out) EXPECT_NEAR(v, 0.5f * GetParam(), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Levels, Volume, ::testing::Values(1.0f, 0.5f, 0.25f, 0.0f));

TEST(Mixer, VolumeChangeGlidesInsteadOfJumping) {
    Mixer m;
    NullDevice dev(m);
    Clip clip = constantClip(1, 0.5f);
    ChannelId ch = m.createChannel();
    m.setClip(ch, &clip);
    m.play(ch);
    // The sound has to be under way, or the new volume would apply at once as it does before play.
    dev.render(100);
    m.setVolume(ch, 0.2f);
    std::vector<float> out = left(dev.render(Mixer::FADE_FRAMES * 2));
    // A direct change would jump from 0.5 to 0.1, a step of 0.4. The bound demands a glide, and
    // two fade lengths leave time for it to finish.
    EXPECT_LT(maxJump(out), 0.01f);
    EXPECT_NEAR(out.back(), 0.1f, 1e-6f);
}

TEST(Mixer, LoopWrapsSeamlessly) {
    Mixer m;
    NullDevice dev(m);
    Clip clip = sineClip(0.1f, 100, 0.5f);  // exactly ten cycles
    ChannelId ch = m.createChannel();
    m.setClip(ch, &clip);
    m.setLoop(ch, true);
    m.play(ch);
    // Three full passes and 17 frames more, so the position must read 17 frames into the fourth.
    std::vector<float> out = left(dev.render(clip.frames() * 3 + 17));
    float err = 0;
    for (size_t i = 0; i < out.size(); ++i)
        err = std::max(err, std::fabs(out[i] - 0.5f * std::sin(TAU * 100 * static_cast<float>(i) / SAMPLE_RATE)));
    EXPECT_LT(err, 1e-4f);
    EXPECT_TRUE(m.isPlaying(ch));
    EXPECT_NEAR(m.position(ch), 17.0f / SAMPLE_RATE, 1e-6f);

    // At a pitch that does not land on whole samples the wrap is just as smooth.
    m.setPitch(ch, 1.37f);
    out = left(dev.render(clip.frames() * 3));
    // The steepest step of a sine is amplitude * TAU * frequency / rate, here times the pitch of
    // 1.37, with 5 percent to spare. A rough wrap would exceed it.
    EXPECT_LT(maxJump(out), 1.37f * TAU * 100 / SAMPLE_RATE * 0.5f * 1.05f);
}

TEST(Mixer, PauseHoldsThePositionAndUnpauseResumes) {
    Mixer m;
    NullDevice dev(m);
    Clip clip = rampClip(1);
    ChannelId ch = m.createChannel();
    m.setClip(ch, &clip);
    m.play(ch);
    dev.render(SAMPLE_RATE / 5);
    m.pause(ch);
    EXPECT_FALSE(m.isPlaying(ch));
    EXPECT_TRUE(m.isPaused(ch));
    float held = m.position(ch);
    EXPECT_NEAR(held, 0.2f, 1e-4f);
    std::vector<float> out = left(dev.render(SAMPLE_RATE / 2));
    // The fade-out still makes sound after the pause, but it must not move the held position.
    EXPECT_FLOAT_EQ(m.position(ch), held);
    // A short fade, then silence.
    EXPECT_EQ(audibleFrames(std::vector<float>(out.begin() + Mixer::FADE_FRAMES, out.end())), 0);
    EXPECT_LT(maxJump(out), 0.01f);

    m.unpause(ch);
    EXPECT_TRUE(m.isPlaying(ch));
    // Four fade lengths, so the fade-in is over and the last sample shows the ramp at full level.
    out = left(dev.render(Mixer::FADE_FRAMES * 4));
    EXPECT_LT(maxJump(out), 0.01f);
    // Carries on from where it was held: the ramp's value there.
    EXPECT_NEAR(out.back(), 0.5f * (held + static_cast<float>(out.size()) / SAMPLE_RATE), 1e-3f);
}

TEST(Mixer, GlobalPauseSilencesAllButChannelsThatIgnoreIt) {
    Mixer m;
    NullDevice dev(m);
    // Two seconds each, so neither clip runs out during the test; the different levels tell which
    // one is heard.
    Clip game = constantClip(2, 0.3f), click = constantClip(2, 0.1f);
    ChannelId a = m.createChannel(), b = m.createChannel();
    m.setClip(a, &game);
    m.setClip(b, &click);
    m.setIgnoreGlobalPause(b, true);
    m.play(a);
    m.play(b);
    dev.render(1000);
    m.setGlobalPause(true);
    float heldAt = m.position(a);
    std::vector<float> out = left(dev.render(4000));
    // Only the click's 0.1 is left; the game sound's 0.3 has faded away.
    EXPECT_NEAR(out.back(), 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(m.position(a), heldAt);
    EXPECT_TRUE(m.isPlaying(a));  // held, not stopped
    // Both stood at the same position when the pause began, so this shows that the exempt channel
    // kept moving.
    EXPECT_GT(m.position(b), heldAt);

    // Starting a sound during the pause keeps it waiting too.
    m.play(a);
    out = left(dev.render(1000));
    EXPECT_NEAR(out.back(), 0.1f, 1e-6f);

    m.setGlobalPause(false);
    out = left(dev.render(1000));
    // Both are back at full level: 0.3 + 0.1.
    EXPECT_NEAR(out.back(), 0.4f, 1e-6f);
    EXPECT_LT(maxJump(out), 0.01f);
}

TEST(Mixer, SnapshotTransitionRampsOverItsTime) {
    Mixer m;
    NullDevice dev(m);
    Clip clip = constantClip(3, 0.5f);
    ChannelId music = m.createChannel(Mixer::MUSIC), fx = m.createChannel(Mixer::EFFECTS);
    m.setClip(music, &clip);
    m.play(music);
    ASSERT_TRUE(m.transitionTo("Muted", 1.0f));
    // Names the target as soon as the transition starts, before the ramp has moved.
    EXPECT_EQ(m.currentSnapshot(), "Muted");
    const int block = SAMPLE_RATE / 10;
    for (int k = 0; k < 10; ++k) {
        std::vector<float> out = left(dev.render(block));
        double mean = 0;
        for (float v : out) mean += v;
        mean /= out.size();
        // On a straight one-second ramp, a block's mean equals the level at its middle: the first
        // gives 0.5 * 0.95 = 0.475, the last 0.5 * 0.05 = 0.025.
        EXPECT_NEAR(mean, 0.5 * (1.0 - (k + 0.5) / 10.0), 0.01) << "block " << k;
    }
    EXPECT_FLOAT_EQ(m.groupVolume(Mixer::MUSIC), 0);
    EXPECT_EQ(audibleFrames(left(dev.render(1000))), 0);

    // A time of 0 applies at once, with no frames rendered in between; an unknown name is refused
    // with false.
    EXPECT_TRUE(m.transitionTo("Normal", 0));
    EXPECT_FLOAT_EQ(m.groupVolume(Mixer::MUSIC), 1);
    EXPECT_FALSE(m.transitionTo("NoSuchSnapshot", 1));
    (void)fx;
}

TEST(Mixer, CustomSnapshotsNameTheirGroups) {
    Mixer m;
    m.addSnapshot("InGame", {{"menuMusic", 0.0f}, {"gameMusic", 0.8f}});
    GroupId menu = m.group("menuMusic"), game = m.group("gameMusic");
    // Checked before use as indexes of groups, since the volumes below mean nothing for an id that
    // was not found.
    ASSERT_GE(menu, 0);
    ASSERT_GE(game, 0);
    m.transitionTo("InGame", 0);
    EXPECT_FLOAT_EQ(m.groupVolume(menu), 0);
    EXPECT_FLOAT_EQ(m.groupVolume(game), 0.8f);
    EXPECT_FLOAT_EQ(m.groupVolume(Mixer::EFFECTS), 1);  // not named: unchanged
}

TEST(Mixer, StopReturnsToSilenceWithoutAClick) {
    Mixer m;
    NullDevice dev(m);
    Clip clip = sineClip(1, 300, 0.5f);
    ChannelId ch = m.createChannel();
    m.setClip(ch, &clip);
    m.play(ch);
    dev.render(1234);
    m.stop(ch);
    // Reported as stopped at once, although its tail is still to be rendered.
    EXPECT_FALSE(m.isPlaying(ch));
    std::vector<float> out = left(dev.render(2000));
    // The bound leaves room for the sine's own slope on top of the fade.
    EXPECT_LT(maxJump(out), 0.03f);
    EXPECT_EQ(audibleFrames(std::vector<float>(out.begin() + Mixer::FADE_FRAMES, out.end())), 0);
    // Once the tail has faded the channel no longer takes part in the mix.
    EXPECT_EQ(m.audibleChannels(), 0);
}

TEST(Mixer, RestartingAPlayingChannelCrossfades) {
    Mixer m;
    NullDevice dev(m);
    Clip clip = sineClip(1, 200, 0.5f);
    ChannelId ch = m.createChannel();
    m.setClip(ch, &clip);
    m.play(ch);
    dev.render(777);  // mid-wave
    // The old playback has to fade out while the new one fades in; cutting straight to the start
    // would jump from mid-wave to 0.
    m.play(ch);       // back to the start
    std::vector<float> out = left(dev.render(1000));
    EXPECT_LT(maxJump(out), 0.05f);
    // The position belongs to the new playback alone and counts from the restart.
    EXPECT_NEAR(m.position(ch), 1000.0f / SAMPLE_RATE, 1e-6f);
}

TEST(Mixer, PositionCanBeSetBeforePlayAndWhilePlaying) {
    Mixer m;
    NullDevice dev(m);
    Clip clip = rampClip(1);
    ChannelId ch = m.createChannel();
    m.setClip(ch, &clip);
    m.setPosition(ch, 0.5f);
    // Readable before play, and play starts from it instead of going back to 0: half a second into
    // the ramp gives 0.25.
    EXPECT_FLOAT_EQ(m.position(ch), 0.5f);
    m.play(ch);
    std::vector<float> out = left(dev.render(10));
    EXPECT_NEAR(out[0], 0.25f, 1e-4f);
    m.setPosition(ch, 0.1f);
    EXPECT_NEAR(m.position(ch), 0.1f, 1e-6f);
}

TEST(Mixer, ZeroChannelsAndBadIdsAreSafe) {
    Mixer m;
    NullDevice dev(m);
    const std::vector<float>& out = dev.render(512);
    EXPECT_EQ(audibleFrames(out), 0);
    // 0 is a bad id here because no channel exists yet. Setters ignore such ids, and queries
    // answer false or 0.
    for (ChannelId bad : {-1, 0, 99}) {
        m.play(bad);
        m.stop(bad);
        m.setVolume(bad, 1);
        m.setClip(bad, nullptr);
        EXPECT_FALSE(m.isPlaying(bad));
        EXPECT_EQ(m.position(bad), 0);
    }
    ChannelId ch = m.createChannel();
    // Playing without a clip does nothing, so the channel is not left marked as playing.
    m.play(ch);  // no clip
    EXPECT_FALSE(m.isPlaying(ch));
    Clip empty;
    m.setClip(ch, &empty);
    // From here to the negative advance nothing is compared; the calls only have to return with an
    // empty clip, no output buffer and time running backwards.
    m.play(ch);
    dev.render(64);
    m.render(static_cast<float*>(nullptr), 10);
    m.advance(-5);

    // The second argument caps the number of channels: two are granted, and the third request gets
    // -1 instead of an id.
    Mixer small(SAMPLE_RATE, 2);
    EXPECT_GE(small.createChannel(), 0);
    EXPECT_GE(small.createChannel(), 0);
    EXPECT_EQ(small.createChannel(), -1);
}

TEST(Mixer, Int16OutputMatchesFloatOutput) {
    // Rendering moves a mixer on, so each format needs its own mixer playing the same clip from
    // the start.
    Mixer a, b;
    Clip clip = sineClip(0.2f, 440, 0.6f);
    for (Mixer* m : {&a, &b}) {
        ChannelId ch = m->createChannel();
        m->setClip(ch, &clip);
        m->play(ch);
    }
    NullDevice da(a), db(b);
    const std::vector<float>& f = da.render(3000);
    const std::vector<int16_t>& s = db.renderInt16(3000);
    // Full scale is 32767, and one unit of slack covers rounding. Stops at the first mismatch
    // instead of reporting thousands.
    for (size_t i = 0; i < f.size(); ++i) ASSERT_NEAR(s[i], f[i] * 32767.0f, 1.0f) << i;
}

// One mixer renders while the other only moves its clock, as when nobody listens. A one-shot and a
// loop at pitch 1.3 cover both ending and wrapping.
TEST(Mixer, AdvancingWithoutMixingKeepsTheSameTime) {
    Mixer heard, silent;
    Clip clip = constantClip(0.3f, 0.2f), loop = constantClip(0.25f, 0.2f);
    for (Mixer* m : {&heard, &silent}) {
        ChannelId a = m->createChannel(), b = m->createChannel();
        m->setClip(a, &clip);
        m->setClip(b, &loop);
        m->setLoop(b, true);
        m->setPitch(b, 1.3f);
        m->play(a);
        m->play(b);
    }
    NullDevice dh(heard), ds(silent);
    for (int i = 0; i < 20; ++i) {
        dh.render(735);
        // The same span as the 735 frames above, given in seconds.
        ds.advance(735.0 / SAMPLE_RATE);
    }
    // The first two channels of a mixer get ids 0 and 1, in order of creation.
    for (ChannelId ch : {0, 1}) {
        EXPECT_EQ(heard.isPlaying(ch), silent.isPlaying(ch)) << ch;
        EXPECT_NEAR(heard.position(ch), silent.position(ch), 1e-4f) << ch;
    }
    EXPECT_FALSE(silent.isPlaying(0));  // the one-shot ended after 0.3 s
}

TEST(Mixer, NullDeviceAdvanceCarriesFractionsOfAFrame) {
    Mixer m;
    Clip clip = constantClip(3, 0.1f);
    ChannelId ch = m.createChannel();
    m.setClip(ch, &clip);
    m.play(ch);
    NullDevice dev(m);
    for (int i = 0; i < 60; ++i) dev.advance(1.0 / 60);
    // If each call dropped its part of a frame, sixty calls could fall many frames behind;
    // carrying it over keeps the total within one frame of a second.
    EXPECT_NEAR(m.position(ch), 1.0f, 1.0f / SAMPLE_RATE + 1e-6f);
}

TEST(Mixer, SoftClipLeavesQuietSignalsAloneAndBoundsLoudOnes) {
    // Up to 0.8 on either side of zero the samples pass through unchanged.
    for (float x : {0.0f, 0.3f, -0.5f, 0.8f}) EXPECT_FLOAT_EQ(softClip(x), x);
    // Above that the curve bends towards 1 without passing it and keeps the sign; fabs lets -3
    // share the checks.
    for (float x : {0.9f, 2.0f, 50.0f, -3.0f}) {
        EXPECT_LE(std::fabs(softClip(x)), 1.0f);
        EXPECT_GT(std::fabs(softClip(x)), 0.8f);
    }
    // Still rising past the bend, so louder input stays louder instead of flattening to one value.
    EXPECT_LT(softClip(0.9f), softClip(1.2f));
}

TEST(Mixer, ManyLoudSoundsStayBounded) {
    Mixer m;
    NullDevice dev(m);
    Clip clip = constantClip(0.1f, 0.9f);
    // Sixteen clips at 0.9 would add up to 14.4, far outside the range, so the mix itself has to
    // be limited.
    for (int i = 0; i < 16; ++i) {
        ChannelId ch = m.createChannel();
        m.setClip(ch, &clip);
        m.play(ch);
    }
    for (float v : dev.render(512)) EXPECT_LE(std::fabs(v), 1.0f);
}

}  // namespace
