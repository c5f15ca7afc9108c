// The key-value preference store: a few typed values by key, kept in one JSON file.
// The app opens the process-wide store at start (its --prefs file, or the default beside
// the save folder); changes are written by save() and once more at exit. A file that
// cannot be parsed loads as an empty store, with a log line.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
public:
    // The process-wide store. It holds nothing and writes nowhere until open() is called;
    // once opened, unsaved changes are written at exit.
    static Preferences& get();

    Preferences() = default;
    // A store on its own file (tests, tools); loads it at once.
    explicit Preferences(std::string file);

    // The file beside a save folder: "<folder>.prefs.json" in the folder's parent.
    static std::string defaultFileFor(std::string_view saveFolderRoot);

    // Points the store at a file and loads it, replacing what the store held.
    void open(std::string file);
    const std::string& file() const { return file_; }
    // Reloads from the file; false (and an empty store) when it is missing or corrupt.
    bool load();
    // Writes the store when it changed since the last load or save (atomically: a
    // temporary file renamed over the old one). True when the file is up to date.
    bool save();
    bool dirty() const { return dirty_; }

    bool hasKey(std::string_view key) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);  // non-finite values are refused
    void setString(std::string_view key, std::string_view value);
    // A value stored under another type reads as the fallback; getFloat also reads ints.
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    size_t size() const { return values_.size(); }

private:
    using Value = std::variant<int, float, std::string>;
    void set(std::string_view key, Value v);
    bool write(bool quiet);
    static void saveAtExit();

    std::map<std::string, Value, std::less<>> values_;
    std::string file_;
    bool dirty_ = false;
};

}  // namespace engine
