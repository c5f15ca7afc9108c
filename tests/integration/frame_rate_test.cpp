// The developer's frame-rate readout: once a real second the window's title and the
// trace say how many frames were shown, and once how long the first frame took to show;
// without the flag the trace says nothing.
#include <gtest/gtest.h>

#include "game_run.h"

using integ::Device;
using integ::Launch;
using integ::Script;

TEST(FrameRate, ShownOnceASecondOnlyWhenAsked) {
    Device device;
    Device::Window window;
    window.offscreen = true;
    // 600 frames at a fixed step: more than a real second in a software-rendered window.
    window.dt = "0.01";
    Launch shown = device.launch(Script(), 6, 3, window, {"--show-fps"});
    ASSERT_EQ(shown.exitCode, 0) << shown.errHead();
    const std::vector<size_t> rates = shown.trace.findAll("frameRate");
    ASSERT_FALSE(rates.empty()) << shown.trace.excerpt();
    double last = -1;
    for (size_t i : rates) {
        EXPECT_GT(shown.trace[i]["fps"].get<double>(), 0);
        EXPECT_GT(shown.trace[i]["frames"].get<int>(), 0);
        EXPECT_GT(shown.trace.ut(i), last);
        last = shown.trace.ut(i);
    }
    const std::vector<size_t> first = shown.trace.findAll("firstFrame");
    ASSERT_EQ(first.size(), 1u) << shown.trace.excerpt();
    EXPECT_GT(shown.trace[first[0]]["ms"].get<double>(), 0);
    EXPECT_LT(first[0], rates.front());  // before the first second's count
    EXPECT_NE(shown.err.find("first frame on screen after"), std::string::npos) << shown.errHead();

    Launch quiet = device.launch(Script(), 6, 3, window);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.errHead();
    EXPECT_EQ(quiet.trace.count("frameRate"), 0u);
    EXPECT_EQ(quiet.trace.count("firstFrame"), 0u);
}
