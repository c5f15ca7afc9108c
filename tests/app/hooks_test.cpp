// The hooks check knows every hook the game folders declare: a header that declares a new
// one without adding it to the check's table fails here, naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/hooks_check.h"

namespace {

TEST(HooksCheck, EveryDeclaredHookIsWalked) {
    const std::filesystem::path src = std::filesystem::path(SLOPES_RESOURCE_DIR) / ".." / "src";
    const std::regex hook(R"(static inline std::function<[^;]*?>\s+(\w+)\s*;)");
    const std::regex owner(R"((?:struct|class)\s+(\w+)\s*(?::[^{;]*)?\{)");
    std::vector<std::string> names;
    for (const auto& folder : std::filesystem::directory_iterator(src)) {
        if (!folder.is_directory() || folder.path().filename() == "platform") continue;
        for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
            if (file.path().extension() != ".h") continue;
            std::stringstream text;
            text << std::ifstream(file.path()).rdbuf();
            const std::string s = text.str();
            for (std::sregex_iterator it(s.begin(), s.end(), hook), end; it != end; ++it) {
                // The hook belongs to the last class opened before it.
                const std::string before = s.substr(0, static_cast<size_t>(it->position()));
                std::string cls;
                for (std::sregex_iterator c(before.begin(), before.end(), owner); c != end; ++c) cls = (*c)[1];
                names.push_back(cls + "::" + (*it)[1].str());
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
