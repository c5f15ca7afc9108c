/*
 * Finds resource files under one root folder, caches their contents, and reads checked fields out
 * of parsed JSON. json() and text() remember failures as well as successes, so a path is read from
 * disk once and keeps its answer until the cache is cleared; exists() and list() look at the disk
 * on each call. The SchemaCheck readers fetch their value through member(), record problems and
 * hand back a fallback or null, so one pass over a document can report several mistakes.
 */
#include "platform/engine/resources.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/engine/log.h"

#ifndef SLOPES_RESOURCE_DIR
// A relative root, so it resolves against the process's working directory.
#define SLOPES_RESOURCE_DIR "resources"
#endif

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// An entry with ok false is a remembered failure; doc has meaning only when ok is true.
struct JsonEntry {
    bool ok = false;
    Json doc;
};
struct TextEntry {
    bool ok = false;
    std::string text;
};

// Callers hold pointers into these maps. std::map never moves its nodes, so adding entries leaves
// those pointers valid; clearing the maps ends them.
struct Store {
    std::string root = SLOPES_RESOURCE_DIR;
    std::map<std::string, JsonEntry, std::less<>> jsons;
    std::map<std::string, TextEntry, std::less<>> texts;
};

Store& store() {
    static Store s;
    return s;
}

// Joins without checking the path, so callers run isValidPath() first. With root "resources",
// "ui/menu" becomes "resources/ui/menu".
std::string fullPath(std::string_view path) {
    std::string p = store().root;
    if (!p.empty() && p.back() != '/') p += '/';
    p += path;
    return p;
}

// The error_code overload makes a missing or unreachable path read as false instead of throwing.
bool isFile(const std::string& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// An empty file gives an empty string, distinct from nullopt, which means the file could not be
// opened or read.
std::optional<std::string> readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return s.str();
}

// The file a text resource resolves to, or empty.
std::string textFile(std::string_view path) {
    // The exact name wins, then .txt, then .json. A folder with the same name is passed over
    // because only regular files count.
    for (const char* ext : {"", ".txt", ".json"}) {
        std::string p = fullPath(path) + ext;
        if (isFile(p)) return p;
    }
    return {};
}

void refuse(std::string_view path) { log::error(std::string(path) + ": refused resource path"); }

}  // namespace

// Cached entries are keyed by path without the root, so they would be wrong under a new one.
// Pointers returned earlier by json() and text() become invalid.
void Resources::setRoot(std::string dir) {
    store().root = std::move(dir);
    clearCache();
}

const std::string& Resources::root() { return store().root; }

void Resources::clearCache() {
    store().jsons.clear();
    store().texts.clear();
}

bool Resources::isValidPath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // The explicit length 2 keeps the NUL in the search set; built from the bare literal, the view
    // would stop before it.
    if (path.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Only a whole segment counts: "a/../b" is refused, "a..b" passes. Empty segments, as in
        // "a//b" or "ui/", pass too.
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

const Json* Resources::json(std::string_view path) {
    auto& cache = store().jsons;
    if (auto it = cache.find(path); it != cache.end()) return it->second.ok ? &it->second.doc : nullptr;
    // The entry is inserted before any check, so each early return below leaves a cached failure.
    // The error is logged once, and later calls return null silently, even if the file has
    // appeared since.
    JsonEntry& e = cache[std::string(path)];
    if (!isValidPath(path)) {
        refuse(path);
        return nullptr;
    }
    // The extension is always added, so callers pass "levels/one"; "levels/one.json" would look
    // for "levels/one.json.json".
    std::string file = fullPath(path) + ".json";
    std::optional<std::string> text = isFile(file) ? readFile(file) : std::nullopt;
    if (!text) {
        log::error(std::string(path) + ": no such resource (" + file + ")");
        return nullptr;
    }
    try {
        e.doc = Json::parse(*text);
        // Reached only if parsing did not throw, so a malformed document stays marked as failed.
        e.ok = true;
    } catch (const Json::exception& ex) {
        log::error(std::string(path) + ": " + ex.what());
        return nullptr;
    }
    return &e.doc;
}

const std::string* Resources::text(std::string_view path) {
    auto& cache = store().texts;
    if (auto it = cache.find(path); it != cache.end()) return it->second.ok ? &it->second.text : nullptr;
    // As in json(), inserting first makes a failure stick until the cache is cleared.
    TextEntry& e = cache[std::string(path)];
    if (!isValidPath(path)) {
        refuse(path);
        return nullptr;
    }
    std::string file = textFile(path);
    std::optional<std::string> text = file.empty() ? std::nullopt : readFile(file);
    if (!text) {
        log::error(std::string(path) + ": no such resource");
        return nullptr;
    }
    e.text = std::move(*text);
    e.ok = true;
    return &e.text;
}

// Follows the lookup of text() without logging or caching. True does not promise that json() will
// succeed: a lone .txt file is enough.
bool Resources::exists(std::string_view path) {
    if (!isValidPath(path)) return false;
    return !textFile(path).empty();
}

// Lists a single level, without descending into subfolders. The names keep the folder prefix and
// lose one known extension, so "ui/menu.json" is returned as "ui/menu". An empty folder name means
// the root.
std::vector<std::string> Resources::list(std::string_view folder) {
    std::vector<std::string> out;
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    if (!folder.empty() && !isValidPath(folder)) {
        refuse(folder);
        return out;
    }
    std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(store().root) : fs::path(fullPath(folder)), ec), end;
    // A missing folder sets ec and gives an empty list; an error partway ends the loop with the
    // names found so far.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        if (!it->is_regular_file(sec)) continue;
        std::string name = it->path().filename().string();
        for (std::string_view ext : {".json", ".txt"})
            if (name.size() > ext.size() && name.ends_with(ext)) {
                name.resize(name.size() - ext.size());
                break;
            }
        out.push_back(prefix + name);
    }
    // Directory order is unspecified, and unique() only removes neighbours. Sorting settles both,
    // so menu.json and menu.txt give one "menu".
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// ---- SchemaCheck ----

