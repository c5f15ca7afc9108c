/*
 * Empties a folder but leaves the folder itself: the entries are listed first, then files and
 * links go, then whole sub-folders. A failure is logged and the rest still proceeds.
 */
#include "persistence/clean_up_directories.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace slopes {

namespace fs = std::filesystem;

void CleanUpDirectories::awake() { clearFolder(engine::SaveFolder::get().root()); }

void CleanUpDirectories::clearFolder(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return;

    // Collected before deleting, because a directory iterator need not behave predictably while
    // its entries vanish.
    std::vector<fs::path> files, folders;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        if (fs::is_directory(it->symlink_status(sec))) folders.push_back(it->path());
        else files.push_back(it->path());
    }
    if (ec) engine::log::error("folder wipe: cannot list \"" + folder + "\": " + ec.message());

    // Files first, then each sub-folder emptied and deleted.
    for (const fs::path& file : files) {
        // A false result without an error means the file was already gone, which is no failure.
        if (!fs::remove(file, ec) && ec)
            engine::log::error("folder wipe: cannot delete \"" + file.string() + "\": " + ec.message());
    }
    for (const fs::path& sub : folders) {
        fs::remove_all(sub, ec);
        if (ec) engine::log::error("folder wipe: cannot delete \"" + sub.string() + "\": " + ec.message());
    }
}

}  // namespace slopes
