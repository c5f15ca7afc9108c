// The app's private save folder: whole files by plain name, directly inside one root
// directory. A name can never reach outside the folder: names with '/', '\\' or NUL,
// empty names, "." and ".." are refused and logged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SaveFolder {
public:
    // The process-wide folder; its root starts at defaultRoot() until the app sets one.
    static SaveFolder& get();

    SaveFolder();
    explicit SaveFolder(std::string root);

    // $XDG_DATA_HOME/slopes/saves, else ~/.local/share/slopes/saves (else ./slopes/saves).
    static std::string defaultRoot();
    // Whether a name is a plain file name inside the folder.
    static bool isValidName(std::string_view name);

    void setRoot(std::string root);
    const std::string& root() const { return root_; }
    // Creates the root and its parents; true when it exists afterwards.
    bool create() const;

    // Full path of a file in the folder; empty (and logged) for a refused name.
    std::string pathOf(std::string_view name) const;
    // The same into `into` (its room reused); false, and `into` empty, for a refused name.
    bool pathOf(std::string_view name, std::string& into) const;

    bool exists(std::string_view name) const;
    // The whole file; nothing when missing, unreadable or refused.
    std::optional<std::string> read(std::string_view name) const;
    // Creates or truncates the file and writes the bytes; creates the folder if needed.
    bool write(std::string_view name, std::string_view bytes) const;
    // Writes a temporary file beside it, flushes it and renames it over the old one, so a
    // crash leaves either the old or the new content.
    bool writeAtomic(std::string_view name, std::string_view bytes) const;
    // Deletes one file; true when it is gone afterwards (also when it never existed).
    bool remove(std::string_view name) const;
    // Regular files directly inside the folder, sorted by name.
    std::vector<std::string> list() const;
    // Sub-folders directly inside the folder, sorted by name.
    std::vector<std::string> listFolders() const;
    // Deletes every regular file directly inside the folder; sub-folders are left alone.
    // Returns how many files were deleted.
    int removeAllFiles() const;
    // Deletes a sub-folder and everything in it.
    bool removeFolder(std::string_view name) const;

private:
    bool checkName(std::string_view name) const;
    std::string root_;
};

}  // namespace engine
