#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/log.h"

namespace {

// Work on another thread keeps its lines until the thread that waits for it writes them:
// sinks (the trace among them) are only ever called from that one thread.
TEST(Log, LinesHeldOnAWorkerReachTheSinksOnlyWhenReplayedAndInOrder) {
    std::vector<std::string> heard;
    std::vector<std::thread::id> from;
    const int id = engine::log::addSink([&](engine::LogLevel, std::string_view m) {
        heard.emplace_back(m);
        from.push_back(std::this_thread::get_id());
    });
    std::vector<engine::log::Held::Line> kept;
    std::thread worker([&kept] {
        engine::log::Held held;
        engine::log::warning("first");
        engine::log::error("second");
        kept = held.take();
    });
    worker.join();
    EXPECT_TRUE(heard.empty());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].level, engine::LogLevel::Error);

    engine::log::replay(kept);
    engine::log::warning("after");
    engine::log::removeSink(id);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "after"}));
    for (std::thread::id t : from) EXPECT_EQ(t, std::this_thread::get_id());
}

}  // namespace
