// Play for everyone: a keyboard-only and a gamepad-only player go from the first menu through
// the options (both pages), a run, the results and back, pressing every button on the way;
// each comfort option changes the picture and outlives a relaunch; the bot plays with every
// option on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game_run.h"
#include "picture.h"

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
// the slider side goes round its three choices). The game service's button answers with
// a note, which is closed (the focus comes back to the button). The second page is left
// once by its arrow and once by the back key.
void throughTheOptions(Steps& s, const std::string& next, const std::string& press, const std::string& back) {
    s.then(press).then(press);                       // sound off and on again
    s.then(next).then(press).then(press);            // steering
    s.then(next).then(press).then(next).then(press);  // quality low, high
    s.then(next).then(press).then(next).then(press);  // shadows on, off
    s.then(next).then(press, 0.8).then(press, 0.8);   // the game service's button, and its note
    s.then(next).then(press, 0.6);                    // more options
    s.then(press).then(press);                        // reduced motion
    s.then(next).then(press).then(press);             // text size
    s.then(next).then(press).then(press).then(press); // slider side
    s.then(next).then(press).then(press);             // hold to steer
    s.then(next).then(press, 0.6);                    // back to the first page
    s.then(press, 0.6).then(back, 0.8);               // more options again, and the back key
}

const Names kOptionsPressed = {"SoundToggle",         "SoundToggle",         "InputModeToggle",   "InputModeToggle",
                               "LowQualityToggle",    "HighQualityToggle",   "ShadowsOnToggle",   "ShadowsOffToggle",
                               "SignInButton",        "PositiveButton",
                               "MoreOptionsButton",   "ReducedMotionToggle", "ReducedMotionToggle",
                               "TextSizeToggle",      "TextSizeToggle",      "SliderSideToggle",  "SliderSideToggle",
                               "SliderSideToggle",    "HoldSteerToggle",     "HoldSteerToggle",   "LessOptionsButton",
                               "MoreOptionsButton"};

// The option pages as the trace shows them: opened and closed twice, the screen left
// after, and the game service's note on the way.
void expectTheOptionPages(const Trace& tr) {
    std::vector<int> pages;
    for (size_t i : tr.findAll("optionsPage")) pages.push_back(tr[i]["page"].get<int>());
    EXPECT_EQ(pages, (std::vector<int>{2, 1, 2, 1})) << tr.excerpt();
    const std::vector<size_t> shown = tr.findAll("optionsPage");
    ASSERT_EQ(shown.size(), 4u);
    const size_t left = tr.find("exit", "OptionsState");
    ASSERT_NE(left, Trace::npos);
    EXPECT_GT(left, shown.back()) << "the back key on the second page left the options";
    const size_t note = tr.find("note");
    ASSERT_NE(note, Trace::npos) << "signing out showed no note";
    EXPECT_LT(note, shown.front());
    EXPECT_EQ(tr.count("note"), 1u);
}

}  // namespace

