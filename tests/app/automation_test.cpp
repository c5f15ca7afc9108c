/*
 * Checks the two handler registries, presses and events: who is asked, in what order, and what
 * removal does. The registries are global to the process, so each test resets them before and
 * after itself.
 */
#include "platform/engine/automation.h"

#include <gtest/gtest.h>

namespace automation = engine::automation;

TEST(Automation, HandlersAreAskedInOrderUntilOneAnswers) {
    automation::resetForTests();
    EXPECT_FALSE(automation::press("PlayButton"));  // nobody registered
    std::vector<std::string> asked;
    int menu = automation::addPressHandler([&](std::string_view n) {
        asked.push_back("menu:" + std::string(n));
        return n == "PlayButton";
    });
    automation::addPressHandler([&](std::string_view n) {
        asked.push_back("game:" + std::string(n));
        return n == "PauseButton";
    });
    EXPECT_TRUE(automation::press("PlayButton"));
    EXPECT_TRUE(automation::press("PauseButton"));
    EXPECT_FALSE(automation::press("Nothing"));
    // The game handler is absent for PlayButton because the menu handler had answered it; for
    // Nothing both were asked.
    EXPECT_EQ(asked, (std::vector<std::string>{"menu:PlayButton", "menu:PauseButton", "game:PauseButton",
                                               "menu:Nothing", "game:Nothing"}));
    automation::removePressHandler(menu);
    // The game handler is still registered but declines this name.
    EXPECT_FALSE(automation::press("PlayButton"));
    EXPECT_FALSE(automation::raiseEvent("Play"));  // events are a registry of their own
    automation::resetForTests();
}

TEST(Automation, AHandlerMayRemoveItselfWhileAnswering) {
    automation::resetForTests();
    // Static, so the lambda can read the id without capturing it; the value is assigned only after
    // the lambda is built.
    static int id = 0;
    int calls = 0;
    id = automation::addEventHandler([&calls](std::string_view) {
        ++calls;
        automation::removeEventHandler(id);
        return true;
    });
    EXPECT_TRUE(automation::raiseEvent("Play"));
    // False because the handler took itself out during the first call.
    EXPECT_FALSE(automation::raiseEvent("Play"));
    EXPECT_EQ(calls, 1);
    automation::resetForTests();
}
