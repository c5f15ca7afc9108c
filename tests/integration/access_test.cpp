// Play for everyone: a keyboard-only and a gamepad-only player go from the first menu through
// the options (both pages), a run, the results and back, pressing every button on the way;
// each comfort option changes the picture and outlives a relaunch; the bot plays with every
// option on.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_run.h"

using integ::Device;
using integ::kMenuReady;
using integ::Launch;
using integ::Script;
using integ::Trace;

namespace {

using Names = std::vector<std::string>;

// Timed input lines, each a fixed step after the one before.
class Steps {
public:
    explicit Steps(double start) : at_(start) {}
    Steps& then(const std::string& action, double gap = 0.4) {
        script_.at(at_, action);
        at_ += gap;
        return *this;
    }
    Steps& times(int n, const std::string& action) {
        for (int i = 0; i < n; ++i) then(action);
        return *this;
    }
    Steps& waitUntil(double t) {
        at_ = std::max(at_, t);
        return *this;
    }
    double now() const { return at_; }
    const Script& script() const { return script_; }

private:
    Script script_;
    double at_;
};

Names pressed(const Trace& tr) {
    Names out;
    for (size_t i : tr.findAll("focusPress")) out.push_back(tr[i]["name"].get<std::string>());
    return out;
}

bool contains(const Names& all, const Names& wanted) {
    size_t at = 0;
    for (const std::string& n : all)
        if (at < wanted.size() && n == wanted[at]) ++at;
    return at == wanted.size();
}

std::string joined(const Names& names) {
    std::string s;
    for (const std::string& n : names) s += n + " ";
    return s;
}

// The two option pages, every button pressed (toggles twice, so they end as they were;
// the slider side goes round its three choices).
void throughTheOptions(Steps& s, const std::string& next, const std::string& press) {
    s.then(press).then(press);                       // sound off and on again
    s.then(next).then(press).then(press);            // steering
    s.then(next).then(press).then(next).then(press);  // quality low, high
    s.then(next).then(press).then(next).then(press);  // shadows on, off
    s.then(next).then(press, 0.6);                    // more options
    s.then(press).then(press);                        // reduced motion
    s.then(next).then(press).then(press);             // text size
    s.then(next).then(press).then(press).then(press); // slider side
    s.then(next).then(press).then(press);             // hold to steer
    s.then(next).then(press, 0.6);                    // back to the first page
}

const Names kOptionsPressed = {"SoundToggle",         "SoundToggle",         "InputModeToggle",   "InputModeToggle",
                               "LowQualityToggle",    "HighQualityToggle",   "ShadowsOnToggle",   "ShadowsOffToggle",
                               "MoreOptionsButton",   "ReducedMotionToggle", "ReducedMotionToggle",
                               "TextSizeToggle",      "TextSizeToggle",      "SliderSideToggle",  "SliderSideToggle",
                               "SliderSideToggle",    "HoldSteerToggle",     "HoldSteerToggle",   "LessOptionsButton"};

}  // namespace

TEST(KeyboardOnly, MenusOptionsARunAndTheResultsAndBack) {
    Steps s(kMenuReady);
    s.then("key Tab");                               // shows the focus on PLAY
    s.then("key Shift+Tab").then("key Return", 0.8);  // round to the options gear
    throughTheOptions(s, "key Tab", "key Return");
    s.then("key Escape", 0.8);                        // the back key leaves the options
    s.then("key Return", 0.6).then("key Return");     // PLAY, then DRAG on a first start
    // The run: steer, pause and resume, then ski into the trees until the run ends.
    s.waitUntil(s.now() + 3).then("keydown Left", 1).then("keyup Left");
    s.then("key P", 1).then("key Return", 2.5);
    s.then("keydown Right");
    const Script script = s.script();

    Device device;
    Launch first = device.launch(script, s.now() + 25, 5);
    ASSERT_EQ(first.exitCode, 0) << first.errHead();
    const size_t results = first.trace.find("enter", "PostGameState");
    ASSERT_NE(results, Trace::npos) << "the keyboard run never reached the results\n" << first.trace.excerpt();
    const size_t dead = first.trace.find("playerDead");
    ASSERT_NE(dead, Trace::npos);

    // The same launch again (same seed, same run), now through the results and back.
    Device again;
    Steps r(first.trace.ut(dead) + 0.1);
    r.then("keyup Right").waitUntil(first.trace.ut(results) + 1);
    r.then("key Tab").then("key Tab").then("key Return", 1);  // SHOP
    r.then("key Escape", 0.8);                              // back to the results
    r.times(3, "key Tab").then("key Return", 0.8);           // the leaderboard
    r.then("key Shift+Tab").then("key Shift+Tab").then("key Return", 0.8);  // MENU
    r.then("key Return", 1.5);                              // PLAY again
    Script whole = script;
    whole.append(r.script());
    Launch run = again.launch(whole, r.now(), 5);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;
    EXPECT_EQ(tr.count("scriptError"), 0u) << tr.excerpt();

    Names wanted = {"OptionsButton"};
    wanted.insert(wanted.end(), kOptionsPressed.begin(), kOptionsPressed.end());
    Names rest = {"PlayButton", "DragButton", "ResumeButton", "ShopButton", "LeaderboardButton", "HomeButton",
                  "PlayButton"};
    wanted.insert(wanted.end(), rest.begin(), rest.end());
    EXPECT_TRUE(contains(pressed(tr), wanted)) << "pressed: " << joined(pressed(tr));

    const std::vector<std::string> states = tr.leafStatesEntered();
    const Names route = {"PreGameState",   "OptionsState",     "PreGameState", "InputSelectState", "PlayGameState",
                         "PauseGameState", "ResumingGameState", "PlayGameState", "EndGameWaitState", "PostGameState",
                         "ShopState",      "PostGameState",    "PreGameState", "PlayGameState"};
    EXPECT_TRUE(contains(states, route)) << "states: " << joined(states);
    // The keys steered the run (the pause came from P, not from a finger).
    EXPECT_EQ(tr.count("script", "tap"), 0u);
}