TEST(KeyboardOnly, MenusOptionsARunAndTheResultsAndBack) {
    Steps s(kMenuReady);
    s.then("key Tab");                               // shows the focus on PLAY
    s.then("key Shift+Tab").then("key Return", 0.8);  // round to the options gear
    throughTheOptions(s, "key Tab", "key Return", "key Escape");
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
    expectTheOptionPages(tr);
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

TEST(KeyboardAndPad, TheFocusScrollsTheCharacterCarouselToCardsOutOfView) {
    // The carousel shows about three cards; the arrows (or the d-pad) go along all of them,
    // each one scrolled to the middle as it takes the focus, and back.
    struct Case {
        const char* name;
        Names toCharacters;
        const char *right, *left, *back;
        bool pad;
    };
    const Case cases[] = {
        {"keys", {"key Tab", "key Tab", "key Return"}, "key Right", "key Left", "key Escape", false},
        {"pad", {"pad A", "pad Down", "pad A"}, "pad Right", "pad Left", "pad B", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Steps s(kMenuReady);
        for (const std::string& line : c.toCharacters) s.then(line, line == c.toCharacters.back() ? 1.2 : 0.4);
        s.times(12, c.right);
        s.waitUntil(s.now() + 1);
        const double farEnd = s.now();
        s.times(12, c.left);
        s.then(c.back, 1);
        // A window either way: the keys' run takes its picture, the pad's is SDL's virtual pad.
        Device::Window window;
        window.offscreen = true;
        window.dt = "0.0333333333";
        Device device;
        const std::filesystem::path shot = device.root() / "carousel.png";
        window.shots = {{farEnd - 0.2, shot}};
        Launch run = device.launch(s.script(), s.now(), 5, window);
        ASSERT_EQ(run.exitCode, 0) << run.errHead();
        const Trace& tr = run.trace;
        if (c.pad) {
            ASSERT_NE(tr.find("gamepad"), Trace::npos) << "no virtual pad was plugged in";
        }
        const size_t opened = tr.find("enter", "CharacterSelectState");
        ASSERT_NE(opened, Trace::npos) << tr.excerpt();
        Names cards;
        size_t scrolled = 0;
        for (size_t i : tr.findAll("focus")) {
            if (i < opened) continue;
            const std::string name = tr[i]["name"].get<std::string>();
            if (name.rfind("Char-", 0) != 0) continue;
            if (std::find(cards.begin(), cards.end(), name) == cards.end()) cards.push_back(name);
            if (tr[i].value("scrolls", false)) ++scrolled;
        }
        // More cards than the carousel shows at once were reached, each scrolled to.
        EXPECT_GE(cards.size(), 5u) << joined(cards);
        EXPECT_GE(scrolled, 2 * (cards.size() - 1)) << "the carousel did not follow the focus: " << joined(cards);
        EXPECT_NE(tr.find("exit", "CharacterSelectState"), Trace::npos);
        if (const char* keep = std::getenv("SLOPES_TEST_SHOTS")) {
            std::error_code ec;
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / (std::string("carousel_far_end_") + c.name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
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
    s.then("pad Down").then("pad A", 0.8).then("pad A", 0.8);  // the game service's button, its note
    s.then("pad Down").then("pad A", 0.6);                   // more options
    s.then("pad A").then("pad A");
    s.then("pad Down").then("pad A").then("pad A");
    s.then("pad Down").then("pad A").then("pad A").then("pad A");
    s.then("pad Down").then("pad A").then("pad A");
    s.then("pad Down").then("pad A", 0.6);                   // back to the first page
    s.then("pad A", 0.6).then("pad B", 0.8);                 // more options again; B steps back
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
    expectTheOptionPages(tr);
}

namespace {

using integ::Picture;

// Pixels that differ by more than a rounding step.
int differingPixels(const Picture& a, const Picture& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        int delta = 0;
        for (size_t c = 0; c < 3; ++c) delta += std::abs(int(b.rgba[i + c]) - int(a.rgba[i + c]));
        if (delta > 12) ++n;
    }
    return n;
}

// Through both option pages, pressing `toggle` `presses` times (none: just open and close),
// then on the way `after` goes.
Script comfortOptions(const char* toggle, int presses, const Script& after) {
    Script s;
    s.at(kMenuReady, "press OptionsButton").at(kMenuReady + 0.5, "press MoreOptionsButton");
    double t = kMenuReady + 1;
    for (int i = 0; toggle && i < presses; ++i, t += 0.4) s.at(t, std::string("press ") + toggle);
    s.at(kMenuReady + 2.5, "press LessOptionsButton").at(kMenuReady + 3, "press BackButton");
    return s.append(after);
}

// On the menu, then a run that ends at once, then the results while their tally runs.
const Script kMenuAndResults = Script().at(8, "press PlayButton").at(11, "event PlayerDeath");
constexpr double kMenuShot = 7.9;
constexpr double kResultsShot = 15.2;
// Slider steering, into a run with the slider on screen.
const Script kSliderRun = Script().at(8, "press PlayButton");
constexpr double kRunShot = 11.5;

// A device whose player already chose a steering mode, so every launch takes one path.
void chooseSteering(const Device& device, bool slider) {
    Launch setup = device.launch(
        Script().at(kMenuReady, "press PlayButton").at(kMenuReady + 0.5, slider ? "press SliderButton" : "press DragButton"),
        kMenuReady + 1);
    ASSERT_EQ(setup.exitCode, 0) << setup.errHead();
}

}  // namespace

TEST(ComfortOptions, EachChangesThePictureAtOnceAndAfterARelaunch) {
    Device::Window window;
    window.offscreen = true;
    window.dt = "0.0333333333";
    struct Case {
        const char* toggle;
        int presses;
        const char* record;
        bool sliderRun;
        double shotAt;
        const char* where;
    };
    const Case cases[] = {
        {"ReducedMotionToggle", 1, "reducedMotion", false, kResultsShot, "the results show their total at once"},
        {"TextSizeToggle", 1, "textSize", false, kMenuShot, "the menu's labels grow"},
        {"SliderSideToggle", 1, "sliderSide", true, kRunShot, "the slider moves to the left half"},
        {"HoldSteerToggle", 1, "holdSteer", true, kRunShot, "hold-to-steer takes the slider away"},
    };
    // What the screens look like with every option as it comes.
    auto shoot = [&](const Device& device, const Script& script, double at, const std::filesystem::path& file) {
        window.shots = {{at, file}};
        return device.launch(script, at + 0.1, 5, window);
    };
    Device plain, plainSlider;
    chooseSteering(plain, false);
    chooseSteering(plainSlider, true);
    const std::filesystem::path menuBase = plain.root() / "menu.png", resultsBase = plain.root() / "results.png",
                                runBase = plainSlider.root() / "run.png";
    window.shots = {{kMenuShot, menuBase}, {kResultsShot, resultsBase}};
    Launch base = plain.launch(comfortOptions(nullptr, 0, kMenuAndResults), kResultsShot + 0.1, 5, window);
    ASSERT_EQ(base.exitCode, 0) << base.errHead();
    ASSERT_EQ(shoot(plainSlider, comfortOptions(nullptr, 0, kSliderRun), kRunShot, runBase).exitCode, 0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        Device device;
        chooseSteering(device, c.sliderRun);
        const Script& after = c.sliderRun ? kSliderRun : kMenuAndResults;
        const std::filesystem::path now = device.root() / "now.png", later = device.root() / "later.png";
        Launch atOnce = shoot(device, comfortOptions(c.toggle, c.presses, after), c.shotAt, now);
        ASSERT_EQ(atOnce.exitCode, 0) << atOnce.errHead();
        bool saved = false;
        for (size_t i : atOnce.trace.findAll("save")) saved = saved || atOnce.trace[i]["key"] == c.record;
        EXPECT_TRUE(saved) << c.record << " was not saved";
        EXPECT_NE(std::find(device.saveFiles().begin(), device.saveFiles().end(), c.record), device.saveFiles().end());
        // The relaunch opens the options without touching them.
        Launch relaunch = shoot(device, comfortOptions(nullptr, 0, after), c.shotAt, later);
        ASSERT_EQ(relaunch.exitCode, 0) << relaunch.errHead();

        Picture before, pictureNow, pictureLater;
        ASSERT_TRUE(before.load(c.sliderRun ? runBase : (c.shotAt == kMenuShot ? menuBase : resultsBase)));
        ASSERT_TRUE(pictureNow.load(now));
        ASSERT_TRUE(pictureLater.load(later));
        const int pixels = before.width * before.height;
        EXPECT_GT(differingPixels(before, pictureNow), pixels / 200) << c.where;
        // The page shows the same choice after the relaunch.
        const size_t shownNow = atOnce.trace.findAll("moreOptions").back();
        const size_t shownLater = relaunch.trace.find("moreOptions");
        ASSERT_NE(shownLater, Trace::npos);
        for (const char* field : {"motion", "textSize", "slider", "holdToSteer"})
            EXPECT_EQ(atOnce.trace[shownNow][field], relaunch.trace[shownLater][field]) << field << " after the relaunch";
        if (c.shotAt == kResultsShot) {
            // The first run on a device was a new best and the relaunch's is not, so the
            // picture differs by the stamp: the tally itself must still come at once.
            const size_t tally = relaunch.trace.find("resultsTally");
            ASSERT_NE(tally, Trace::npos);
            EXPECT_TRUE(relaunch.trace[tally].value("final", false)) << relaunch.trace.excerpt();
        } else {
            EXPECT_LT(differingPixels(pictureNow, pictureLater), pixels / 200) << c.where << ", after a relaunch";
        }
        // SLOPES_TEST_SHOTS=DIR keeps the pictures for looking at.
        if (const char* keep = std::getenv("SLOPES_TEST_SHOTS")) {
            std::error_code ec;
            std::filesystem::copy_file(now, std::filesystem::path(keep) / (std::string(c.record) + "_now.png"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
            std::filesystem::copy_file(before.width ? (c.sliderRun ? runBase : (c.shotAt == kMenuShot ? menuBase : resultsBase))
                                                    : now,
                                       std::filesystem::path(keep) / (std::string(c.record) + "_before.png"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
}

TEST(TextSize, EveryScreenKeepsItsLabelsInsideAtBothSizes) {
    // Every screen a player meets, drawn (labels lay out as they draw): any label that
    // cannot fit its rect, or breaks a word apart, is said in the trace.
    auto walk = [](bool large) {
        Script s;
        s.at(kMenuReady, "press OptionsButton").at(4.5, "press MoreOptionsButton");
        if (large) s.at(5.0, "press TextSizeToggle");
        s.at(6.0, "press LessOptionsButton")
            .at(6.5, "press BackButton")
            .at(7.0, "press CharactersButton")
            .at(8.0, "press ShopButton")
            .at(9.0, "press BackButton")
            .at(9.5, "press BackButton")
            .at(10.0, "press MissionsButton")
            .at(11.0, "press BackButton")
            .at(11.5, "press DailyButton")
            .at(12.5, "press BackButton")
            .at(13.0, "press PlayButton")
            .at(13.5, "press DragButton")
            .at(16.5, "press PauseButton")
            .at(17.5, "press ResumeButton")
            .at(20.5, "event PlayerDeath")
            .at(22.5, "press SkipTapArea");
        return s;
    };
    Device::Window window;
    window.offscreen = true;
    window.dt = "0.0333333333";
    Picture pictures[2];
    for (int large = 0; large < 2; ++large) {
        SCOPED_TRACE(large ? "large text" : "normal text");
        Device device;
        const std::filesystem::path results = device.root() / "results.png";
        // The pause keeps game time 3.2 s behind: the results show from about 19.3.
        window.shots = {{24.0, results}};
        Launch run = device.launch(walk(large != 0), 24.1, 5, window);
        ASSERT_EQ(run.exitCode, 0) << run.errHead();
        EXPECT_EQ(run.trace.count("scriptError"), 0u) << run.trace.excerpt();
        ASSERT_NE(run.trace.find("enter", "PostGameState"), Trace::npos);
        const size_t options = run.trace.findAll("playOptions").back();
        EXPECT_EQ(run.trace[options]["largeText"].get<bool>(), large != 0);
        for (size_t i : run.trace.findAll("labelOverflow"))
            ADD_FAILURE() << "label " << run.trace[i]["name"] << " '" << run.trace[i]["text"].get<std::string>()
                          << "' does not fit";
        ASSERT_TRUE(pictures[large].load(results));
        if (const char* keep = std::getenv("SLOPES_TEST_SHOTS")) {
            std::error_code ec;
            std::filesystem::copy_file(results, std::filesystem::path(keep) / (large ? "results_large.png" : "results_normal.png"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
    EXPECT_GT(differingPixels(pictures[0], pictures[1]), pictures[0].width * pictures[0].height / 200)
        << "large text changes the results screen";
}

TEST(EveryOptionOn, TheBotPlaysWholeRuns) {
    Device device;
    Script setup;
    setup.at(kMenuReady, "press OptionsButton").at(4.5, "press MoreOptionsButton");
    double t = 5;
    for (const char* toggle : {"ReducedMotionToggle", "TextSizeToggle", "SliderSideToggle", "HoldSteerToggle"}) {
        setup.at(t, std::string("press ") + toggle);
        t += 0.4;
    }
    setup.at(t, "press LessOptionsButton").at(t + 0.5, "press BackButton");
    Launch first = device.launch(setup, t + 1, 5);
    ASSERT_EQ(first.exitCode, 0) << first.errHead();
    const size_t shown = first.trace.findAll("moreOptions").back();
    EXPECT_EQ(first.trace[shown]["motion"], "REDUCED");
    EXPECT_EQ(first.trace[shown]["textSize"], "LARGE");
    EXPECT_EQ(first.trace[shown]["slider"], "LEFT HAND");
    EXPECT_EQ(first.trace[shown]["holdToSteer"], "ON");
    for (const char* record : {"reducedMotion", "textSize", "sliderSide", "holdSteer"}) {
        const std::vector<std::string> files = device.saveFiles();
        EXPECT_NE(std::find(files.begin(), files.end(), record), files.end()) << record;
    }

    Launch bot = device.launch(Script(), 0, 9, {"--bot", "--runs", "3", "--dt", "0.0333333"});
    ASSERT_EQ(bot.exitCode, 0) << bot.errHead();
    const size_t options = bot.trace.find("playOptions");
    ASSERT_NE(options, Trace::npos);
    EXPECT_TRUE(bot.trace[options]["reducedMotion"].get<bool>());
    EXPECT_TRUE(bot.trace[options]["largeText"].get<bool>());
    EXPECT_EQ(bot.trace.count("results"), 3u) << bot.trace.excerpt();
    EXPECT_EQ(bot.trace.count("enter", "PostGameState"), 3u);
    // Reduced motion: every results screen shows its total at once.
    for (size_t i : bot.trace.findAll("resultsTally")) EXPECT_TRUE(bot.trace[i].value("final", false));
    EXPECT_EQ(bot.trace.count("scriptError"), 0u);
}
