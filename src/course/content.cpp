/*
 * Loads JSON resources and reads checked values out of them. A document is parsed once and cached;
 * a field then pairs a value with its file and its path inside it. Getters do not throw on bad
 * content: they add a line to the shared report and return a fallback or leave the entry out, so a
 * single pass can gather many problems. The resource root and the cache are process-wide, and
 * pointers to documents last only until the cache is cleared.
 */
#include "course/content.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "course/content_limits.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace slopes {

namespace {
// Created on first use, so it is ready even when called while other globals are still being set
// up.
std::string& rootStorage() {
    static std::string root = SLOPES_RESOURCE_DIR;
    return root;
}
// The transparent comparison lets a lookup use a string view without building a string.
std::map<std::string, std::unique_ptr<Json>, std::less<>>& cache() {
    static std::map<std::string, std::unique_ptr<Json>, std::less<>> c;
    return c;
}

// Deepest nesting of arrays and objects in JSON text, strings skipped. Counted before
// parsing so a hostile file cannot run the parser or the destructor into the stack.
int nestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Counts the opening bracket before comparing: [[1]] gives 2.
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // An unmatched closer can take this below zero; the parser rejects such text
            // afterwards.
            --depth;
        }
    }
    return deepest;
}

std::string rangeText(long long lo, long long hi) {
    return "must be between " + std::to_string(lo) + " and " + std::to_string(hi);
}

// The stream prints short numbers, 0.5 where std::to_string would give 0.500000.
std::string rangeText(double lo, double hi) {
    std::ostringstream o;
    o << "must be between " << lo << " and " << hi;
    return o.str();
}
}  // namespace

void setResourceRoot(std::string root) {
    rootStorage() = std::move(root);
    // Cache keys are paths relative to the root, so old entries would answer for the new folder.
    // Every pointer handed out by loadJson ends here.
    clearJsonCache();
}
const std::string& resourceRoot() { return rootStorage(); }

void clearJsonCache() { cache().clear(); }

// The cache owns the returned document; callers must not delete it. Failures are not cached, so a
// later call tries the file again. The error text is written only on failure.
const Json* loadJson(std::string_view path, std::string* error) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end()) return it->second.get();
    // Checked before the path is joined to the root and opened.
    if (!engine::Resources::isValidPath(path)) {
        if (error) *error = "refused resource path (it must stay inside the resource folder)";
        return nullptr;
    }
    std::string file = resourceRoot() + "/" + std::string(path) + ".json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "missing resource (" + file + ")";
        return nullptr;
    }
    std::stringstream stream;
    stream << in.rdbuf();
    const std::string text = stream.str();
    if (nestingDepth(text) > limits::kMaxJsonDepth) {
        if (error) *error = "nested deeper than " + std::to_string(limits::kMaxJsonDepth) + " levels";
        return nullptr;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        if (error) *error = "not valid JSON";
        return nullptr;
    }
    auto owned = std::make_unique<Json>(std::move(parsed));
    // Taken before ownership moves into the map; the document itself stays at the same address.
    const Json* raw = owned.get();
    c.emplace(std::string(path), std::move(owned));
    return raw;
}

// Builds "file: field: message", for example "a.json: points[2]: expected text". An empty field,
// as at the top of a document, is left out with its colon.
void SchemaReport::add(std::string_view file, std::string_view field, std::string_view message) {
    std::string line(file);
    line += ": ";
    if (!field.empty()) {
        line += field;
        line += ": ";
    }
    line += message;
    errors_.push_back(std::move(line));
}

void SchemaReport::log() const {
    for (const std::string& e : errors_) engine::log::error(e);
}

void SchemaReport::append(const SchemaReport& other) {
    errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
}

// A missing key, or a parent that is no object, gives a field holding null, so getters treat
// absent and explicit null alike. The path is extended either way, so the error names the place
// that was asked for, such as "a.b".
Field Field::child(std::string_view key) const {
    // Static because the returned field still refers to it after this call.
    static const Json kNull;
    std::string p = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    if (value_->is_object()) {
        auto it = value_->find(key);
        if (it != value_->end()) return Field(*it, file_, std::move(p), *report_);
    }
    return Field(kNull, file_, std::move(p), *report_);
}

// Follows the same rule as child: an index past the end gives null, with a path such as
// "points[2]".
Field Field::at(size_t index) const {
    static const Json kNull;
    std::string p = path_ + "[" + std::to_string(index) + "]";
    if (value_->is_array() && index < value_->size()) return Field((*value_)[index], file_, std::move(p), *report_);
    return Field(kNull, file_, std::move(p), *report_);
}

