// Stores records as files in the app's save folder (engine::SaveFolder::get()), one file
// per key, in the binary object stream format of the reference runtime (see nrbf/).
// Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/engine/event.h"

namespace slopes {

class DataContainer;

class DataSerializer {
public:
    // Replaces the file `<save folder>/<key>` with the record, atomically: a crash mid-write
    // leaves the previous file whole. Anything blocking the write (a folder at the key or at
    // its temporary name) is moved aside or cleared first. False (and logged) when the key
    // is invalid or the write failed.
    static bool save(DataContainer& record, std::string_view key);

    // How many set-aside copies of one key are kept: `<key>.bad` (the newest), `<key>.bad.1`, …
    static constexpr int KEPT_BAD_COPIES = 3;

    // The record stored under `key` as a T, or null when there is no such file. A file that
    // cannot be read, or holds a record that is not a T, is logged (its bytes never echoed),
    // moved aside to `<key>.bad` (older copies shift to `.bad.1` and on, the oldest of
    // KEPT_BAD_COPIES goes) and treated as missing. A loaded record's `path` is `key`,
    // whatever the file says.
    template <class T>
    static std::unique_ptr<T> load(std::string_view key) {
        std::unique_ptr<DataContainer> record = loadRecord(key, &isA<T>);
        return std::unique_ptr<T>(static_cast<T*>(record.release()));
    }

    // Whether a save could be written into the folder now; logs one warning when not. The
    // game asks once at start, so a player learns at once that progress will not be kept.
    static bool checkFolderWritable();

    // Deletes the temporary files `.<key>.tmp` a save killed mid-write left behind, but only
    // where the record under that key is whole (so nothing is lost); any other file or
    // folder is never touched. Returns how many went. The game calls it once at start.
    static int removeLeftoverTemps();

    // Deletes the record's file; true when no file is left.
    static bool remove(std::string_view key);

    // A key names a file directly in the save folder: no '/', '\\', NUL or "..", not empty.
    static bool isValidKey(std::string_view key);

    // Raised with the key after every successful save (the trace records it).
    static engine::Event<std::string_view>& recordSavedEvent();

private:
    using TypeCheck = bool (*)(const DataContainer&);
    template <class T>
    static bool isA(const DataContainer& record) {
        if constexpr (std::is_same_v<T, DataContainer>) return true;
        else return dynamic_cast<const T*>(&record) != nullptr;
    }
    static std::unique_ptr<DataContainer> loadRecord(std::string_view key, TypeCheck accepts);
};

}  // namespace slopes
