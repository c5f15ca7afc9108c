/*
 * Checks the script format and its playback. Parsing turns text into timed lines or an error that
 * names the offending line; a player then feeds those lines into the engine's input, one frame at
 * a time. The playback tests share a fixture that loads a script and runs frames of 0.1 s, so each
 * expectation can be traced to a frame. Much of what they pin down is timing: when a line becomes
 * due, and how actions on the same finger or key are spread out when they fall due together.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/automation.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "temp_dir.h"

using app::parseScript;
using app::Script;
using app::ScriptAction;
using app::ScriptPlayer;
using engine::TouchPhase;

TEST(ScriptParse, BadLinesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Line numbers count comments and blank lines, so they match what an editor shows. "nan" and
    // "inf" need a refusal of their own, since the standard number parsers accept them. Touch
    // positions run from 0 to 1, stick positions from -1 to 1.
    const Case cases[] = {
        {"0 jump", "line 1: unknown action 'jump'"},
        {"# intro\n\n1 tap 0.5", "line 3: 'tap' takes 2 arguments (X Y), got 1"},
        {"1 tap 0.5 0.5 0.5", "line 1: 'tap' takes 2 arguments (X Y), got 3"},
        {"1 up now", "line 1: 'up' takes no arguments, got 1"},
        {"1 press", "line 1: 'press' takes 1 argument (WIDGET_NAME), got 0"},
        {"1 press Play Now", "line 1: 'press' takes 1 argument (WIDGET_NAME), got 2"},
        {"1 event", "line 1: 'event' takes 1 argument (EVENT_NAME), got 0"},
        {"soon tap 0 0", "line 1: time 'soon' is not a number"},
        {"1.5s quit", "line 1: time '1.5s' is not a number"},
        {"nan quit", "line 1: time 'nan' is not a number"},
        {"inf quit", "line 1: time 'inf' is not a number"},
        {"-1 quit", "line 1: time -1 is negative"},
        {"2", "line 1: an action must follow the time"},
        {"1 down 1.5 0", "line 1: X 1.5 is outside 0..1"},
        {"1 move 0 -0.1", "line 1: Y -0.1 is outside 0..1"},
        {"1 tap x 0", "line 1: X 'x' is not a number"},
        {"1 tap 0 0\n3 up\n2 quit", "line 3: time 2 is before the time of the line above"},
        {"1 Tap 0 0", "line 1: unknown action 'Tap'"},
        {"1 key F13", "line 1: no key named 'F13'"},
        {"1 key", "line 1: 'key' takes 1 argument (KEY), got 0"},
        {"1 pad Z", "line 1: no pad button named 'Z'"},
        {"1 stick 1.5 0", "line 1: X 1.5 is outside -1..1"},
        {"1 stick 0 -2", "line 1: Y -2 is outside -1..1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Script s;
        std::string error;
        EXPECT_FALSE(parseScript(c.text, s, error));
        // Matches only the start of the message, so the parser may add more after it, such as a
        // list of known names.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(ScriptParse, ReadsEveryActionWithCommentsAndCrLf) {
    const char* text =
        "# a whole session\r\n"
        "0 press PlayButton   # from the menu\r\n"
        "0.5 event Play\n"
        "  1\ttap 0 1\n"
        "1 down 0.25 0.75\n"
        "1.5 move 1 0\n"
        "2 up\n"
        "2 back\n"
        "3 suspend\n"
        "3 resume\n"
        "1e1 quit";
    Script s;
    std::string error;
    ASSERT_TRUE(parseScript(text, s, error)) << error;
    // The text has eleven lines and the first is only a comment, which leaves ten actions. The
    // samples also cover a trailing comment, a tab, leading spaces, mixed line endings and a last
    // line without a newline.
    ASSERT_EQ(s.lines.size(), 10u);
    EXPECT_EQ(s.lines[0].action, ScriptAction::Press);
    EXPECT_EQ(s.lines[0].name, "PlayButton");
    EXPECT_EQ(s.lines[0].lineNumber, 2);
    EXPECT_EQ(s.lines[1].action, ScriptAction::Event);
    EXPECT_EQ(s.lines[1].name, "Play");
    EXPECT_EQ(s.lines[2].action, ScriptAction::Tap);
    EXPECT_FLOAT_EQ(s.lines[3].x, 0.25f);
    EXPECT_FLOAT_EQ(s.lines[3].y, 0.75f);
    EXPECT_EQ(s.lines[9].action, ScriptAction::Quit);
    // "1e1" is read as 10, so exponents are allowed in times.
    EXPECT_DOUBLE_EQ(s.lines[9].atSeconds, 10.0);
    EXPECT_EQ(s.lines[9].lineNumber, 11);
}

namespace {

// Drives a player frame by frame the way the frame driver does.
class ScriptPlay : public ::testing::Test {
protected:
    // The world and the automation registries are global, so what one test left there would reach
    // the next. The screen size sets the scale for the pixel values the tests expect.
    void SetUp() override {
        engine::World::reset();
        engine::automation::resetForTests();
        world().input().setScreenSize({720, 1280});
    }
    // Runs even when an ASSERT ends a test early, so a trace still open is closed here. Handlers
    // added by a test may refer to its locals, which are gone by now.
    void TearDown() override {
        engine::trace::close();
        engine::automation::resetForTests();
    }
    engine::World& world() { return engine::World::get(); }

    // Must succeed before frame() is called, since that uses player unchecked. An ASSERT here
    // returns from load() only, not from the calling test.
    void load(const char* text) {
        Script s;
        std::string error;
        ASSERT_TRUE(parseScript(text, s, error)) << error;
        player = std::make_unique<ScriptPlayer>(std::move(s));
    }
    // One frame of 0.1 s: input, script, step.
    const engine::Input& frame() {
        // The order matters: beginFrame() comes before the script's input so that it starts a new
        // frame rather than ending the one just fed. The player gets the time this step will
        // reach, so the first call plays lines up to 0.1. The result refers to the world's own
        // input, so a reference kept from one call shows the state after later calls too.
        engine::Input& in = world().input();
        in.beginFrame();
        player->feed(world(), in, world().time().unscaledTime + 0.1);
        world().step(0.1f, 0.1f);
        return in;
    }
    std::unique_ptr<ScriptPlayer> player;
};

}  // namespace

TEST_F(ScriptPlay, TapIsDownThisFrameAndUpTheNextInEnginePixels) {
    load("0.2 tap 0.25 0.25");
    // The tap is due at 0.2, so the frame that reaches 0.1 must not show it.
    EXPECT_EQ(frame().touchCount(), 0);  // t = 0.1
    const engine::Input& in = frame();   // t = 0.2
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    // From the top left in fractions to pixels from the bottom left.
    EXPECT_FLOAT_EQ(in.touch(0).position.x, 180.0f);
    // y is flipped: (1 - 0.25) * 1280 = 960, while x is simply 0.25 * 720 = 180.
    EXPECT_FLOAT_EQ(in.touch(0).position.y, 960.0f);
    ASSERT_EQ(frame().touchCount(), 1);
    EXPECT_EQ(world().input().touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(frame().touchCount(), 0);
    EXPECT_TRUE(player->finished());
}

TEST_F(ScriptPlay, ActionsOnOneFingerInOneFrameSpreadOverFrames) {
    // All five lines are due in the first frame, but one finger cannot begin and end twice at
    // once, so the player holds the later ones back.
    load("0 tap 0 0\n0 tap 1 1\n0 down 0.5 0.5\n0 move 0.5 0\n0 up");
    std::vector<std::pair<TouchPhase, float>> seen;
    for (int i = 0; i < 8; ++i) {
        const engine::Input& in = frame();
        // Frames without a touch are skipped, so this pins the order of the phases and not the
        // exact frame of each. Eight frames leave room for the six expected entries.
        if (in.touchCount() == 1) seen.push_back({in.touch(0).phase, in.touch(0).position.y});
    }
    std::vector<std::pair<TouchPhase, float>> expected = {
        {TouchPhase::Began, 1280}, {TouchPhase::Ended, 1280},  // first tap
        {TouchPhase::Began, 0},    {TouchPhase::Ended, 0},     // second tap
        {TouchPhase::Began, 1280},                             // down, moved to the top in the same frame
        {TouchPhase::Ended, 1280},                             // up
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(ScriptPlay, DragMovesTheFingerAcrossFrames) {
    load("0 down 0.5 0.5\n0.2 move 0.75 0.5\n0.3 move 1 0.5\n0.4 up");
    EXPECT_EQ(frame().touch(0).phase, TouchPhase::Began);
    const engine::Input& in = frame();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    // From 0.5 to 0.75 of a 720 pixel width is 360 to 540, a step of 180.
    EXPECT_FLOAT_EQ(in.touch(0).deltaPosition.x, 180.0f);
    EXPECT_FLOAT_EQ(frame().touch(0).position.x, 720.0f);
    EXPECT_EQ(frame().touch(0).phase, TouchPhase::Ended);
}

TEST_F(ScriptPlay, BackIsTheBackKeyForOneFrame) {
    // Both presses are due at once, yet they take three frames: press, release, press. Merged into
    // one, the second would be lost.
    load("0 back\n0 back");
    EXPECT_TRUE(frame().backPressed());
    EXPECT_TRUE(world().input().key(engine::Key::Back));
    const engine::Input& in = frame();
    EXPECT_FALSE(in.backPressed());
    EXPECT_TRUE(in.keyUp(engine::Key::Back));
    EXPECT_TRUE(frame().backPressed());  // the second press waited for the release
}

TEST_F(ScriptPlay, KeysAndPadButtonsAreDownForOneFrameAndHeldOnesStay) {
    // Headless there is no SDL pad: the pad actions feed the input directly.
    load("0 key Shift+Tab\n0 pad A\n0 keydown Left\n0 key Tab\n0.3 keyup Left\n0.3 stick 0.5 -1");
    // Kept as a reference, so the checks after each later frame() read the new state through it.
    const engine::Input& in = frame();  // t = 0.1
    EXPECT_TRUE(in.keyDown(engine::Key::Tab));
    EXPECT_TRUE(in.key(engine::Key::Shift));
    EXPECT_TRUE(in.padButtonDown(engine::PadButton::A));
    EXPECT_TRUE(in.key(engine::Key::Left));
    frame();  // t = 0.2: the releases; the second Tab waits for its key to come up
    EXPECT_FALSE(in.key(engine::Key::Tab));
    EXPECT_FALSE(in.key(engine::Key::Shift));
    EXPECT_FALSE(in.padButton(engine::PadButton::A));
    EXPECT_TRUE(in.key(engine::Key::Left));
    frame();  // t = 0.3
    EXPECT_TRUE(in.keyDown(engine::Key::Tab));
    // Shift belonged to the first chord only; the second Tab comes without it.
    EXPECT_FALSE(in.key(engine::Key::Shift));
    EXPECT_FALSE(in.key(engine::Key::Left));
    // Pushed past full travel: the direction stays, the length is full.
    EXPECT_GT(in.padStick().x, 0);
    EXPECT_LT(in.padStick().y, 0);
    // The length of (0.5, -1) is about 1.118, so it is scaled down to roughly (0.447, -0.894).
    EXPECT_NEAR(glm::length(in.padStick()), 1.0f, 1e-4f);
    frame();
    EXPECT_TRUE(player->finished());
}

TEST_F(ScriptPlay, PressAndEventGoThroughTheRegistriesAndUnknownNamesAreTraced) {
    apptest::TempDir dir;
    std::string error;
    ASSERT_TRUE(engine::trace::open(dir.file("t.jsonl"), error));
    std::vector<std::string> pressed, raised;
    // Returning true claims the name. This handler records each name it is asked about, claimed or
    // not.
    engine::automation::addPressHandler([&](std::string_view n) {
        pressed.emplace_back(n);
        return n == "PlayButton";
    });
    // A widget kit that can tell why: something lies over the widget.
    engine::automation::addPressHandler([&](std::string_view n, std::string& whyNot) {
        if (n == "UnderDialog") whyNot = "covered by QuitDialog";
        return false;
    });
    engine::automation::addEventHandler([&](std::string_view n) {
        raised.emplace_back(n);
        return n == "Play";
    });
    // Pause is a flow event (so the line loads) that nobody answers here.
    load("0 press PlayButton\n0 press NoSuchButton\n0 event Play\n0 event Pause\n0 press UnderDialog\n0.5 quit");
    frame();
    // The five lines at time 0 all play in one frame: presses and events do not wait for each
    // other as touches do.
    EXPECT_EQ(pressed, (std::vector<std::string>{"PlayButton", "NoSuchButton", "UnderDialog"}));
    EXPECT_EQ(raised, (std::vector<std::string>{"Play", "Pause"}));
    EXPECT_FALSE(world().quitRequested());
    // One frame has passed, so five more reach 0.6, beyond the quit at 0.5.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(world().quitRequested());
    // The trace is closed before it is read back, so that buffered lines are in the file; the
    // result is checked so that a failed write does not look like a missing event.
    ASSERT_TRUE(engine::trace::close());

    std::vector<nlohmann::json> errors;
    std::istringstream lines(apptest::readFile(dir.file("t.jsonl")));
    for (std::string l; std::getline(lines, l);) {
        auto j = nlohmann::json::parse(l);
        if (j["event"] == "scriptError") errors.push_back(j);
    }
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0]["line"], 2);
    EXPECT_EQ(errors[0]["action"], "press");
    EXPECT_EQ(errors[0]["name"], "NoSuchButton");
    EXPECT_NE(errors[0]["message"].get<std::string>().find("no widget named"), std::string::npos);
    EXPECT_EQ(errors[1]["line"], 4);
    EXPECT_EQ(errors[1]["name"], "Pause");
    EXPECT_EQ(errors[2]["line"], 5);
    EXPECT_NE(errors[2]["message"].get<std::string>().find("covered by QuitDialog"), std::string::npos) << errors[2];
}

TEST_F(ScriptPlay, SuspendAndResumeRaiseTheAppNotifications) {
    static int suspends = 0, resumes = 0;
    // The callbacks capture nothing, so the counters must be static. They are set back here
    // because statics keep their values if the test is repeated in one process.
    suspends = resumes = 0;
    int owner = 0;
    engine::automation::appSuspended().add(&owner, [] { ++suspends; });
    engine::automation::appResumed().add(&owner, [] { ++resumes; });
    load("0.1 suspend\n0.3 resume");
    frame();
    EXPECT_EQ(suspends, 1);
    EXPECT_EQ(resumes, 0);
    // Two frames take the time from 0.1 to 0.3, where the resume is due.
    frame();
    frame();
    EXPECT_EQ(resumes, 1);
}

TEST_F(ScriptPlay, ActionsWaitForTheirTimeInUnscaledTime) {
    world().setTimeScale(0);  // paused game: the script still runs on real time
    load("0.35 down 0.5 0.5");
    // These frames reach 0.1, 0.2 and 0.3. A line plays in the first frame at or past its time, so
    // 0.35 waits for the one that reaches 0.4.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame().touchCount(), 0) << i;
    EXPECT_EQ(frame().touchCount(), 1);
}
