// What a script author and a maintainer are told by the trace: every hook filled at boot,
// and the widgets a script can press on each screen and dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_run.h"

using namespace integ;

namespace {

bool lists(const Json& event, const char* widget) {
    const Json& w = event["widgets"];
    return w.is_array() && std::find(w.begin(), w.end(), widget) != w.end();
}

TEST(Hooks, EveryHookIsFilledAfterBoot) {
    Device device;
    Launch run = device.launch(Script(), 1);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    const size_t hooks = run.trace.find("hooks");
    ASSERT_NE(hooks, Trace::npos) << run.trace.excerpt();
    EXPECT_EQ(run.trace[hooks]["empty"], Json::array()) << "hooks left empty at boot: " << run.trace[hooks]["empty"].dump();
    EXPECT_TRUE(run.trace[hooks]["waiting"].is_array());
}

TEST(ScriptAuthors, EachScreenAndDialogListsWhatCanBePressed) {
    Device device;
    Script s;
    s.playFromMenu(kMenuReady).at(8, "back").at(9, "press QuitRunButton").at(12, "back");
    Launch run = device.launch(s, 14);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;
    struct Case {
        const char* state;
        const char* widget;
    };
    const Case cases[] = {
        {"PreGameState", "PlayButton"},
        {"PreGameState", "OptionsButton"},
        {"PlayGameState", "PauseButton"},
        {"PauseGameState", "ResumeButton"},
        {"PauseGameState", "QuitRunButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + c.widget);
        const size_t enter = tr.find("enter", c.state);
        ASSERT_NE(enter, Trace::npos) << tr.excerpt();
        EXPECT_TRUE(lists(tr[enter], c.widget)) << tr[enter].dump();
    }
    // Back on the main menu asks whether to quit: the dialog lists its two answers.
    const size_t dialog = tr.find("dialog");
    ASSERT_NE(dialog, Trace::npos) << tr.excerpt();
    EXPECT_TRUE(lists(tr[dialog], "PositiveButton")) << tr[dialog].dump();
    EXPECT_TRUE(lists(tr[dialog], "NegativeButton")) << tr[dialog].dump();
}

}  // namespace
