#include "persistence/data_serializer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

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

// Writes the bytes to `temp`, forces them to the disk and renames the file over `path`:
// a crash or power loss at any point leaves either the old file or the new one, whole.
bool replaceFile(const std::string& path, const std::string& temp, std::span<const std::uint8_t> bytes,
                 std::string& error) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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

std::string tempPath(const engine::SaveFolder& folder, std::string_view key) {
    return folder.root() + "/." + std::string(key) + ".tmp";
}

std::string badPath(const std::string& path) { return path + ".bad"; }

// The unreadable file stays beside the record as "<key>.bad" until the key is saved again.
void setAside(std::string_view key, const std::string& path, const std::string& why) {
    const std::string bad = badPath(path);
    if (std::rename(path.c_str(), bad.c_str()) == 0) {
        engine::log::warning("save record " + inQuotes(key) + " could not be read (" + why +
                             "); using defaults, the file is kept as " + inQuotes(std::string(key) + ".bad"));
    } else {
        engine::log::warning("save record " + inQuotes(key) + " could not be read (" + why +
                             "); using defaults, and it could not be set aside: " + std::strerror(errno));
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
    const std::string path = folder.pathOf(key);
    if (path.empty() || !folder.create()) return false;

    const std::vector<std::uint8_t> bytes = encodeRecord(record);
    std::string error;
    if (!replaceFile(path, tempPath(folder, key), bytes, error)) {
        engine::log::error("save record " + inQuotes(key) + " could not be written: " + error);
        return false;
    }
    // A good record now stands in its place.
    std::remove(badPath(path).c_str());
    recordSavedEvent().invoke(key);
    return true;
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
