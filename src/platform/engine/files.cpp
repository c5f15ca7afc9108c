/*
 * Keeps whole files by plain name under one root directory and reports failures through the log
 * and the return value. Calls that take a name check it before touching the disk, most of them by
 * building the path with pathOf, where an empty path means refused. Both write calls then make
 * sure the root exists and share one helper that writes the bytes. Listing and deleting look at a
 * directory entry itself, so a symbolic link is not treated as the file or folder it points to.
 */
#include "platform/engine/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/engine/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Names come from callers and may hold anything; keep the log line printable.
std::string printable(std::string_view s) {
    std::string out;
    for (char ch : s) {
        // A signed char would make bytes from 0x80 up negative, so they would pass the
        // control-character test below.
        auto u = static_cast<unsigned char>(ch);
        // The backslash is escaped too, so a newline logged as \x0a differs from a name that
        // really contains those four characters.
        if (u < 0x20 || u == 0x7f || ch == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

bool writeWhole(const std::string& path, std::string_view bytes, bool flush) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        log::error("save folder: cannot open \"" + path + "\" for writing: " + std::strerror(errno));
        return false;
    }
    // Empty content skips fwrite, since an empty view may carry a null pointer; opening the file
    // has already truncated it.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (flush && ok) ok = std::fflush(f) == 0;
    // Closing writes out what is still buffered, so an error such as a full disk may first show
    // here.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) log::error("save folder: cannot write \"" + path + "\"");
    return ok;
}

}  // namespace

SaveFolder& SaveFolder::get() {
    static SaveFolder folder;
    return folder;
}

SaveFolder::SaveFolder() : root_(defaultRoot()) {}
SaveFolder::SaveFolder(std::string root) : root_(std::move(root)) {}

std::string SaveFolder::defaultRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and the choice falls through to HOME.
    if (xdg && *xdg == '/') return std::string(xdg) + "/slopes/saves";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/slopes/saves";
    return "slopes/saves";
}

bool SaveFolder::isValidName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the set; built from the bare literal, the view would
    // end before it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool SaveFolder::checkName(std::string_view name) const {
    if (isValidName(name)) return true;
    log::error("save folder: refused file name \"" + printable(name) + "\"");
    return false;
}

void SaveFolder::setRoot(std::string root) { root_ = std::move(root); }

bool SaveFolder::create() const {
    // Every save asks; a plain stat answers the usual case without building paths.
    struct stat st {};
    if (::stat(root_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    std::error_code ec;
    fs::create_directories(root_, ec);
    // The result is judged by whether the directory is there, so another process creating it
    // meanwhile counts as success.
    if (fs::is_directory(root_, ec)) return true;
    log::error("save folder: cannot create \"" + root_ + "\": " + ec.message());
    return false;
}

std::string SaveFolder::pathOf(std::string_view name) const {
    std::string p;
    pathOf(name, p);
    return p;
}

bool SaveFolder::pathOf(std::string_view name, std::string& into) const {
    // The name must not be a view of this string, which is emptied before the name is checked.
    into.clear();
    if (!checkName(name)) return false;
    into.append(root_);
    // Root "/a" and root "/a/" both give "/a/b" for "b"; an empty root gives just "b", relative to
    // the working directory.
    if (!into.empty() && into.back() != '/') into += '/';
    into.append(name);
    return true;
}

bool SaveFolder::exists(std::string_view name) const {
    if (!checkName(name)) return false;
    std::error_code ec;
    return fs::is_regular_file(pathOf(name), ec);
}

std::optional<std::string> SaveFolder::read(std::string_view name) const {
    std::string path = pathOf(name);
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    // A missing file is an ordinary answer and is not logged, unlike a failed open or read.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        log::error("save folder: cannot open \"" + path + "\": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string data;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must
    // be asked before the file is closed.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        log::error("save folder: cannot read \"" + path + "\"");
        return std::nullopt;
    }
    return data;
}

bool SaveFolder::write(std::string_view name, std::string_view bytes) const {
    std::string path = pathOf(name);
    if (path.empty() || !create()) return false;
    return writeWhole(path, bytes, false);
}

bool SaveFolder::writeAtomic(std::string_view name, std::string_view bytes) const {
    std::string path = pathOf(name);
    if (path.empty() || !create()) return false;
    // The temporary file sits in the same folder because rename cannot cross file systems; "a.txt"
    // is written as ".a.txt.tmp".
    std::string temp = root_ + "/." + std::string(name) + ".tmp";
    if (!writeWhole(temp, bytes, true)) {
        std::remove(temp.c_str());
        return false;
    }
    // The old file stays untouched until this point, so each earlier failure leaves its content as
    // it was.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        log::error("save folder: cannot replace \"" + path + "\": " + std::strerror(errno));
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool SaveFolder::remove(std::string_view name) const {
    std::string path = pathOf(name);
    if (path.empty()) return false;
    std::error_code ec;
    // fs::remove would also delete an empty folder, so folders are turned away first. A link to a
    // folder passes, and only the link is deleted.
    if (fs::is_directory(fs::symlink_status(path, ec))) {
        log::error("save folder: \"" + path + "\" is a folder, not a file");
        return false;
    }
    fs::remove(path, ec);
    // A file that never existed sets no error, so the call still returns true.
    if (ec) {
        log::error("save folder: cannot delete \"" + path + "\": " + ec.message());
        return false;
    }
    return true;
}

namespace {
std::vector<std::string> listEntries(const std::string& root, bool folders) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(root, ec), end;
    // If the root cannot be opened, ec is already set and the list is empty. The non-throwing
    // increment ends the walk on an error, keeping the names found so far.
    for (; !ec && it != end; it.increment(ec)) {
        // A separate error code lets one unreadable entry be skipped without ending the loop.
        std::error_code sec;
        // Symbolic links are listed by what they are, never followed out of the folder.
        fs::file_status st = it->symlink_status(sec);
        if (sec) continue;
        if (folders ? fs::is_directory(st) : fs::is_regular_file(st))
            names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified, so sorting gives callers a stable result.
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

std::vector<std::string> SaveFolder::list() const { return listEntries(root_, false); }

std::vector<std::string> SaveFolder::listFolders() const { return listEntries(root_, true); }

int SaveFolder::removeAllFiles() const {
    int removed = 0;
    // list() has finished reading the directory before the first deletion, so nothing is removed
    // under a running iterator.
    for (const std::string& name : list())
        if (remove(name)) ++removed;
    return removed;
}

bool SaveFolder::removeFolder(std::string_view name) const {
    std::string path = pathOf(name);
    if (path.empty()) return false;
    std::error_code ec;
    // When nothing has this name the folder counts as gone and the result is true; a file or link
    // there gives false and is left alone.
    if (!fs::is_directory(fs::symlink_status(path, ec))) return !fs::exists(fs::symlink_status(path, ec));
    fs::remove_all(path, ec);
    if (ec) {
        log::error("save folder: cannot delete folder \"" + path + "\": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
