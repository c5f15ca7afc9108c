// Shared helpers of the persistence tests: a scratch save folder, the canonical text dump
// of a record (the same form the C# reference program prints) and file helpers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/data_container.h"

namespace slopes::test {

// One member a line, in stored order: `name: value`; text as "..." with bytes outside
// printable ASCII as \xHH; lists as [a, b]; maps as {key: value} by key.
std::string dump(DataContainer& record);

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
std::string readText(const std::filesystem::path& file);

std::filesystem::path goldenDir();

// Points the process's save folder at a fresh empty folder for the test, and back after.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path folder() const { return dir_; }
    std::filesystem::path file(const std::string& key) const { return dir_ / key; }

private:
    std::filesystem::path dir_;
    std::string previousRoot_;
};

// Collects engine log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& text) const;

private:
    int sink_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace slopes::test
