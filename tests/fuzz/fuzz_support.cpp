/*
 * Keeps the process-wide state the fuzz targets share: the scratch folder, the current input and
 * the log lines. A target calls useScratchResources first, since writeResource builds its paths
 * from the root set there. Each writeResource then starts a fresh input with empty caches and log,
 * and finding prints that input and its log before aborting.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "course/content.h"
#include "course/level_instruction.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {
std::vector<std::string> lines;
std::string root;
std::string lastInput;
}  // namespace

void useScratchResources() {
    // A non-empty root doubles as the flag that setup is done, so the copy, exit handlers and log
    // sink happen once.
    if (!root.empty()) return;
    root = (fs::temp_directory_path() / ("slopes-fuzz-" + std::to_string(::getpid()))).string();
    std::error_code ec;
    // Clears what an earlier process with the same id may have left; the copy below then sets ec
    // afresh.
    fs::remove_all(root, ec);
    fs::copy(SLOPES_RESOURCE_DIR, root, fs::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(stderr, "cannot copy the resources to %s: %s\n", root.c_str(), ec.message().c_str());
        std::abort();
    }
    std::atexit([] {
        std::error_code e;
        fs::remove_all(root, e);
    });
    // Records the readers write go to a scratch folder too, never the player's.
    engine::SaveFolder::get().setRoot(root + "-saves");
    std::atexit([] {
        std::error_code e;
        fs::remove_all(root + "-saves", e);
    });
    slopes::setResourceRoot(root);
    engine::Resources::setRoot(root);
    engine::log::setEcho(static_cast<engine::LogLevel>(99));
    engine::log::addSink([](engine::LogLevel, std::string_view m) {
        // Lines past 1000 are dropped, so one noisy input cannot grow memory without bound.
        if (lines.size() < 1000) lines.emplace_back(m);
    });
}

void writeResource(const std::string& path, const std::uint8_t* data, std::size_t size) {
    lastInput.assign(reinterpret_cast<const char*>(data), size);
    const fs::path file = fs::path(root) / (path + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(lastInput.data(), static_cast<std::streamsize>(size));
    // Targets rewrite the same path for every input, so a cached file would hand the readers an
    // earlier input's content.
    slopes::clearJsonCache();
    slopes::LevelInstructions::clearCache();
    engine::Resources::clearCache();
    lines.clear();
}

void clearSaves() {
    std::error_code ec;
    fs::remove_all(engine::SaveFolder::get().root(), ec);
    fs::create_directories(engine::SaveFolder::get().root(), ec);
}

void clearLogged() { lines.clear(); }

const std::vector<std::string>& logged() { return lines; }

void finding(const std::string& what) {
    std::fprintf(stderr, "FINDING: %s\ninput: %.400s\n", what.c_str(), lastInput.c_str());
    for (const std::string& l : lines) std::fprintf(stderr, "  logged: %s\n", l.c_str());
    std::abort();
}

}  // namespace fuzz
