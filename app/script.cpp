/*
 * Reads timed input scripts and plays them into the engine. parseScript checks the text line by
 * line against a table of actions and sorts the result into timed lines, step changes and one
 * seed, stopping at the first error with its line number. ScriptPlayer then walks the lines with
 * an index that only moves forward: feed, called once a frame, applies the lines that are due, and
 * stepAt does the same for the steps. Because Input is seen frame by frame, feed lets a finger,
 * key or pad button change once a frame and holds the remaining lines back until a later one.
 */
#include "app/script.h"

#include "app/display.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "flow/kavrin_button.h"
#include "flow/kavrin_event.h"
#include "platform/engine/automation.h"
#include "platform/engine/input.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace app {

namespace {

// One row of the script's grammar: parseScript finds it by word, and wordOf goes back from the
// action to the word.
struct ActionForm {
    std::string_view word;
    ScriptAction action;
    int argumentCount;
    std::string_view arguments;  // for messages
};

// A row with two arguments is read as a screen position from 0 to 1, apart from stick, which has
// its own branch in parseScript. A new action also needs its place in the "unknown action" message
// and in the second switch of feed, and in the first one if it must wait for a free frame.
constexpr ActionForm kActions[] = {
    {"press", ScriptAction::Press, 1, "WIDGET_NAME"},
    {"event", ScriptAction::Event, 1, "EVENT_NAME"},
    {"tap", ScriptAction::Tap, 2, "X Y"},
    {"down", ScriptAction::Down, 2, "X Y"},
    {"move", ScriptAction::Move, 2, "X Y"},
    {"up", ScriptAction::Up, 0, ""},
    {"back", ScriptAction::Back, 0, ""},
    {"suspend", ScriptAction::Suspend, 0, ""},
    {"resume", ScriptAction::Resume, 0, ""},
    {"quit", ScriptAction::Quit, 0, ""},
    {"keydown", ScriptAction::KeyDown, 1, "KEY"},
    {"keyup", ScriptAction::KeyUp, 1, "KEY"},
    {"step", ScriptAction::Step, 1, "SECONDS"},
    {"seed", ScriptAction::Seed, 1, "N"},
    {"key", ScriptAction::Key, 1, "KEY"},
    {"pad", ScriptAction::Pad, 1, "BUTTON"},
    {"paddown", ScriptAction::PadDown, 1, "BUTTON"},
    {"padup", ScriptAction::PadUp, 1, "BUTTON"},
    {"stick", ScriptAction::Stick, 2, "X Y"},
};

// Names in engine::Key order.
constexpr const char* kKeyNames[] = {"Left", "Right", "Up",     "Down",   "A",    "D",   "W",   "S",
                                     "Space", "Enter", "Escape", "Back", "F11", "F12", "P",    "Tab", "Shift"};
// Checks the number of names, not their order. Indexes are cast straight to engine::Key, so
// reordering the enum alone would still compile but give keys the wrong names.
static_assert(std::size(kKeyNames) == static_cast<size_t>(engine::Key::Count));

struct PadName {
    std::string_view name;
    engine::PadButton button;
};
// Up, Down, Left and Right are key names too; here they mean the directional pad, and the action
// word decides which table is searched.
constexpr PadName kPadNames[] = {
    {"A", engine::PadButton::A},          {"B", engine::PadButton::B},
    {"X", engine::PadButton::X},          {"Y", engine::PadButton::Y},
    {"Back", engine::PadButton::Back},    {"Start", engine::PadButton::Start},
    {"Up", engine::PadButton::DPadUp},    {"Down", engine::PadButton::DPadDown},
    {"Left", engine::PadButton::DPadLeft}, {"Right", engine::PadButton::DPadRight},
    {"LB", engine::PadButton::LeftShoulder}, {"RB", engine::PadButton::RightShoulder},
};

// A key for `key`: any key name, Return for Enter, and Shift+Tab as two keys.
bool parseKeys(std::string_view word, std::vector<engine::Key>& out) {
    // Starts from empty, so a name that is not found leaves no keys behind.
    out.clear();
    if (word == "Shift+Tab") {
        // Shift comes first because feed presses the keys in this order, and Shift has to be down
        // when Tab arrives.
        out = {engine::Key::Shift, engine::Key::Tab};
        return true;
    }
    if (word == "Return") word = "Enter";
    for (int k = 0; k < static_cast<int>(std::size(kKeyNames)); ++k)
        if (word == kKeyNames[k]) {
            out.push_back(static_cast<engine::Key>(k));
            return true;
        }
    return false;
}

// Names match exactly, with upper and lower case told apart. On failure the output keeps its old
// value.
bool parsePad(std::string_view word, engine::PadButton& out) {
    for (const PadName& p : kPadNames)
        if (p.name == word) {
            out = p.button;
            return true;
        }
    return false;
}

// The longest step a frame takes on the real clock.
constexpr double kMaxStepSeconds = 0.1;

std::string_view wordOf(ScriptAction a) {
    for (const ActionForm& s : kActions)
        if (s.action == a) return s.word;
    return "?";
}

// Runs of spaces and tabs count as one gap, so no empty words come out and a name cannot contain a
// space. The words are views into the given text and must not outlive it.
std::vector<std::string_view> splitWords(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        // Trailing blanks bring the loop here with nothing collected.
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// The whole text must be one finite number. The output may be changed even when this returns
// false: "1x" stores 1 before the trailing character is noticed.
bool parseNumber(std::string_view text, double& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(out);
}

// A word from the file as a message may show it: bytes that are not printable text are
// escaped (a NUL would cut the message, a CR rewrite the terminal line), and a long word
// is cut.
std::string str(std::string_view s) { return shownText(s); }

bool isFlowEvent(std::string_view name) { return slopes::kavrinEventFromName(name).has_value(); }

}  // namespace

// Gives null for a number outside the table. The Recorder loops below Key::Count, which the
// assertion above ties to the table's length, so it gets a name each time.
const char* keyName(int key) {
    return key >= 0 && key < static_cast<int>(std::size(kKeyNames)) ? kKeyNames[key] : nullptr;
}

// maxBytes counts bytes of the input, not of the result, where an escaped byte takes four
// characters. The limit is tested between characters, so a multi-byte character that starts below
// it is still shown whole.
std::string shownText(std::string_view s, size_t maxBytes) {
    std::string out;
    size_t i = 0;
    auto escape = [&out](unsigned char c) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", c);
        out += buf;
    };
    while (i < s.size()) {
        if (i >= maxBytes) {
            out += "... (" + std::to_string(s.size()) + " bytes)";
            break;
        }
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            // The backslash is escaped as well, so that the four typed characters \x0a cannot be
            // mistaken for an escaped newline.
            if (c < 0x20 || c == 0x7f || c == '\\')
                escape(c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Whole UTF-8 sequences pass; any other byte is escaped.
        const size_t length = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        bool whole = length > 0 && i + length <= s.size() && c < 0xf5;
        // Each following byte must have 10 as its top bits. A lone 0xe9 followed by a space asks
        // for three bytes, fails on the space and is shown as \xe9.
        for (size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(s[i + k]) & 0xc0) == 0x80;
        if (whole) {
            out.append(s.substr(i, length));
            i += length;
        } else {
            escape(c);
            // Moves on by one byte only, so the bytes after a broken start are judged on their
            // own.
            ++i;
        }
    }
    return out;
}

// Clears the output first. On failure error is set and out still holds the lines read before the
// bad one, so it should be used only when this returns true.
bool parseScript(std::string_view text, Script& out, std::string& error) {
    out.lines.clear();
    out.steps.clear();
    out.seed.reset();
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNumber = 0;
    double previous = 0;
    size_t pos = 0;
    // The <= lets a last line without a newline be read: end becomes the text's size, pos goes one
    // past it, and the loop stops. Empty text makes one pass over a blank line.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // The comment is cut before the words are split, so no argument can contain a #.
        if (size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        // Removes the carriage return of a Windows line ending, which would otherwise stick to the
        // last word and spoil its match.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        std::vector<std::string_view> words = splitWords(raw);
        if (words.empty()) continue;

        // Returns false so that a check can report and leave in one statement.
        auto bad = [&](const std::string& what) {
            error = "line " + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        ScriptLine line;
        line.lineNumber = lineNumber;
        if (!parseNumber(words[0], line.atSeconds)) return bad("time '" + str(words[0]) + "' is not a number");
        if (line.atSeconds < 0) return bad("time " + str(words[0]) + " is negative");
        // Equal times are fine and keep their order in the file. feed and stepAt depend on this
        // order, since they stop at the first line that is not due yet.
        if (line.atSeconds < previous)
            return bad("time " + str(words[0]) + " is before the time of the line above");
        if (words.size() < 2) return bad("an action must follow the time");

        const ActionForm* form = nullptr;
        for (const ActionForm& s : kActions)
            if (s.word == words[1]) form = &s;
        if (!form)
            return bad("unknown action '" + str(words[1]) +
                       "' (expected press, event, tap, down, move, up, back, suspend, resume, quit, keydown, keyup, "
                       "step, seed, key, pad, paddown, padup or stick)");
        // Time and action take up two words, so "1.5 tap 0.5 0.5" has two arguments.
        int given = static_cast<int>(words.size()) - 2;
        if (given != form->argumentCount) {
            std::string want = form->argumentCount == 0
                                   ? "takes no arguments"
                                   : "takes " + std::to_string(form->argumentCount) + " argument" +
                                         (form->argumentCount > 1 ? "s" : "") + " (" + str(form->arguments) + ")";
            return bad("'" + str(form->word) + "' " + want + ", got " + std::to_string(given));
        }
        line.action = form->action;
        if (form->action == ScriptAction::Press || form->action == ScriptAction::Event || form->action == ScriptAction::KeyDown ||
            form->action == ScriptAction::KeyUp)
            line.name = std::string(words[2]);
        // Checking at load makes a misspelt event fail at once and not when its time comes.
        if (form->action == ScriptAction::Event && !isFlowEvent(line.name))
            return bad("no flow event named '" + str(words[2]) + "' (such as Play, Back, Forward or Pause)");
        if (form->action == ScriptAction::Key) {
            if (!parseKeys(words[2], line.keys))
                return bad("no key named '" + str(words[2]) + "' (such as Tab, Shift+Tab, Left, Return or Escape)");
            line.name = std::string(words[2]);
        }
        if (form->action == ScriptAction::Pad || form->action == ScriptAction::PadDown ||
            form->action == ScriptAction::PadUp) {
            if (!parsePad(words[2], line.padButton))
                return bad("no pad button named '" + str(words[2]) + "' (such as A, B, Start or Left)");
            line.name = std::string(words[2]);
        }
        // A stick position is centred on zero and runs from -1 to 1 on each axis, so it cannot
        // share the 0 to 1 check below.
        if (form->action == ScriptAction::Stick) {
            double x = 0, y = 0;
            if (!parseNumber(words[2], x)) return bad("X '" + str(words[2]) + "' is not a number");
            if (!parseNumber(words[3], y)) return bad("Y '" + str(words[3]) + "' is not a number");
            if (x < -1 || x > 1) return bad("X " + str(words[2]) + " is outside -1..1");
            if (y < -1 || y > 1) return bad("Y " + str(words[3]) + " is outside -1..1");
            line.x = x;
            line.y = y;
        } else if (form->argumentCount == 2) {
            double x = 0, y = 0;
            if (!parseNumber(words[2], x)) return bad("X '" + str(words[2]) + "' is not a number");
            if (!parseNumber(words[3], y)) return bad("Y '" + str(words[3]) + "' is not a number");
            if (x < 0 || x > 1) return bad("X " + str(words[2]) + " is outside 0..1");
            if (y < 0 || y > 1) return bad("Y " + str(words[3]) + " is outside 0..1");
            line.x = x;
            line.y = y;
        }
        // Takes the table's names only and stores one index; "Return" and "Shift+Tab" work with
        // the key action alone.
        if (form->action == ScriptAction::KeyDown || form->action == ScriptAction::KeyUp) {
            line.key = -1;
            for (int k = 0; k < static_cast<int>(std::size(kKeyNames)); ++k)
                if (words[2] == kKeyNames[k]) line.key = k;
            if (line.key < 0) return bad("no key named '" + str(words[2]) + "' (such as Left, Right, A, D, Escape or Back)");
        }
        // Set before step and seed lines branch off, so they must keep to the time order as well.
        previous = line.atSeconds;
        if (form->action == ScriptAction::Step) {
            // The limit is 0.1 as a float widened to double, slightly more than 0.1. A recorded
            // step of that size is written as 0.10000000149011612 and must still load.
            if (!parseNumber(words[2], line.stepSeconds) || !(line.stepSeconds > 0) ||
                line.stepSeconds > static_cast<double>(static_cast<float>(kMaxStepSeconds)))
                return bad("step '" + str(words[2]) + "' must be a number of seconds above 0, at most 0.1");
            out.steps.push_back(std::move(line));
            continue;
        }
        // The seed goes to the script as a whole, so the line's time matters only for the order
        // check. A second seed is refused, as it would be unclear which one holds.
        if (form->action == ScriptAction::Seed) {
            auto r = std::from_chars(words[2].data(), words[2].data() + words[2].size(), line.seed);
            if (r.ec != std::errc() || r.ptr != words[2].data() + words[2].size())
                return bad("seed '" + str(words[2]) + "' is not a whole number from 0 to 18446744073709551615");
            if (out.seed) return bad("a second seed line");
            out.seed = line.seed;
            continue;
        }
        out.lines.push_back(std::move(line));
    }
    return true;
}

// Binary mode leaves line endings as they are, and parseScript deals with them. An empty file
// loads as a script without lines. The text lives only for the call, which is enough because the
// names are copied into strings.
bool loadScript(const std::string& path, Script& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseScript(text.str(), out, error);
}

engine::Vec2 ScriptPlayer::toPixels(const ScriptLine& line, const engine::Input& input) const {
    // Script coordinates run from the top left; the engine's from the bottom left.
    engine::Vec2 screen = input.screenSize();
    return {static_cast<float>(line.x * screen.x), static_cast<float>((1.0 - line.y) * screen.y)};
}

// Takes up each step line that is due; when several are, the last one wins. The index does not go
// back, so the frame start times passed in must not decrease.
std::optional<double> ScriptPlayer::stepAt(double frameStartSeconds) {
    constexpr double kSlack = 1e-9;
    while (nextStep_ < script_.steps.size() && script_.steps[nextStep_].atSeconds <= frameStartSeconds + kSlack)
        step_ = script_.steps[nextStep_++].stepSeconds;
    return step_;
}

// Works in a fixed order: first the releases left over from the frame before, then the lines that
// are due. When a line has to wait, the function returns, so that line and those after it are
// tried again next frame in their written order. It expects one call per frame with a time that
// does not go back.
void ScriptPlayer::feed(engine::World& world, engine::Input& input, double unscaledTime) {
    if (!padPlugged_) {
        // A scripted pad is plugged in at launch, as a player's would be, so that its
        // first press is not lost to the plugging.
        padPlugged_ = true;
        for (const ScriptLine& l : script_.lines)
            if (l.action == ScriptAction::Pad || l.action == ScriptAction::PadDown || l.action == ScriptAction::Stick) {
                setScriptedPadStick({0, 0});
                break;
            }
    }
    bool fingerChanged = false;
    bool backChanged = false;
    // A tap spans two frames: it goes down when its line runs and comes up here, at the start of
    // the next call. Marking the finger as changed keeps another press out of this same frame.
    if (tapReleasePending_) {
        input.touchUp(0, fingerAt_);
        tapReleasePending_ = false;
        fingerDown_ = false;
        fingerChanged = true;
    }
    // Back is held for one frame in the same way as a tap.
    if (backReleasePending_) {
        input.keyReleased(engine::Key::Back);
        backReleasePending_ = false;
        backChanged = true;
    }
    // Keys and pad buttons that changed this frame; another change of the same one waits.
    std::array<bool, static_cast<size_t>(engine::Key::Count)> keyChanged{};
    std::array<bool, static_cast<size_t>(engine::PadButton::Count)> padChanged{};
    // Lets go of the keys that key lines pressed in the last call. They count as changed, so
    // pressing one again waits for another frame.
    for (engine::Key k : keyReleases_) {
        input.keyReleased(k);
        keyChanged[static_cast<size_t>(k)] = true;
    }
    keyReleases_.clear();
    for (engine::PadButton b : padReleases_) {
        // The scripted pad is asked first; only when it answers false is the release given to
        // Input directly. Pressing and the stick follow the same pattern below.
        if (!setScriptedPadButton(b, false)) input.padButtonReleased(b);
        padChanged[static_cast<size_t>(b)] = true;
    }
    padReleases_.clear();
    // One busy key holds back the whole line, so Shift+Tab is not pressed in halves.
    auto keysWait = [&keyChanged](const ScriptLine& l) {
        for (engine::Key k : l.keys)
            if (keyChanged[static_cast<size_t>(k)]) return true;
        return false;
    };

    // Frame times are sums of float steps; do not miss an action by a rounding error.
    constexpr double kSlack = 1e-9;
    // A failed line is counted, traced and printed, but the script goes on.
    auto scriptError = [this](const ScriptLine& l, const std::string& message) {
        ++failedLines_;
        engine::trace::event("scriptError", {{"line", l.lineNumber},
                                             {"action", wordOf(l.action)},
                                             {"name", l.name},
                                             {"message", message}});
        std::fprintf(stderr, "slopes: script line %d: %s\n", l.lineNumber, message.c_str());
    };

    // The slack accepts a line whose time is missed by less than a rounding error: one at 0.1
    // still runs in a frame that ends at 0.0999999999.
    while (next_ < script_.lines.size() && script_.lines[next_].atSeconds <= unscaledTime + kSlack) {
        const ScriptLine& l = script_.lines[next_];
        switch (l.action) {
            case ScriptAction::Tap:
            case ScriptAction::Down:
            case ScriptAction::Up:
                // Two taps with the same time show the effect: the first goes down in frame 1 and
                // up in frame 2, and the second goes down in frame 3.
                if (fingerChanged) return;
                break;
            case ScriptAction::Move:
                // A move may follow a down in the same frame, which is how the Recorder writes a
                // touch that moved as it landed. It waits only if the finger was lifted in this
                // frame.
                if (fingerChanged && !fingerDown_) return;
                break;
            case ScriptAction::Back:
                if (backChanged) return;
                break;
            case ScriptAction::Key:
                if (keysWait(l)) return;
                break;
            case ScriptAction::KeyDown:
            case ScriptAction::KeyUp:
                if (keyChanged[static_cast<size_t>(l.key)]) return;
                break;
            case ScriptAction::Pad:
            case ScriptAction::PadDown:
            case ScriptAction::PadUp:
                if (padChanged[static_cast<size_t>(l.padButton)]) return;
                break;
            default: break;
        }
        // From here the line is used up. The returns above leave next_ on it, so a waiting line is
        // neither lost nor traced twice.
        ++next_;

        // Traced before the action runs, so that events it causes come after it in the trace.
        if (engine::trace::enabled()) {
            if (l.action == ScriptAction::Tap || l.action == ScriptAction::Down || l.action == ScriptAction::Move)
                engine::trace::event("script",
                                     {{"line", l.lineNumber}, {"action", wordOf(l.action)}, {"x", l.x}, {"y", l.y}});
            else if (l.action == ScriptAction::Stick)
                engine::trace::event("script",
                                     {{"line", l.lineNumber}, {"action", wordOf(l.action)}, {"x", l.x}, {"y", l.y}});
            else if (!l.name.empty())
                engine::trace::event("script", {{"line", l.lineNumber}, {"action", wordOf(l.action)}, {"name", l.name}});
            else
                engine::trace::event("script", {{"line", l.lineNumber}, {"action", wordOf(l.action)}});
        }

        switch (l.action) {
            case ScriptAction::Press: {
                std::string whyNot;
                // A press can be accepted and still do nothing, because the button's cooldown
                // swallowed it. Comparing this counter before and after the call is how that is
                // noticed.
                const int swallowedBefore = slopes::ButtonCooldown::swallowedTaps;
                if (!engine::automation::press(l.name, &whyNot))
                    scriptError(l, whyNot.empty() ? "no widget named '" + str(l.name) + "' to press"
                                                  : "'" + str(l.name) + "' cannot be pressed: " + whyNot);
                else if (slopes::ButtonCooldown::swallowedTaps != swallowedBefore)
                    scriptError(l, "press '" + str(l.name) + "' had no effect: the buttons' 0.3 s cooldown after the last "
                                   "tap was still running (press later)");
                break;
            }
            case ScriptAction::Event:
                // Checked at load; nobody answers when the game is not running (the showcase).
                if (!engine::automation::raiseEvent(l.name)) scriptError(l, "nobody raised flow event '" + str(l.name) + "'");
                break;
            case ScriptAction::Tap:
            case ScriptAction::Down:
                // The position is kept because an up line has none; the finger is lifted where it
                // was last placed.
                fingerAt_ = toPixels(l, input);
                input.touchDown(0, fingerAt_);
                fingerDown_ = true;
                fingerChanged = true;
                // Set for a tap and cleared for a plain down, which stays down until an up line.
                tapReleasePending_ = l.action == ScriptAction::Tap;
                break;
            case ScriptAction::Move:
                fingerAt_ = toPixels(l, input);
                if (fingerDown_)
                    input.touchMove(0, fingerAt_);
                else
                    scriptError(l, "move with no finger down");
                break;
            case ScriptAction::Up:
                // An up with no finger down is passed over quietly, unlike a move, which counts as
                // a failed line.
                if (fingerDown_) {
                    input.touchUp(0, fingerAt_);
                    fingerDown_ = false;
                    fingerChanged = true;
                }
                break;
            case ScriptAction::Back:
                input.keyPressed(engine::Key::Back);
                backReleasePending_ = true;
                backChanged = true;
                break;
            // Traced as the window's own suspension is, so a replay's trace matches its session.
            case ScriptAction::Suspend:
                engine::trace::event("appSuspended");
                engine::automation::appSuspended().invoke();
                break;
            case ScriptAction::Resume:
                engine::trace::event("appResumed");
                engine::automation::appResumed().invoke();
                break;
            // Only asks for the end; further lines due in this frame are still applied.
            case ScriptAction::Quit: world.requestQuit(); break;
            // The key stays pressed until a keyup line, whereas a key line queues its own release
            // for the next call.
            case ScriptAction::KeyDown:
                input.keyPressed(static_cast<engine::Key>(l.key));
                keyChanged[static_cast<size_t>(l.key)] = true;
                break;
            case ScriptAction::KeyUp:
                input.keyReleased(static_cast<engine::Key>(l.key));
                keyChanged[static_cast<size_t>(l.key)] = true;
                break;
            case ScriptAction::Key:
                // Each key of the line is pressed in this frame and queued, so that all of them
                // come up together in the next call.
                for (engine::Key k : l.keys) {
                    input.keyPressed(k);
                    keyChanged[static_cast<size_t>(k)] = true;
                    keyReleases_.push_back(k);
                }
                break;
            case ScriptAction::Pad:
            case ScriptAction::PadDown:
                if (!setScriptedPadButton(l.padButton, true)) input.padButtonPressed(l.padButton);
                // This is the whole difference between pad and paddown: only pad queues a release.
                if (l.action == ScriptAction::Pad) padReleases_.push_back(l.padButton);
                padChanged[static_cast<size_t>(l.padButton)] = true;
                break;
            case ScriptAction::PadUp:
                if (!setScriptedPadButton(l.padButton, false)) input.padButtonReleased(l.padButton);
                padChanged[static_cast<size_t>(l.padButton)] = true;
                break;
            case ScriptAction::Stick:
                // Stick lines do not wait for a free frame. If two are due together both are
                // applied, and the later one is sent last.
                if (!setScriptedPadStick({static_cast<float>(l.x), static_cast<float>(l.y)}))
                    input.setPadStick({static_cast<float>(l.x), static_cast<float>(l.y)});
                break;
            case ScriptAction::Step:
            case ScriptAction::Seed: break;  // kept apart at load
        }
        // Reports the same four actions that Recorder::action writes out; finger and key lines are
        // seen through Input instead. The call is made even if a press or event failed, after its
        // error was reported.
        if (onApplied && (l.action == ScriptAction::Press || l.action == ScriptAction::Event ||
                          l.action == ScriptAction::Suspend || l.action == ScriptAction::Resume))
            onApplied(l);
    }
}

}  // namespace app
