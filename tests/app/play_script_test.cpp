// scripts/play.sh without a display: the player's arguments win over its headless
// defaults, so the game is never handed a flag the player did not type beside one that
// excludes it. A stand-in binary prints the arguments it was given.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "temp_dir.h"

namespace {

std::string playWith(const apptest::TempDir& dir, const std::string& args) {
    const std::string fake = dir.write("fake-slopes", "#!/bin/sh\necho \"$@\"\n");
    chmod(fake.c_str(), 0755);
    const std::string script = std::string(SLOPES_RESOURCE_DIR) + "/../scripts/play.sh";
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SLOPES_PLAY_BINARY=" + fake + " bash " +
                            script + " " + args + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    // The last line is what the game was started with.
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out.substr(out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1);
}

TEST(PlayScript, ThePlayersArgumentsWinOverTheHeadlessDefaults) {
    apptest::TempDir dir;
    struct Case {
        const char* args;
        const char* started;
    };
    const Case cases[] = {
        {"", "--headless --summary --bot --runs 1"},
        {"--headless --seconds 1", "--summary --bot --headless --seconds 1"},
        {"--frames=20", "--headless --summary --bot --frames=20"},
        {"--bot --runs 3 --summary", "--headless --bot --runs 3 --summary"},
        {"--seed 7", "--headless --summary --bot --runs 1 --seed 7"},
        {"--script s.txt", "--headless --summary --script s.txt"},
        {"--demo", "--headless --summary --seconds 60 --demo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(playWith(dir, c.args), c.started);
    }
}

}  // namespace