// Not a silent test: a mismatch is added to the report.
bool Field::isObject() const {
    if (value_->is_object()) return true;
    error("expected an object");
    return false;
}

bool Field::isArray() const {
    if (value_->is_array()) return true;
    error("expected an array");
    return false;
}

namespace {
// A number that stays finite as a float (1e308 is a finite double but not a float).
bool finite(const Json& j) { return j.is_number() && std::isfinite(j.get<double>()) && std::isfinite(j.get<float>()); }
}  // namespace

// An absent value is an error only when required, while a value of the wrong type is reported even
// when optional. Both return the fallback, and the boolean and text getters work the same way.
float Field::number(std::string_view key, float fallback, bool required) const {
    Field f = child(key);
    if (f.json().is_null()) {
        if (required) f.error("missing number");
        return fallback;
    }
    if (!finite(f.json())) {
        f.error("expected a number");
        return fallback;
    }
    return f.json().get<float>();
}

bool Field::boolean(std::string_view key, bool fallback, bool required) const {
    Field f = child(key);
    if (f.json().is_null()) {
        if (required) f.error("missing true/false");
        return fallback;
    }
    if (!f.json().is_boolean()) {
        f.error("expected true or false");
        return fallback;
    }
    return f.json().get<bool>();
}

std::string Field::text(std::string_view key, std::string_view fallback, bool required) const {
    Field f = child(key);
    if (f.json().is_null()) {
        if (required) f.error("missing text");
        return std::string(fallback);
    }
    if (!f.json().is_string()) {
        f.error("expected text");
        return std::string(fallback);
    }
    return f.json().get<std::string>();
}

