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
//   step S              frames that start at this time or later advance by S seconds
//                       (over --dt and the real clock), until the next step line
//   seed N              seeds the run as --seed N does (unless --seed is given); once
//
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

#include "platform/engine/math.h"

namespace engine {
class Input;
class World;
}  // namespace engine

namespace app {

enum class ScriptAction { Press, Event, Tap, Down, Move, Up, Back, Suspend, Resume, Quit, KeyDown, KeyUp, Step, Seed };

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
    bool finished() const { return next_ >= script_.lines.size() && !tapReleasePending_ && !backReleasePending_; }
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
};

}  // namespace app
