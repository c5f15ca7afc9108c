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

// The cast matters because std::isalnum is undefined for a negative char, which a byte outside
// ASCII in a header can be. The underscore counts as part of a name.
bool isWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The name of the last struct or class opened (its '{' reached) before `end`.
std::string lastClassBefore(const std::string& s, size_t end) {
    // Position 0 is a valid match, so an empty cls, not best, tells that nothing has been found
    // yet. Each keyword gets its own pass, and best keeps the later match of the two.
    size_t best = 0;
    std::string cls;
    for (const char* keyword : {"struct ", "class "}) {
        const size_t length = std::strlen(keyword);
        for (size_t at = s.find(keyword); at != std::string::npos && at < end; at = s.find(keyword, at + 1)) {
            // A keyword that ends a longer word, such as "mystruct ", is not a declaration.
            if (at > 0 && isWord(s[at - 1])) continue;
            size_t q = at + length;
            while (q < s.size() && isWord(s[q])) ++q;
            // Whichever of '{' and ';' comes first decides: "class Foo;" stops at ';' and is
            // passed over, while "struct A : B {" reaches its brace past the base. A brace at or
            // after end opens too late to own the hook.
            const size_t brace = s.find_first_of("{;", q);
            if (q == at + length || brace == std::string::npos || brace >= end || s[brace] != '{') continue;
            if (cls.empty() || at > best) {
                best = at;
                cls = s.substr(at + length, q - at - length);
            }
        }
    }
    return cls;
}

// Every "static inline std::function<...> name;" in a header, as "Owner::name". Plain
// scanning: <regex> trips the compiler's uninitialised-use warning under the sanitizers.
void collectHooks(const std::string& s, std::vector<std::string>& names) {
    const std::string marker = "static inline std::function<";
    for (size_t at = s.find(marker); at != std::string::npos; at = s.find(marker, at + 1)) {
        size_t p = at + marker.size();
        // The marker already holds the first '<', so the depth starts at 1. For
        // "std::function<void(std::vector<int>)>" it goes 1, 2, 1, 0 and p stops just past the
        // outer '>'.
        int depth = 1;
        while (p < s.size() && depth > 0) {
            if (s[p] == '<') ++depth;
            if (s[p] == '>') --depth;
            ++p;
        }
        while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
        size_t q = p;
        while (q < s.size() && isWord(s[q])) ++q;
        size_t semi = q;
        while (semi < s.size() && std::isspace(static_cast<unsigned char>(s[semi]))) ++semi;
        // Without a name directly followed by ';' the match is dropped, so a hook with an
        // initialiser is not collected.
        if (q == p || semi >= s.size() || s[semi] != ';') continue;
        names.push_back(lastClassBefore(s, at) + "::" + s.substr(p, q - p));
    }
}

TEST(HooksCheck, EveryDeclaredHookIsWalked) {
    const std::filesystem::path src = std::filesystem::path(SLOPES_RESOURCE_DIR) / ".." / "src";
    std::vector<std::string> names;
    for (const auto& folder : std::filesystem::directory_iterator(src)) {
        // The scan goes one level deep: headers directly in a folder under src are read, those in
        // nested folders are not.
        if (!folder.is_directory() || folder.path().filename() == "platform") continue;
        for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
            if (file.path().extension() != ".h") continue;
            std::stringstream text;
            text << std::ifstream(file.path()).rdbuf();
            collectHooks(text.str(), names);
        }
    }
    // Guards against an empty pass: if the path or the marker stopped matching, names would be
    // empty and the loop below would check nothing.
    ASSERT_GT(names.size(), 40u);
    const auto& table = app::declaredHooks();
    for (const std::string& n : names)
        EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const app::Hook& h) { return h.name == n; }))
            << n << " is declared but the hooks check does not walk it (app/hooks_check.cpp)";
    // The waiting list is held to the table too, so an entry left behind after its hook is renamed
    // or removed fails, as does one without a reason.
    for (const app::WaitingHook& w : app::waitingHooks()) {
        EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const app::Hook& h) { return h.name == w.name; }))
            << w.name << " is listed as waiting but is no hook";
        EXPECT_FALSE(w.reason.empty()) << w.name;
    }
}

}  // namespace
