/*
 * Checks tracing from single values up to whole files: how a value becomes JSON text, how events
 * become lines, and how finished runs are summarised. Most tests open a trace in a scratch folder,
 * emit events, close it, then read the file back and parse it line by line. The trace is reached
 * through free functions and not an object, so the fixture clears its runs before a test and
 * closes it afterwards. Reading comes after close() because lines are buffered; the crash test is
 * the exception, as its child process dies without closing.
 */
#include "platform/engine/trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "alloc_counter.h"
#include "temp_dir.h"

namespace trace = engine::trace;
using apptest::readFile;
using apptest::TempDir;

namespace {

// appendTo adds to whatever the string holds, so each call starts from an empty one to compare
// exact text.
std::string formatted(const trace::Value& v) {
    std::string out;
    v.appendTo(out);
    return out;
}

// getline drops the newline, and a final newline adds no empty entry, so the size of the result
// equals the number of lines written.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh world puts the frame counter and both clocks at zero, which the exact text of a
        // traced line depends on.
        engine::World::reset();
        trace::clearRuns();
    }
    // Runs even when an ASSERT ended the test early, and before the dir member is destroyed, so
    // the file is closed by the time its folder is removed.
    void TearDown() override { trace::close(); }
    TempDir dir;
};

}  // namespace

