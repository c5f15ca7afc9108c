// A save interrupted at any moment must leave a record that loads: a child process saves
// in a loop and is killed with SIGKILL at varying times, then the parent reads the file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "persistence/data_serializer.h"
#include "persistence/value_containers.h"
#include "test_support.h"

namespace slopes::test {
namespace {

namespace fs = std::filesystem;

using CrashTest = SaveFolderTest;

// Every element of one saved generation is the same text, so a mix of two is visible.
ListContainer generation(std::uint32_t n) {
    ListContainer record;
    record.path = "u_c";
    record.data = TextList(64, "generation " + std::to_string(n) + std::string(n % 97, '*'));
    return record;
}

// Tells the parent through `ready` once the first save is whole, so the kill always
// lands in the saving loop however slowly a busy machine starts the child.
[[noreturn]] void saveForever(int ready) {
    for (std::uint32_t n = 1;; ++n) {
        ListContainer record = generation(n);
        record.save();
        if (n == 1) {
            const char byte = 1;
            (void)!::write(ready, &byte, 1);
            ::close(ready);
        }
    }
}

TEST_F(CrashTest, KilledMidSaveLeavesAWholeRecord) {
    std::uint32_t seed = 0x5eed;
    const auto nextDelay = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return std::chrono::microseconds(200 + (seed >> 8) % 3000);
    };
    int loaded = 0;
    for (int round = 0; round < 60; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            saveForever(ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "round " << round << ": the child died before its first save";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(nextDelay().count()));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_TRUE(fs::exists(file("u_c"))) << "round " << round;
        LogCapture log;
        std::unique_ptr<ListContainer> record = DataSerializer::load<ListContainer>("u_c");
        ASSERT_NE(record, nullptr) << "round " << round << ": " << (log.lines().empty() ? "" : log.lines().front());
        ASSERT_TRUE(record->data.has_value());
        ASSERT_EQ(record->data->size(), 64u);
        for (const Text& name : *record->data) ASSERT_EQ(name, record->data->front()) << "round " << round;
        EXPECT_FALSE(fs::exists(file("u_c.bad")));
        ++loaded;
    }
    EXPECT_GT(loaded, 30) << "the child rarely got to save; the test proved little";
}

}  // namespace
}  // namespace slopes::test
