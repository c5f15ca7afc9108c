// A save folder of its own for one test: made empty, set as the game's save folder while
// the test runs, then removed, and the folder set before comes back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/files.h"

namespace testsupport {

class ScratchSaveFolder {
public:
    explicit ScratchSaveFolder(std::string_view prefix)
        : path_(std::filesystem::temp_directory_path() /
                (std::string(prefix) + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          previousRoot_(engine::SaveFolder::get().root()) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        engine::SaveFolder::get().setRoot(path_.string());
    }
    ~ScratchSaveFolder() {
        engine::SaveFolder::get().setRoot(previousRoot_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchSaveFolder(const ScratchSaveFolder&) = delete;
    ScratchSaveFolder& operator=(const ScratchSaveFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string previousRoot_;
};

}  // namespace testsupport
