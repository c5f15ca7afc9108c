/*
 * Keeps typed values in a map and mirrors them in a JSON file. Setters and deletes touch only
 * memory and raise a dirty flag; the file changes when write() runs, either through save() or
 * through the exit hook that opening the shared store registers. Loading rebuilds the map and
 * clears the flag, so a store that was only read never rewrites its file. Types survive the round
 * trip because JSON integers come back as int and JSON floats as float.
 */
#include "platform/engine/preferences.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/engine/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Keeps a second open() of the shared store from queueing another exit hook.
bool atExitRegistered = false;
}

Preferences& Preferences::get() {
    // Never destroyed: the exit hook may run after other statics are gone.
    static Preferences* store = new Preferences();
    return *store;
}

Preferences::Preferences(std::string file) { open(std::move(file)); }

// Trailing slashes go first so the suffix lands on the folder's name: "data/save/" gives
// "data/save.prefs.json". A lone "/" is kept.
std::string Preferences::defaultFileFor(std::string_view saveFolderRoot) {
    std::string root(saveFolderRoot);
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root + ".prefs.json";
}

// Unsaved changes for the previous file are discarded, since load() clears both the map and the
// dirty flag.
void Preferences::open(std::string file) {
    file_ = std::move(file);
    load();
    // Only the shared store gets the exit hook; a store built on its own file has to be saved by
    // its owner.
    if (this == &get() && !atExitRegistered) {
        atExitRegistered = true;
        std::atexit(&Preferences::saveAtExit);
    }
}

void Preferences::saveAtExit() { get().write(true); }

// The map is emptied before anything can fail. Since the flag is cleared too, a corrupt file stays
// on disk untouched until some value changes and the store is written.
bool Preferences::load() {
    values_.clear();
    dirty_ = false;
    if (file_.empty()) return false;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return false;  // no file yet: the first launch
    std::stringstream buffer;
    buffer << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(buffer.str());
    } catch (const nlohmann::json::exception& e) {
        log::error("preferences: " + file_ + ": " + e.what() + "; starting empty");
        return false;
    }
    if (!doc.is_object()) {
        log::error("preferences: " + file_ + ": not a JSON object; starting empty");
        return false;
    }
    for (auto& [key, v] : doc.items()) {
        if (v.is_number_integer()) {
            auto n = v.get<int64_t>();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
                values_.emplace(key, static_cast<int>(n));
                continue;
            }
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            // A double beyond float's range, such as 1e39, falls through to the warning, because
            // casting it to float would be undefined.
            if (std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max()) {
                values_.emplace(key, static_cast<float>(d));
                continue;
            }
        } else if (v.is_string()) {
            values_.emplace(key, v.get<std::string>());
            continue;
        }
        // A dropped entry also disappears from the file at the next write, which is built from the
        // map alone.
        log::warning("preferences: " + file_ + ": " + key + ": not an int, float or string; dropped");
    }
    return true;
}

bool Preferences::save() { return write(false); }

bool Preferences::write(bool quiet) {
    if (!dirty_) return true;
    if (file_.empty()) return false;
    auto fail = [&](const std::string& why) {
        // At exit the log may already be torn down; stderr still works.
        if (quiet)
            std::fprintf(stderr, "preferences: %s\n", why.c_str());
        else
            log::error("preferences: " + why);
        return false;
    };
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, v] : values_) {
        // A float is stored as a JSON float even when whole: 3.0f is written as 3.0 and so reloads
        // as a float, not an int.
        if (auto* i = std::get_if<int>(&v))
            doc[key] = *i;
        else if (auto* f = std::get_if<float>(&v))
            doc[key] = static_cast<double>(*f);
        else
            doc[key] = std::get<std::string>(v);
    }
    std::string text = doc.dump(2) + "\n";

    std::error_code ec;
    fs::path target(file_);
    // The error code is not checked here; if the folder could not be made, opening the temporary
    // file fails and reports it.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string temp = file_ + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return fail("cannot write " + temp + ": " + std::strerror(errno));
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    // fclose stands first so that it runs even after a failed write; its own failure counts
    // because buffered data may be lost there.
    ok = std::fclose(f) == 0 && ok;
    // The rename happens only after a complete write, so a failure leaves the old file in place.
    // The dirty flag stays set and a later save tries again.
    if (!ok || std::rename(temp.c_str(), file_.c_str()) != 0) {
        std::remove(temp.c_str());
        return fail("cannot write " + file_);
    }
    dirty_ = false;
    return true;
}

bool Preferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::set(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(v));
    } else {
        // Variant equality compares the type as well: setting int 1 over float 1.0 is a change and
        // switches the stored type, while an identical value leaves the store clean.
        if (it->second == v) return;
        it->second = std::move(v);
    }
    dirty_ = true;
}

void Preferences::setInt(std::string_view key, int value) { set(key, value); }

void Preferences::setFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity; the library would write null, which load() drops.
    if (!std::isfinite(value)) {
        log::warning("preferences: " + std::string(key) + ": refused a non-finite value");
        return;
    }
    set(key, value);
}

void Preferences::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

int Preferences::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

float Preferences::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    // Large ints lose precision here: 16777217 reads as 16777216.
    if (auto* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return fallback;
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
}

void Preferences::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key must not mark the store dirty, or the next save would rewrite an
    // unchanged file.
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Preferences::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

}  // namespace engine
