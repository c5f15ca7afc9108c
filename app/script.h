// --script: timed input, one action a line, "AT_SECONDS ACTION ARGS", where AT_SECONDS
// is unscaled time since launch:
//
//   press WIDGET_NAME   click the widget of that name (through the widget kit)
//   event NAME          raise a flow event, as a button would
//   tap X Y             finger down this frame, up the next
//   down X Y / move X Y / up
//   back                the device back key, for one frame
//   suspend / resume    the app loses / regains focus
//   quit                end the run
//   keydown KEY / keyup KEY   a key goes down / up (Left, Right, A, D, Escape, Back, ...)
//   key KEY             a key pressed for one frame: Left, Right, Up, Down, Tab, Shift+Tab,
//                       Return (or Enter), Space, Escape, P, A, D, W, S
//   pad BUTTON          a gamepad button pressed for one frame: A, B, X, Y, Back, Start,
//                       Up, Down, Left, Right (the d-pad), LB, RB
//   paddown BUTTON / padup BUTTON
//   stick X Y           the left stick held at X, Y (each -1..1, y up) until the next stick
//   step S              frames that start at this time or later advance by S seconds
//                       (over --dt and the real clock), until the next step line
//   seed N              seeds the run as --seed N does (unless --seed is given); once
//
// With a window, pad actions go through a virtual SDL gamepad; headless, into the input.
// X and Y are fractions of the screen, 0,0 at the top left. '#' starts a comment.
// Times never go backwards. The whole file is checked before the run starts. A replay
// written by --record is such a script.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/math.h"

namespace engine {
class Input;
class World;
}  // namespace engine

namespace app {

enum class ScriptAction {
    Press, Event, Tap, Down, Move, Up, Back, Suspend, Resume, Quit, KeyDown, KeyUp, Step, Seed, Key, Pad, PadDown, PadUp,
    Stick
};

struct ScriptLine {
    int lineNumber = 0;
    double atSeconds = 0;
    ScriptAction action = ScriptAction::Quit;
    std::string name;  // press, event, keydown, keyup
    // tap, down, move: fractions of the screen from the top left; kept in double so a
    // recorded pixel position comes back exactly.
    double x = 0;
    double y = 0;
    double stepSeconds = 0;  // step
    uint64_t seed = 0;       // seed
    int key = 0;             // keydown, keyup: an engine::Key
    std::vector<engine::Key> keys;  // key (Shift+Tab is two)
    engine::PadButton padButton = engine::PadButton::A;  // pad, paddown, padup
};

struct Script {
    std::vector<ScriptLine> lines;  // the input, in time order
    std::vector<ScriptLine> steps;  // the step lines, in time order
    std::optional<uint64_t> seed;
};

// The script's name for an engine key ("Left", "Escape", ...), or null.
const char* keyName(int key);

// Bytes of a script as messages show them: control bytes and broken UTF-8 escaped as
// \xNN, cut after `maxBytes` with the full length said.
std::string shownText(std::string_view text, size_t maxBytes = 64);

// On the first bad line returns false with "line N: …" in `error`. A leading UTF-8
// byte-order mark is skipped; `event` names must be flow events.
bool parseScript(std::string_view text, Script& out, std::string& error);
bool loadScript(const std::string& path, Script& out, std::string& error);

// Plays a script into the engine's input, frame by frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(Script script) : script_(std::move(script)) {}

    // Applies the actions due by `unscaledTime`, the unscaled time the coming frame will
    // have. Call after the frame's real input arrived and before the world steps.
    // A finger or key changes at most once a frame: a later action on it waits a frame,
    // and so does everything after it, keeping the script's order.
    void feed(engine::World& world, engine::Input& input, double unscaledTime);
    // The step of the frame that starts at `frameStartSeconds` (unscaled), when a step
    // line covers it.
    std::optional<double> stepAt(double frameStartSeconds);
    // Called with each press, event, suspend and resume as it is applied (the recorder).
    std::function<void(const ScriptLine&)> onApplied;
    bool finished() const {
        return next_ >= script_.lines.size() && !tapReleasePending_ && !backReleasePending_ && keyReleases_.empty() &&
               padReleases_.empty();
    }
    // Lines that failed when they ran (each said on stderr and traced as scriptError).
    int failedLines() const { return failedLines_; }
    const std::optional<uint64_t>& seed() const { return script_.seed; }

private:
    engine::Vec2 toPixels(const ScriptLine& line, const engine::Input& input) const;

    Script script_;
    size_t next_ = 0;
    size_t nextStep_ = 0;
    std::optional<double> step_;
    int failedLines_ = 0;
    bool fingerDown_ = false;
    bool tapReleasePending_ = false;
    bool backReleasePending_ = false;
    engine::Vec2 fingerAt_{0};
    bool padPlugged_ = false;
    std::vector<engine::Key> keyReleases_;
    std::vector<engine::PadButton> padReleases_;
};

}  // namespace app