TEST(TraceValue, FormatsDeterministicJson) {
    struct Case {
        trace::Value value;
        const char* json;
    };
    const std::string text = "say \"hi\"\n\tback\\slash";
    // The edge cases matter here. -9007199254740993 is one past 2^53 in size, so a detour through
    // double would change its last digit. Invalid UTF-8 gives one replacement character per bad
    // byte: \xff, the \xc3 before the bracket, and both bytes of the cut-off \xe2\x82. Some
    // literals are split because a hex escape would otherwise swallow a following b or e as
    // another digit.
    const Case cases[] = {
        {trace::Value(), "null"},
        {trace::Value(true), "true"},
        {trace::Value(3), "3"},
        {trace::Value(int64_t{-9007199254740993}), "-9007199254740993"},
        {trace::Value(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {trace::Value(-40.0), "-40.0"},
        {trace::Value(0.1f), "0.1"},                 // a float stays short, not 0.10000000149011612
        {trace::Value(0.1), "0.1"},
        {trace::Value(1.0 / 3.0), "0.3333333333333333"},
        {trace::Value(1e21), "1e+21"},
        {trace::Value(std::nan("")), "null"},        // JSON has no NaN
        {trace::Value(-std::numeric_limits<double>::infinity()), "null"},
        {trace::Value(std::numeric_limits<float>::infinity()), "null"},
        {trace::Value("tree1"), "\"tree1\""},
        {trace::Value(text), R"("say \"hi\"\n\tback\\slash")"},
        {trace::Value(std::string_view("a\x01" "b\x7f", 4)), R"("a\u0001b\u007f")"},
        {trace::Value("Gr\xc3\xbc\xc3\x9f" "e \xe2\x9d\x84"), "\"Gr\xc3\xbc\xc3\x9f" "e \xe2\x9d\x84\""},
        {trace::Value("bad \xff\xc3(" "\xe2\x82"), R"("bad \ufffd\ufffd(\ufffd\ufffd")"},
        {trace::Value("\xed\xa0\x80"), R"("\ufffd\ufffd\ufffd")"},  // a UTF-16 surrogate is not UTF-8
        {trace::Value::json("[1,2]"), "[1,2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string out = formatted(c.value);
        EXPECT_EQ(out, c.json);
        // The exact text could match and still be malformed, so a real parser has to accept it
        // too.
        EXPECT_TRUE(nlohmann::json::accept(out));
    }
}

TEST_F(TraceTest, WritesOneObjectPerLineWithFrameAndTimes) {
    std::string error;
    ASSERT_TRUE(trace::open(dir.file("t.jsonl"), error)) << error;
    engine::World& world = engine::World::get();
    trace::event("first");
    // At half speed two steps of 0.25 s give t = 0.25 but ut = 0.5. These numbers are exact in
    // binary, so the line can be compared as text.
    world.setTimeScale(0.5f);
    world.step(0.25f, 0.25f);
    world.step(0.25f, 0.25f);
    trace::event("pieceLaid", {{"set", 3}, {"kind", "PremadeLevelPiece"}, {"z", -40.0f}, {"frozen", false}});
    ASSERT_TRUE(trace::close());

    std::vector<std::string> got = lines(readFile(dir.file("t.jsonl")));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], R"({"frame":0,"t":0.0,"ut":0.0,"event":"first"})");
    EXPECT_EQ(got[1],
              R"({"frame":2,"t":0.25,"ut":0.5,"event":"pieceLaid","set":3,"kind":"PremadeLevelPiece","z":-40.0,"frozen":false})");
}

TEST_F(TraceTest, ClosedTraceNeitherWritesNorAllocates) {
    ASSERT_FALSE(trace::enabled());
    // Too long for the small string buffer, so a copy would show up in the allocation count.
    std::string name = "a long name that would need the heap if it were copied";
    long before = testsupport::allocationCount();
    for (int i = 0; i < 1000; ++i)
        trace::event("coins", {{"total", i}, {"name", name}, {"x", 1.5f}, {"raw", trace::Value::json("[1]")}});
    EXPECT_EQ(testsupport::allocationCount() - before, 0);
}

TEST_F(TraceTest, OpenTraceDoesNotAllocateOnceWarm) {
    std::string error;
    ASSERT_TRUE(trace::open(dir.file("t.jsonl"), error)) << error;
    std::string name = "a long name that would need the heap if it were copied";
    // This first event lets one-time allocations happen before the count is taken.
    trace::event("warm", {{"name", name}});
    long before = testsupport::allocationCount();
    // Enough lines to fill and write out the buffer several times.
    for (int i = 0; i < 40000; ++i) trace::event("coins", {{"total", i}, {"name", name}, {"x", 1.5f}});
    EXPECT_EQ(testsupport::allocationCount() - before, 0);
    ASSERT_TRUE(trace::close());
    std::vector<std::string> got = lines(readFile(dir.file("t.jsonl")));
    // The warm line is got[0], so the event with total i sits at i + 1: total 12345 is in
    // got[12346].
    ASSERT_EQ(got.size(), 40001u);
    // Nothing lost or reordered across buffer write-outs.
    for (int i : {0, 1, 12345, 39999}) EXPECT_EQ(nlohmann::json::parse(got[static_cast<size_t>(i) + 1])["total"], i);
}

TEST_F(TraceTest, LineLargerThanTheBufferIsWrittenWhole) {
    std::string error;
    ASSERT_TRUE(trace::open(dir.file("t.jsonl"), error)) << error;
    trace::event("before");
    // 3 << 20 is 3145728 characters. The short events around it show that a line still waiting in
    // the buffer goes out ahead of the big one.
    std::string huge(3 << 20, 'x');
    trace::event("huge", {{"text", huge}});
    trace::event("after");
    ASSERT_TRUE(trace::close());
    std::vector<std::string> got = lines(readFile(dir.file("t.jsonl")));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(got[0])["event"], "before");
    EXPECT_EQ(nlohmann::json::parse(got[1])["text"].get<std::string>().size(), huge.size());
    EXPECT_EQ(nlohmann::json::parse(got[2])["event"], "after");
}

TEST_F(TraceTest, LogWarningsAndErrorsBecomeLogEvents) {
    std::string error;
    ASSERT_TRUE(trace::open(dir.file("t.jsonl"), error)) << error;
    // Info messages stay out of the trace, so the two lines expected below are the warning and the
    // error.
    engine::log::info("not traced");
    engine::log::warning("no audio manager in \"scene\"");
    engine::log::error("missing template");
    ASSERT_TRUE(trace::close());
    engine::log::error("after close: not traced");

    std::vector<std::string> got = lines(readFile(dir.file("t.jsonl")));
    ASSERT_EQ(got.size(), 2u);
    auto w = nlohmann::json::parse(got[0]);
    EXPECT_EQ(w["event"], "log");
    EXPECT_EQ(w["level"], "warning");
    EXPECT_EQ(w["message"], "no audio manager in \"scene\"");
    EXPECT_EQ(nlohmann::json::parse(got[1])["level"], "error");
}

TEST_F(TraceTest, OpenFailsWithReasonForUnwritablePath) {
    std::string error;
    // Missing parent folders are not created, so the open fails, fills in the reason and leaves
    // tracing off.
    EXPECT_FALSE(trace::open(dir.file("no/such/folder/t.jsonl"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(trace::enabled());
}

TEST_F(TraceTest, ReopeningTruncates) {
    std::string error;
    ASSERT_TRUE(trace::open(dir.file("t.jsonl"), error));
    trace::event("old");
    ASSERT_TRUE(trace::close());
    ASSERT_TRUE(trace::open(dir.file("t.jsonl"), error));
    trace::event("new");
    ASSERT_TRUE(trace::close());
    std::vector<std::string> got = lines(readFile(dir.file("t.jsonl")));
    // One line means the second open dropped "old" instead of appending after it.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(got[0])["event"], "new");
}

using TraceDeathTest = TraceTest;

// Killed by the signal, or (under a sanitizer that takes SIGSEGV over) exited with a failure.
bool diedAbnormally(int status) { return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3); }

// The suffix DeathTest makes googletest run this suite ahead of the ordinary ones.
TEST_F(TraceDeathTest, BufferedLinesSurviveACrash) {
    struct Case {
        int signal;
    };
    for (Case c : {Case{SIGABRT}, Case{SIGSEGV}, Case{SIGTERM}}) {
        SCOPED_TRACE(c.signal);
        std::string path = dir.file("crash" + std::to_string(c.signal) + ".jsonl");
        // The block runs in a child process that never calls close(), so the lines must reach the
        // file while the signal is handled. Exit code 3 marks a failed open, and diedAbnormally
        // rejects it so that it cannot pass for a crash.
        EXPECT_EXIT(
            {
                std::string error;
                if (!trace::open(path, error)) std::_Exit(3);
                trace::event("beforeCrash", {{"n", 1}});
                trace::event("lastWords", {{"n", 2}});
                std::raise(c.signal);
            },
            diedAbnormally, "");
        std::vector<std::string> got = lines(readFile(path));
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(nlohmann::json::parse(got[1])["event"], "lastWords");
    }
}

TEST_F(TraceTest, SummaryListsEveryFinishedRun) {
    // No trace is opened in this test: finished runs are kept even when there is no file to write
    // to.
    EXPECT_EQ(trace::summaryJson(), R"({"runs":[]})");
    trace::reportRun({1234.5, 40, 3, 98765, 2, "tree1"});
    trace::reportRun({10, 0, 0, 10, 0, "yeti \"big\""});
    auto j = nlohmann::json::parse(trace::summaryJson());
    ASSERT_EQ(j["runs"].size(), 2u);
    // Comparing parsed objects ignores key order. It also pins the field order of reportRun, where
    // 40 is coins and 3 is nearMisses.
    EXPECT_EQ(j["runs"][0], nlohmann::json::parse(
                                R"({"distance":1234.5,"coins":40,"nearMisses":3,"score":98765,"sets":2,"death":"tree1"})"));
    EXPECT_EQ(j["runs"][1]["death"], "yeti \"big\"");
    EXPECT_EQ(trace::finishedRuns().size(), 2u);
}

TEST_F(TraceTest, FinishedRunIsTraced) {
    std::string error;
    ASSERT_TRUE(trace::open(dir.file("t.jsonl"), error));
    trace::reportRun({12, 1, 2, 3, 4, "rock"});
    ASSERT_TRUE(trace::close());
    // at(0) throws if nothing was written, so an empty file fails the test instead of reading out
    // of bounds.
    auto j = nlohmann::json::parse(lines(readFile(dir.file("t.jsonl"))).at(0));
    EXPECT_EQ(j["event"], "runSummary");
    EXPECT_EQ(j["death"], "rock");
    EXPECT_EQ(j["sets"], 4);
}
