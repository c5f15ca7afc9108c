/*
 * Checks, by loading them, that the resources a course depends on are present and have the entries
 * it needs, stopping at the first problem.
 */
#include "course/essential_content.h"

#include "course/content.h"
#include "course/level_data.h"

namespace slopes {

std::string essentialContentProblem() {
    struct Need {
        const char* path;
        const char* member;  // an array the file must hold entries in
    };
    const Need needs[] = {{"Pools", "pools"}, {"WallSetupFinal", "parts"}, {"Alternatives", "groups"}};
    for (const Need& n : needs) {
        std::string error;
        const Json* json = loadJson(n.path, &error);
        if (!json) return std::string(n.path) + ": " + error;
        // A file that is not an object gets end() here, and the test below checks is_object()
        // first, so the iterator is not dereferenced.
        const auto it = json->is_object() ? json->find(n.member) : json->end();
        if (!json->is_object() || it == json->end() || !it->is_array() || it->empty())
            return std::string(n.path) + ": " + n.member + ": expected a non-empty array";
    }
    std::string firstError;
    for (int n = 1; n <= LevelData::maxLevel; ++n) {
        std::string path = std::string(LevelData::PATH_LEVEL_DATA_TEMPLATES) + std::to_string(n), error;
        // One set that loads is enough; if none does, the first failure is the one shown.
        if (loadJson(path, &error)) return "";
        if (firstError.empty()) firstError = path + ": " + error;
    }
    return "no level set loads (" + firstError + ")";
}

}  // namespace slopes
