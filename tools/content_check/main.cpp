// content_check [RESOURCE_DIR]: checks the authored course content; exit 1 on problems.
#include <cstdio>
#include <string>

#include "content_check.h"

// The first argument replaces the built-in resource folder. Problems go one per line, then a
// summary with the counts; the exit code follows ok(), so scripts can test it alone.
int main(int argc, char** argv) {
    std::string root = argc > 1 ? argv[1] : SLOPES_RESOURCE_DIR;
    auto result = slopes::content::checkResources(root);
    for (const auto& e : result.errors) std::printf("%s\n", e.c_str());
    std::printf("%s: %d sets, %d pieces, %d layouts, %zu problems\n", result.ok() ? "content ok" : "content has problems",
                result.sets, result.pieces, result.layouts, result.errors.size());
    return result.ok() ? 0 : 1;
}
