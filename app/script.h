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
//
// X and Y are fractions of the screen, 0,0 at the top left. '#' starts a comment.
// Times never go backwards. The whole file is checked before the run starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace engine {
class Input;
class World;
}  // namespace engine

namespace app {

enum class ScriptAction { Press, Event, Tap, Down, Move, Up, Back, Suspend, Resume, Quit };

struct ScriptLine {
    int lineNumber = 0;
    double atSeconds = 0;
    ScriptAction action = ScriptAction::Quit;
    std::string name;  // press, event
    float x = 0;       // tap, down, move; fractions of the screen from the top left
    float y = 0;
};

struct Script {
    std::vector<ScriptLine> lines;
};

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
    bool finished() const { return next_ >= script_.lines.size() && !tapReleasePending_ && !backReleasePending_; }
    // Lines that failed when they ran (each said on stderr and traced as scriptError).
    int failedLines() const { return failedLines_; }

private:
    engine::Vec2 toPixels(const ScriptLine& line, const engine::Input& input) const;

    Script script_;
    size_t next_ = 0;
    int failedLines_ = 0;
    bool fingerDown_ = false;
    bool tapReleasePending_ = false;
    bool backReleasePending_ = false;
    engine::Vec2 fingerAt_{0};
};

}  // namespace app
