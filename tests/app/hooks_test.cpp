// The hooks check knows every hook the game folders declare: a header that declares a new
// one without adding it to the check's table fails here, naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/hooks_check.h"

namespace {

// The class or struct whose body was opened last before `pos`: "struct X {" or "class X : Y {".
std::string ownerBefore(const std::string& s, size_t pos) {
    size_t best = std::string::npos, nameStart = 0;
    for (const char* word : {"struct ", "class "}) {
        for (size_t at = s.find(word); at != std::string::npos && at < pos; at = s.find(word, at + 1)) {
            const size_t brace = s.find('{', at), semi = s.find(';', at);
            if (brace < pos && brace < semi && (best == std::string::npos || at > best)) {
                best = at;
                nameStart = at + std::strlen(word);
            }
        }
    }
    if (best == std::string::npos) return "?";
    size_t nameEnd = nameStart;
    while (nameEnd < s.size() && (std::isalnum(static_cast<unsigned char>(s[nameEnd])) || s[nameEnd] == '_')) ++nameEnd;
    return s.substr(nameStart, nameEnd - nameStart);
}

TEST(HooksCheck, EveryDeclaredHookIsWalked) {
    const std::filesystem::path src = std::filesystem::path(SLOPES_RESOURCE_DIR) / ".." / "src";
    std::vector<std::string> names;
    for (const auto& folder : std::filesystem::directory_iterator(src)) {
        if (!folder.is_directory() || folder.path().filename() == "platform") continue;
        for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
            if (file.path().extension() != ".h") continue;
            std::stringstream text;
            text << std::ifstream(file.path()).rdbuf();
            const std::string s = text.str();
            const std::string marker = "static inline std::function<";
            for (size_t at = s.find(marker); at != std::string::npos; at = s.find(marker, at + 1)) {
                // The name is the last word before the declaration's ';'.
                size_t end = s.find(';', at);
                size_t stop = end;
                while (stop > at && !(std::isalnum(static_cast<unsigned char>(s[stop - 1])) || s[stop - 1] == '_')) --stop;
                size_t start = stop;
                while (start > at && (std::isalnum(static_cast<unsigned char>(s[start - 1])) || s[start - 1] == '_')) --start;
                names.push_back(ownerBefore(s, at) + "::" + s.substr(start, stop - start));
            }
        }
    }
    ASSERT_GT(names.size(), 40u);
    const auto& table = app::declaredHooks();
    for (const std::string& n : names)
        EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const app::Hook& h) { return h.name == n; }))
            << n << " is declared but the hooks check does not walk it (app/hooks_check.cpp)";
    for (const app::WaitingHook& w : app::waitingHooks()) {
        EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const app::Hook& h) { return h.name == w.name; }))
            << w.name << " is listed as waiting but is no hook";
        EXPECT_FALSE(w.reason.empty()) << w.name;
    }
}

}  // namespace
