#include "persistence/data_serializer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "persistence/data_container.h"
#include "persistence/record_codec.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace slopes {
namespace {

namespace fs = std::filesystem;

// Records are a few hundred bytes; anything far larger is not one of ours.
constexpr std::uintmax_t kMaxRecordBytes = 1u << 20;

std::string printable(std::string_view key) {
    std::string out;
    for (char c : key) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '"' || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

std::string inQuotes(std::string_view key) { return "\"" + printable(key) + "\""; }

// Why a file could not be read, as a log line may show it: reasons can quote names out of
// the damaged file, so its bytes are escaped and a long reason is cut.
std::string shownReason(std::string_view why) {
    constexpr std::size_t kMaxShown = 160;
    std::string out = printable(why.substr(0, kMaxShown));
    if (why.size() > kMaxShown) out += "...";
    return out;
}

// Anything at all (a file, a folder, a link, even a dangling one).
bool standsThere(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Writes the bytes to `temp`, forces them to the disk and renames the file over `path`:
// a crash or power loss at any point leaves either the old file or the new one, whole.
bool replaceFile(const std::string& path, const std::string& temp, std::span<const std::uint8_t> bytes,
                 std::string& error) {
    // The temporary name is ours alone: whatever stands there (a leftover file, a folder,
    // a link) would only block the save, or send it through the link.
    std::error_code ec;
    if (standsThere(temp)) fs::remove_all(temp, ec);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    bool ok = true;
    while (ok && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR) continue;
        else ok = false;
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (!ok) error = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    // The folder itself is not synced: losing the rename on power loss leaves the old
    // record, which is whole, and it would double the cost of every save.
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) std::remove(temp.c_str());
    return ok;
}

void tempPath(const engine::SaveFolder& folder, std::string_view key, std::string& into) {
    into.clear();
    into.append(folder.root()).append("/.").append(key).append(".tmp");
}

std::string tempPath(const engine::SaveFolder& folder, std::string_view key) {
    std::string path;
    tempPath(folder, key, path);
    return path;
}

// "<key>.bad" is the newest copy set aside, then "<key>.bad.1" and so on up to
// DataSerializer::KEPT_BAD_COPIES in all; the oldest goes when another is set aside.
std::string badPath(const std::string& path, int age) {
    return path + ".bad" + (age == 0 ? "" : "." + std::to_string(age));
}

// Moves what stands at `path` to "<key>.bad", shifting the older copies down; whatever
// they are (files or folders), the oldest is deleted. Empty on success, else the error.
std::string moveAside(const std::string& path) {
    std::error_code ec;
    const std::string oldest = badPath(path, DataSerializer::KEPT_BAD_COPIES - 1);
    if (standsThere(oldest) && fs::remove_all(oldest, ec) == static_cast<std::uintmax_t>(-1)) return ec.message();
    for (int age = DataSerializer::KEPT_BAD_COPIES - 2; age >= 0; --age) {
        const std::string from = badPath(path, age);
        if (!standsThere(from)) continue;
        fs::rename(from, badPath(path, age + 1), ec);
        if (ec) return ec.message();
    }
    fs::rename(path, badPath(path, 0), ec);
    return ec ? ec.message() : std::string();
}

// The unreadable file stays beside the record as "<key>.bad", kept through later saves,
// so it is still there to look at after the launch that found it.
void setAside(std::string_view key, const std::string& path, const std::string& why) {
    const std::string error = moveAside(path);
    if (error.empty()) {
        engine::log::warning("save record " + inQuotes(key) + " could not be read (" + shownReason(why) +
                             "); using defaults, the file is kept as " + inQuotes(std::string(key) + ".bad"));
    } else {
        engine::log::warning("save record " + inQuotes(key) + " could not be read (" + shownReason(why) +
                             "); using defaults, and it could not be set aside: " + error);
    }
}

}  // namespace

bool DataSerializer::isValidKey(std::string_view key) {
    if (key.empty() || key == ".") return false;
    if (key.find("..") != std::string_view::npos) return false;
    return key.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool DataSerializer::save(DataContainer& record, std::string_view key) {
    if (!isValidKey(key)) {
        engine::log::error("refused to save a record under the invalid key " + inQuotes(key));
        return false;
    }
    const engine::SaveFolder& folder = engine::SaveFolder::get();
    // Saves are made on the game's thread, mid-run too: the paths are built in kept strings.
    static auto* keptPath = new std::string;
    static auto* keptTemp = new std::string;
    std::string& path = *keptPath;
    if (!folder.pathOf(key, path) || path.empty() || !folder.create()) return false;

    const std::span<const std::uint8_t> bytes = encodeRecordKept(record);
    std::string error;
    // A folder where the file belongs would refuse every save of the key, launch after launch.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = moveAside(path);
        if (error.empty())
            engine::log::warning("save record " + inQuotes(key) + ": a folder stood in its place; it is kept as " +
                                 inQuotes(std::string(key) + ".bad"));
    }
    tempPath(folder, key, *keptTemp);
    if (!error.empty() || !replaceFile(path, *keptTemp, bytes, error)) {
        engine::log::error("save record " + inQuotes(key) + " could not be written: " + error);
        return false;
    }
    recordSavedEvent().invoke(key);
    return true;
}

bool DataSerializer::checkFolderWritable() {
    const engine::SaveFolder& folder = engine::SaveFolder::get();
    std::string why;
    std::error_code made;
    fs::create_directories(folder.root(), made);
    if (!fs::is_directory(folder.root(), made)) {
        why = "it cannot be created: " + (made ? made.message() : std::string("something else stands there"));
    } else {
        // A real write, as a save does it: permissions alone do not tell (a read-only disk).
        // No key can name this file, nor any key's temporary file (keys hold no "..").
        const std::string probe = folder.root() + "/..write-check";
        std::error_code ec;
        if (standsThere(probe)) fs::remove_all(probe, ec);
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            why = std::strerror(errno);
        } else {
            ::close(fd);
            std::remove(probe.c_str());
        }
    }
    if (why.empty()) return true;
    engine::log::warning("the save folder " + inQuotes(folder.root()) + " cannot be written (" + why +
                         "); nothing will be kept after this launch");
    return false;
}