std::optional<engine::Vec3> Field::asVec3() const {
    const Json& j = *value_;
    // The length is tested before the elements are touched, and exactly three are accepted.
    if (!j.is_array() || j.size() != 3 || !finite(j[0]) || !finite(j[1]) || !finite(j[2])) {
        error("expected [x, y, z]");
        return std::nullopt;
    }
    return engine::Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

engine::Vec3 Field::vec3(std::string_view key, engine::Vec3 fallback, bool required) const {
    Field f = child(key);
    if (f.json().is_null()) {
        if (required) f.error("missing [x, y, z]");
        return fallback;
    }
    // A malformed vector has already been reported by asVec3, so only the fallback is left to
    // apply.
    return f.asVec3().value_or(fallback);
}

engine::Quat Field::quat(std::string_view key, engine::Quat fallback, bool required) const {
    Field f = child(key);
    const Json& j = f.json();
    if (j.is_null()) {
        if (required) f.error("missing [x, y, z, w]");
        return fallback;
    }
    if (!j.is_array() || j.size() != 4 || !finite(j[0]) || !finite(j[1]) || !finite(j[2]) || !finite(j[3])) {
        f.error("expected [x, y, z, w]");
        return fallback;
    }
    // Bounds the components before the length below squares them.
    for (size_t i = 0; i < 4; ++i)
        if (std::abs(j[i].get<double>()) > limits::kMaxQuatComponent) {
            f.error(rangeText(-limits::kMaxQuatComponent, limits::kMaxQuatComponent) + " in each component");
            return fallback;
        }
    // The file stores x, y, z, w but the constructor takes w first: [0, 0, 0, 1] becomes q(1, 0,
    // 0, 0).
    engine::Quat q(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    float len = glm::length(q);
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(len >= 1e-6f)) {
        f.error("rotation has zero length");
        return fallback;
    }
    // Callers get a unit rotation: [0, 0, 0, 2] comes back as [0, 0, 0, 1].
    return q / len;
}

// Bad entries are reported and left out, so the result can be shorter than the array: [1, "a", 3]
// gives 1 and 3.
std::vector<float> Field::numbers(std::string_view key, bool required) const {
    std::vector<float> out;
    Field f = child(key);
    if (f.json().is_null()) {
        if (required) f.error("missing array of numbers");
        return out;
    }
    if (!f.isArray()) return out;
    for (size_t i = 0; i < f.size(); ++i) {
        Field e = f.at(i);
        if (!finite(e.json()))
            e.error("expected a number");
        else
            out.push_back(e.json().get<float>());
    }
    return out;
}

std::vector<engine::Vec3> Field::vec3s(std::string_view key, bool required) const {
    std::vector<engine::Vec3> out;
    Field f = child(key);
    if (f.json().is_null()) {
        if (required) f.error("missing array of [x, y, z]");
        return out;
    }
    if (!f.isArray()) return out;
    // asVec3 reports a bad entry itself, and the loop carries on with the next.
    for (size_t i = 0; i < f.size(); ++i)
        if (auto v = f.at(i).asVec3()) out.push_back(*v);
    return out;
}

// The range test also sees the fallback, so a default outside lo to hi is reported even when the
// key is absent. Both bounds are allowed values.
float Field::number(std::string_view key, float fallback, float lo, float hi, bool required) const {
    float v = number(key, fallback, required);
    if (v < lo || v > hi) {
        child(key).error(rangeText(lo, hi));
        return fallback;
    }
    return v;
}

// Unlike the ranged float getter, this returns the fallback without testing it against the range.
int Field::integer(std::string_view key, int fallback, int lo, int hi, bool required) const {
    Field f = child(key);
    const Json& j = f.json();
    if (j.is_null()) {
        if (required) f.error("missing integer");
        return fallback;
    }
    // A number written with a decimal point, such as 2.0, is stored as floating point and refused
    // here.
    if (!j.is_number_integer()) {
        f.error("expected an integer");
        return fallback;
    }
    // Read wide first: 4294967297 must not wrap into range as 1. (The parser keeps every
    // integer of 0 and above as unsigned.)
    bool outside = false;
    if (j.is_number_unsigned()) {
        const unsigned long long u = j.get<unsigned long long>();
        // Negative bounds are handled before any cast. A lo of -5 cast to unsigned would become a
        // huge number and refuse every normal value, so lo counts only when positive; a negative
        // hi rules out all unsigned values.
        outside = hi < 0 || u > static_cast<unsigned long long>(hi) || (lo > 0 && u < static_cast<unsigned long long>(lo));
    } else {
        const long long v = j.get<long long>();
        // Negative values arrive here and compare as signed.
        outside = v < lo || v > hi;
    }
    if (outside) {
        f.error(rangeText(static_cast<long long>(lo), static_cast<long long>(hi)));
        return fallback;
    }
    // The range test has shown that the value fits an int, so the narrowing loses nothing.
    return static_cast<int>(j.get<long long>());
}

namespace {
bool within(const engine::Vec3& v, float limit) {
    return std::abs(v.x) <= limit && std::abs(v.y) <= limit && std::abs(v.z) <= limit;
}
}  // namespace

engine::Vec3 Field::vec3(std::string_view key, engine::Vec3 fallback, float limit, bool required) const {
    engine::Vec3 v = vec3(key, fallback, required);
    // As with ranged floats, the fallback passes through this test as well.
    if (!within(v, limit)) {
        child(key).error(rangeText(-limit, limit) + " in each component");
        return fallback;
    }
    return v;
}

// Reports the actual and allowed counts, so the caller only has to stop.
bool Field::sizeAtMost(size_t maxCount) const {
    if (size() <= maxCount) return true;
    error("holds " + std::to_string(size()) + " entries; at most " + std::to_string(maxCount) + " are allowed");
    return false;
}

std::vector<float> Field::numbers(std::string_view key, float lo, float hi, size_t maxCount, bool required) const {
    Field f = child(key);
    // Tested before the elements are read, so an oversized array is not copied first.
    if (!f.sizeAtMost(maxCount)) return {};
    std::vector<float> out = numbers(key, required);
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] < lo || out[i] > hi) {
            f.at(i).error(rangeText(lo, hi));
            // One value out of range empties the whole result, whereas an entry of the wrong type
            // is merely left out by the unranged reader.
            return {};
        }
    return out;
}

// Works like the ranged number list, with the limit applied to each component in both directions.
std::vector<engine::Vec3> Field::vec3s(std::string_view key, float limit, size_t maxCount, bool required) const {
    Field f = child(key);
    if (!f.sizeAtMost(maxCount)) return {};
    std::vector<engine::Vec3> out = vec3s(key, required);
    for (size_t i = 0; i < out.size(); ++i)
        if (!within(out[i], limit)) {
            f.at(i).error(rangeText(-limit, limit) + " in each component");
            return {};
        }
    return out;
}

std::optional<ObjectId> Field::asObjectId(bool allowRandom) const {
    if (!value_->is_string()) {
        error("expected an object id name");
        return std::nullopt;
    }
    auto id = objectIdFromName(value_->get<std::string>());
    if (!id) {
        error("unknown object id \"" + value_->get<std::string>() + "\"");
        return std::nullopt;
    }
    // "random" is a known name, so the lookup accepts it; the caller decides whether it may stand
    // in this place.
    if (*id == ObjectId::random && !allowRandom) {
        error("\"random\" is not allowed here");
        return std::nullopt;
    }
    return id;
}

}  // namespace slopes