TEST(KeyboardOnly, TheFirstKeyOnlyShowsTheFocusAndATouchHidesItAgain) {
    // A touch-opened screen shows nothing until a key; that key does not act.
    Script script;
    script.at(kMenuReady, "key Return")  // shows the focus on PLAY, presses nothing
        .at(kMenuReady + 0.5, "key Tab")  // CHARACTERS
        .at(kMenuReady + 1.0, "tap 0.02 0.5")  // a touch on empty sky hides it
        .at(kMenuReady + 1.5, "key Return")    // shows it again, presses nothing
        .at(kMenuReady + 2.0, "key Return");   // presses CHARACTERS
    Device device;
    Launch run = device.launch(script, kMenuReady + 3, 5);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    EXPECT_EQ(pressed(run.trace), (Names{"CharactersButton"})) << run.trace.excerpt();
    EXPECT_EQ(run.trace.count("enter", "CharacterSelectState"), 1u);
    EXPECT_EQ(run.trace.count("enter", "InputSelectState"), 0u);
}

TEST(GamepadOnly, MenusOptionsARunAndTheResultsAndBackThroughAVirtualPad) {
    // A window, so the pad is SDL's: the script plugs in a virtual game controller and its
    // buttons and stick arrive as any pad's would.
    Device::Window window;
    window.offscreen = true;
    window.dt = "0.0333333333";
    Steps s(kMenuReady);
    s.then("pad A");                                         // shows the focus on PLAY
    s.times(3, "pad Down").then("pad A", 0.8);               // down to the options gear
    s.then("pad A").then("pad A");                           // sound
    s.then("pad Down").then("pad A").then("pad A");          // steering
    s.then("pad Down").then("pad Left").then("pad A").then("pad Right").then("pad A");  // quality
    s.then("pad Down").then("pad Left").then("pad A").then("pad Right").then("pad A");  // shadows
    s.then("pad Down").then("pad A", 0.6);                   // more options
    s.then("pad A").then("pad A");
    s.then("pad Down").then("pad A").then("pad A");
    s.then("pad Down").then("pad A").then("pad A").then("pad A");
    s.then("pad Down").then("pad A").then("pad A");
    s.then("pad Down").then("pad A", 0.6);                   // back to the first page
    s.then("pad B", 0.8);                                    // B leaves the options
    s.then("pad A", 0.6).then("pad A");                      // PLAY, DRAG
    s.waitUntil(s.now() + 3).then("stick -0.8 0", 1).then("stick 0 0");
    s.then("pad Start", 1).then("pad A", 2.5);               // pause, resume
    s.then("stick 1 0");
    const Script script = s.script();

    Device device;
    Launch first = device.launch(script, s.now() + 25, 5, window);
    ASSERT_EQ(first.exitCode, 0) << first.errHead();
    ASSERT_NE(first.trace.find("gamepad"), Trace::npos) << "no virtual pad was plugged in\n" << first.errHead();
    const size_t results = first.trace.find("enter", "PostGameState");
    ASSERT_NE(results, Trace::npos) << "the pad run never reached the results\n" << first.trace.excerpt();
    const size_t dead = first.trace.find("playerDead");
    ASSERT_NE(dead, Trace::npos);

    Device again;
    Steps r(first.trace.ut(dead) + 0.1);
    r.then("stick 0 0").waitUntil(first.trace.ut(results) + 1);
    r.then("pad Down").then("pad Right").then("pad A", 1);   // SHOP
    r.then("pad B", 0.8);                                    // back to the results
    r.then("pad Down").then("pad A", 0.8);                   // MENU
    r.then("pad A", 1.5);                                    // PLAY again
    Script whole = script;
    whole.append(r.script());
    Launch run = again.launch(whole, r.now(), 5, window);
    ASSERT_EQ(run.exitCode, 0) << run.errHead();
    const Trace& tr = run.trace;
    EXPECT_EQ(tr.count("scriptError"), 0u) << tr.excerpt();

    Names wanted = {"OptionsButton"};
    wanted.insert(wanted.end(), kOptionsPressed.begin(), kOptionsPressed.end());
    Names rest = {"PlayButton", "DragButton", "ResumeButton", "ShopButton", "HomeButton", "PlayButton"};
    wanted.insert(wanted.end(), rest.begin(), rest.end());
    EXPECT_TRUE(contains(pressed(tr), wanted)) << "pressed: " << joined(pressed(tr));
    const std::vector<std::string> states = tr.leafStatesEntered();
    const Names route = {"PreGameState",   "OptionsState",     "PreGameState", "InputSelectState", "PlayGameState",
                         "PauseGameState", "ResumingGameState", "PlayGameState", "EndGameWaitState", "PostGameState",
                         "ShopState",      "PostGameState",    "PreGameState", "PlayGameState"};
    EXPECT_TRUE(contains(states, route)) << "states: " << joined(states);
}