int DataSerializer::removeLeftoverTemps() {
    const engine::SaveFolder& folder = engine::SaveFolder::get();
    std::error_code ec;
    std::vector<std::string> keys;
    for (fs::directory_iterator it(folder.root(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= 5 || name.front() != '.' || !name.ends_with(".tmp")) continue;
        std::error_code sec;
        if (!fs::is_regular_file(fs::symlink_status(it->path(), sec))) continue;
        const std::string key = name.substr(1, name.size() - 5);
        if (isValidKey(key)) keys.push_back(key);
    }
    int removed = 0;
    for (const std::string& key : keys) {
        const std::optional<std::string> bytes = folder.read(key);
        if (!bytes || bytes->size() > kMaxRecordBytes) continue;
        std::string error;
        if (!decodeRecord(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), error)) continue;
        if (std::remove(tempPath(folder, key).c_str()) == 0) ++removed;
    }
    if (removed > 0)
        engine::log::info("save folder: removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
                          " left by an interrupted save");
    return removed;
}

std::unique_ptr<DataContainer> DataSerializer::loadRecord(std::string_view key, TypeCheck accepts) {
    if (!isValidKey(key)) {
        engine::log::error("refused to load a record under the invalid key " + inQuotes(key));
        return nullptr;
    }
    const engine::SaveFolder& folder = engine::SaveFolder::get();
    const std::string path = folder.pathOf(key);
    if (path.empty()) return nullptr;

    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return nullptr;  // the first launch: nothing stored yet
    if (!fs::is_regular_file(status)) {
        setAside(key, path, "not a file");
        return nullptr;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxRecordBytes) {
        setAside(key, path, ec ? ec.message() : "too large: " + std::to_string(size) + " bytes");
        return nullptr;
    }
    const std::optional<std::string> bytes = folder.read(key);
    if (!bytes) {
        setAside(key, path, "the file cannot be read");
        return nullptr;
    }

    std::string error;
    std::unique_ptr<DataContainer> record = decodeRecord(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), error);
    if (!record) {
        setAside(key, path, error);
        return nullptr;
    }
    if (!accepts(*record)) {
        setAside(key, path, std::string("it holds a ") + record->storedTypeName() + ", not the record kind asked for");
        return nullptr;
    }
    // The record belongs to the key it was loaded from, so a later save() goes back there.
    record->path = std::string(key);
    return record;
}

bool DataSerializer::remove(std::string_view key) {
    if (!isValidKey(key)) {
        engine::log::error("refused to delete a record under the invalid key " + inQuotes(key));
        return false;
    }
    return engine::SaveFolder::get().remove(key);
}

engine::Event<std::string_view>& DataSerializer::recordSavedEvent() {
    static engine::Event<std::string_view> event;
    return event;
}

}  // namespace slopes
