/*
 * Checks how a named press or event is passed along the registered handlers until one returns
 * true. The tests register lambdas that log or count what they are asked, then compare that record
 * with the result of press or raiseEvent. The registries outlive a single test, so each test
 * resets them first, and again last because the lambdas refer to locals that are about to go.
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
    EXPECT_EQ(asked, (std::vector<std::string>{"menu:PlayButton", "menu:PauseButton", "game:PauseButton",
                                               "menu:Nothing", "game:Nothing"}));
    automation::removePressHandler(menu);
    // The remaining handler is still asked, but it returns true just for "PauseButton", so the
    // press goes unanswered.
    EXPECT_FALSE(automation::press("PlayButton"));
    EXPECT_FALSE(automation::raiseEvent("Play"));  // events are a registry of their own
    automation::resetForTests();
}

TEST(Automation, AHandlerMayRemoveItselfWhileAnswering) {
    automation::resetForTests();
    // Static so the lambda can read it without a capture: the id is known only once
    // addEventHandler has returned, after the lambda was made.
    static int id = 0;
    int calls = 0;
    id = automation::addEventHandler([&calls](std::string_view) {
        ++calls;
        automation::removeEventHandler(id);
        return true;
    });
    EXPECT_TRUE(automation::raiseEvent("Play"));
    EXPECT_FALSE(automation::raiseEvent("Play"));
    EXPECT_EQ(calls, 1);
    automation::resetForTests();
}

TEST(Automation, APressMadeByAHandlerIsAnsweredOnItsOwnAndTheOuterPressGoesOn) {
    automation::resetForTests();
    std::vector<std::string> asked;
    automation::addPressHandler([&](std::string_view n) {
        asked.push_back("first:" + std::string(n));
        // A menu button whose action presses another one, and a handler added meanwhile:
        // the inner press asks everyone there now; the outer one only those it began with.
        if (n == "Outer") {
            automation::addPressHandler([&](std::string_view m) {
                asked.push_back("late:" + std::string(m));
                return false;
            });
            EXPECT_FALSE(automation::press("Inner"));
        }
        return false;
    });
    automation::addPressHandler([&](std::string_view n) {
        asked.push_back("second:" + std::string(n));
        return n == "Outer";
    });
    EXPECT_TRUE(automation::press("Outer"));
    // The inner press runs to its end, refused by three handlers, before the outer one moves on to
    // "second".
    EXPECT_EQ(asked, (std::vector<std::string>{"first:Outer", "first:Inner", "second:Inner", "late:Inner",
                                               "second:Outer"}));
    automation::resetForTests();
}
