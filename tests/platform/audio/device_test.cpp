/*
 * Runs the mixer behind a real SDL audio device on the dummy driver, so no sound hardware is
 * needed. It polls the channel's position from the test thread while the callback moves it on,
 * then checks that closing the device stops that movement.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/device.h"
#include "platform/audio/synth.h"

using namespace audio;

namespace {

TEST(SdlDevice, PlaysThroughTheDummyDriverFromItsOwnThread) {
    // Must be set before the device opens, since SDL picks its driver then.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mixer m;
    Clip clip;
    clip.samples.assign(SAMPLE_RATE, 0.2f);
    ChannelId ch = m.createChannel();
    m.setClip(ch, &clip);
    // Looping keeps the one-second clip from ending while the test waits.
    m.setLoop(ch, true);
    // Declared after the mixer and the clip, so it is destroyed before them.
    SdlDevice dev(m);
    ASSERT_TRUE(dev.open(512)) << dev.lastError();
    EXPECT_TRUE(dev.isOpen());
    EXPECT_EQ(dev.name(), "dummy");
    m.play(ch);
    // The callback thread moves the channel on in real time; change it meanwhile.
    float last = 0;
    // Polls for about half a second at most and changes the volume each time, so that setters run
    // alongside the callback.
    for (int i = 0; i < 50 && last <= 0.05f; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        m.setVolume(ch, 0.5f + 0.01f * static_cast<float>(i));
        last = m.position(ch);
    }
    EXPECT_GT(last, 0.05f);
    dev.close();
    EXPECT_FALSE(dev.isOpen());
    // Read after close; if the callback were still running, the position would move during the
    // sleep.
    float stopped = m.position(ch);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FLOAT_EQ(m.position(ch), stopped);
    dev.close();  // twice is harmless
}

}  // namespace
