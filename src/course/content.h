// Authored course data: JSON resources loaded by path ("LevelData/3" is
// <resources>/LevelData/3.json) and the schema checks run on them at load. Every
// problem is reported with the file and the field, e.g.
//   LevelData/3: pieces[2].pieceLength: expected a number
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "course/object_id.h"
#include "platform/engine/math.h"

namespace slopes {

using Json = nlohmann::json;

// The folder resources are read from; defaults to the build's resource folder.
void setResourceRoot(std::string root);
const std::string& resourceRoot();

// Loads and caches "<root>/<path>.json". Returns null (and sets error) when the path would
// leave the root (see engine::Resources::isValidPath), the file is missing, is not valid
// JSON or nests deeper than limits::kMaxJsonDepth.
const Json* loadJson(std::string_view path, std::string* error = nullptr);
// Forgets cached files (tests that rewrite fixtures, a changed root).
void clearJsonCache();

// Collects schema problems of one file.
class SchemaReport {
public:
    void add(std::string_view file, std::string_view field, std::string_view message);
    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    // Writes every problem to the engine log as an error.
    void log() const;
    void append(const SchemaReport& other);

private:
    std::vector<std::string> errors_;
};

// A cursor on one JSON value with its field path, for readable schema checks.
class Field {
public:
    Field(const Json& value, std::string file, std::string path, SchemaReport& report)
        : value_(&value), file_(std::move(file)), path_(std::move(path)), report_(&report) {}

    const Json& json() const { return *value_; }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    SchemaReport& report() const { return *report_; }

    bool has(std::string_view key) const { return value_->is_object() && value_->contains(key); }
    Field child(std::string_view key) const;
    Field at(size_t index) const;
    void error(std::string_view message) const { report_->add(file_, path_, message); }

    bool isObject() const;  // reports when not
    bool isArray() const;   // reports when not
    size_t size() const { return value_->is_array() ? value_->size() : 0; }

    // Each reads an optional member; a missing member gives the fallback, a member of the
    // wrong type is reported and gives the fallback. `required` reports a missing member.
    float number(std::string_view key, float fallback, bool required = false) const;
    bool boolean(std::string_view key, bool fallback, bool required = false) const;
    std::string text(std::string_view key, std::string_view fallback, bool required = false) const;
    engine::Vec3 vec3(std::string_view key, engine::Vec3 fallback, bool required = false) const;
    // Quaternion as [x, y, z, w], each component within +-limits::kMaxQuatComponent; normalised.
    engine::Quat quat(std::string_view key, engine::Quat fallback, bool required = false) const;
    std::vector<float> numbers(std::string_view key, bool required = false) const;
    std::vector<engine::Vec3> vec3s(std::string_view key, bool required = false) const;

    // The same, bounded: a value outside [lo, hi] is reported ("must be between ...") and
    // gives the fallback; a vector's every component must lie within +-limit. Integers are
    // only read bounded, and wide, so a huge one never wraps into range.
    float number(std::string_view key, float fallback, float lo, float hi, bool required = false) const;
    int integer(std::string_view key, int fallback, int lo, int hi, bool required = false) const;
    engine::Vec3 vec3(std::string_view key, engine::Vec3 fallback, float limit, bool required = false) const;
    std::vector<float> numbers(std::string_view key, float lo, float hi, size_t maxCount, bool required = false) const;
    std::vector<engine::Vec3> vec3s(std::string_view key, float limit, size_t maxCount, bool required = false) const;
    // Reports an array longer than maxCount; true when within.
    bool sizeAtMost(size_t maxCount) const;

    // This value itself.
    std::optional<engine::Vec3> asVec3() const;
    std::optional<ObjectId> asObjectId(bool allowRandom) const;

private:
    const Json* value_;
    std::string file_;
    std::string path_;
    SchemaReport* report_;
};

}  // namespace slopes
