// Authored resources by path ("Pools", "LevelData/3", "Rules/coins"): JSON and text files
// under one root folder, read once and cached. Paths are relative and stay inside the
// root: an empty path, a leading '/', a ".." component, '\\' or NUL is refused.
// Template objects by path are World::registerTemplate / World::instantiate.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // Defaults to the build's resource folder; setting it drops the cache.
    static void setRoot(std::string dir);
    static const std::string& root();
    static bool isValidPath(std::string_view path);

    // "<root>/<path>.json", parsed once. Null when missing, refused or malformed; the first
    // failure logs "<path>: <problem>". The pointer stays valid until setRoot/clearCache.
    static const nlohmann::json* json(std::string_view path);
    // The file "<root>/<path>" itself, else "<path>.txt", else "<path>.json"; null when none.
    static const std::string* text(std::string_view path);
    // Whether json() or text() would find a file (without logging).
    static bool exists(std::string_view path);
    // Resource paths of the files directly in a folder ("Rules" or "Rules/"), without
    // their ".json"/".txt" ending, sorted: each can be handed to json() or text().
    static std::vector<std::string> list(std::string_view folder);
    static void clearCache();
};

// Reads fields of an authored JSON document and reports each bad one, once, as
// "<file>: <field>: <problem>" to the log; the read returns the fallback instead.
//
//   SchemaCheck check("LevelData/3");
//   float speed = check.number(doc, "maxSpeed", 10.0f, 0.0f, 100.0f);
//   const auto* pieces = check.array(doc, "pieces");
//   for (size_t i = 0; pieces && i < pieces->size(); ++i) {
//       std::string at = SchemaCheck::item("pieces", i);          // "pieces[2]"
//       std::string kind = check.string((*pieces)[i], "kind", "", at);  // "pieces[2].kind"
//   }
//   if (!check.ok()) ...
class SchemaCheck {
public:
    enum class Need { Required, Optional };  // an optional field may be absent, not wrong

    explicit SchemaCheck(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    // Records and logs "<file>: <field>: <problem>".
    void fail(std::string_view field, std::string_view problem);

    // "at.key" (or "key" at the top), and "at[i]".
    static std::string field(std::string_view at, std::string_view key);
    static std::string item(std::string_view at, size_t index);

    // The member, or null; reports a missing required member, or `at` when obj is no object.
    const nlohmann::json* member(const nlohmann::json& obj, std::string_view key, std::string_view at = {},
                                 Need need = Need::Required);
    int integer(const nlohmann::json& obj, std::string_view key, int fallback, std::string_view at = {},
                Need need = Need::Required);
    int integer(const nlohmann::json& obj, std::string_view key, int fallback, int min, int max,
                std::string_view at = {}, Need need = Need::Required);
    float number(const nlohmann::json& obj, std::string_view key, float fallback, std::string_view at = {},
                 Need need = Need::Required);
    float number(const nlohmann::json& obj, std::string_view key, float fallback, float min, float max,
                 std::string_view at = {}, Need need = Need::Required);
    bool boolean(const nlohmann::json& obj, std::string_view key, bool fallback, std::string_view at = {},
                 Need need = Need::Required);
    std::string string(const nlohmann::json& obj, std::string_view key, std::string_view fallback,
                       std::string_view at = {}, Need need = Need::Required);
    // Null when absent or of the wrong kind.
    const nlohmann::json* array(const nlohmann::json& obj, std::string_view key, std::string_view at = {},
                                Need need = Need::Required);
    const nlohmann::json* object(const nlohmann::json& obj, std::string_view key, std::string_view at = {},
                                 Need need = Need::Required);

private:
    std::string file_;
    std::vector<std::string> errors_;
};

}  // namespace engine