void SchemaCheck::fail(std::string_view fieldName, std::string_view problem) {
    std::string line = file_ + ": " + std::string(fieldName.empty() ? "(top)" : fieldName) + ": " + std::string(problem);
    // Reading the same bad field twice reports it once.
    if (std::find(errors_.begin(), errors_.end(), line) != errors_.end()) return;
    log::error(line);
    errors_.push_back(std::move(line));
}

std::string SchemaCheck::field(std::string_view at, std::string_view key) {
    if (at.empty()) return std::string(key);
    std::string f(at);
    f += '.';
    f += key;
    return f;
}

// Combines with field() for nested places: item("waves", 2), then field() with "count", gives
// "waves[2].count".
std::string SchemaCheck::item(std::string_view at, size_t index) {
    return std::string(at) + "[" + std::to_string(index) + "]";
}

// Need decides only whether an absent key is an error; a wrong type is reported even for optional
// fields. A key holding null counts as present. The pointer refers into obj and lives no longer
// than it does.
const Json* SchemaCheck::member(const Json& obj, std::string_view key, std::string_view at, Need need) {
    if (!obj.is_object()) {
        fail(at, "expected an object");
        return nullptr;
    }
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (need == Need::Required) fail(field(at, key), "missing");
        return nullptr;
    }
    return &*it;
}

int SchemaCheck::integer(const Json& obj, std::string_view key, int fallback, std::string_view at, Need need) {
    return integer(obj, key, fallback, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), at, need);
}

// The fallback is returned as given, without a check against min and max.
int SchemaCheck::integer(const Json& obj, std::string_view key, int fallback, int min, int max, std::string_view at,
                         Need need) {
    const Json* v = member(obj, key, at, need);
    if (!v) return fallback;
    int64_t n = 0;
    if (v->is_number_integer()) {
        n = v->get<int64_t>();
    } else if (v->is_number_float() && std::isfinite(v->get<double>()) && v->get<double>() == std::floor(v->get<double>()) &&
               std::abs(v->get<double>()) < 9.0e15) {
        // The limit of 9.0e15 lies just under 2^53, where doubles still hold each whole number
        // exactly. A value like 2.5 is refused.
        n = static_cast<int64_t>(v->get<double>());  // 3.0 is a fine 3
    } else {
        fail(field(at, key), "expected an integer");
        return fallback;
    }
    // Above the int64 range, get<int64_t>() would wrap: 18446744073709551615 would read as -1 and
    // could pass. Clamping to the maximum makes the range check refuse it.
    if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        n = std::numeric_limits<int64_t>::max();
    if (n < min || n > max) {
        fail(field(at, key), "out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]: " + v->dump());
        return fallback;
    }
    return static_cast<int>(n);
}

float SchemaCheck::number(const Json& obj, std::string_view key, float fallback, std::string_view at, Need need) {
    // Limiting to float's finite range refuses 1e39, which the final cast could not represent.
    return number(obj, key, fallback, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), at, need);
}

float SchemaCheck::number(const Json& obj, std::string_view key, float fallback, float min, float max,
                          std::string_view at, Need need) {
    const Json* v = member(obj, key, at, need);
    if (!v) return fallback;
    if (!v->is_number()) {
        fail(field(at, key), "expected a number");
        return fallback;
    }
    double d = v->get<double>();
    // Written as a negation so that NaN, which fails both comparisons, is refused as well.
    if (!(d >= min && d <= max)) {
        std::ostringstream s;
        s << "out of range [" << min << ", " << max << "]: " << v->dump();
        fail(field(at, key), s.str());
        return fallback;
    }
    return static_cast<float>(d);
}

bool SchemaCheck::boolean(const Json& obj, std::string_view key, bool fallback, std::string_view at, Need need) {
    const Json* v = member(obj, key, at, need);
    if (!v) return fallback;
    // Nothing is converted: 0, 1 and "true" are errors.
    if (!v->is_boolean()) {
        fail(field(at, key), "expected true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::string SchemaCheck::string(const Json& obj, std::string_view key, std::string_view fallback, std::string_view at,
                                Need need) {
    const Json* v = member(obj, key, at, need);
    if (!v) return std::string(fallback);
    if (!v->is_string()) {
        fail(field(at, key), "expected a string");
        return std::string(fallback);
    }
    return v->get<std::string>();
}

// Null covers both absent and wrong type; an empty array is returned as a valid pointer. The
// elements are left for the caller to check.
const Json* SchemaCheck::array(const Json& obj, std::string_view key, std::string_view at, Need need) {
    const Json* v = member(obj, key, at, need);
    if (!v) return nullptr;
    if (!v->is_array()) {
        fail(field(at, key), "expected an array");
        return nullptr;
    }
    return v;
}

// The result can serve as obj for further reads, with field(at, key) as their location.
const Json* SchemaCheck::object(const Json& obj, std::string_view key, std::string_view at, Need need) {
    const Json* v = member(obj, key, at, need);
    if (!v) return nullptr;
    if (!v->is_object()) {
        fail(field(at, key), "expected an object");
        return nullptr;
    }
    return v;
}

}  // namespace engine
