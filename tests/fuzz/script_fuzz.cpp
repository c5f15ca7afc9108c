// The --script reader: any bytes give a script whose every line holds, or one message
// "line N: ..." naming where it went wrong.
#include <cmath>
#include <string>
#include <string_view>

#include "app/script.h"
#include "fuzz_support.h"

// A refused script only has its message checked; an accepted one has its lines and its steps
// checked separately.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    app::Script script;
    std::string error;
    if (!app::parseScript(text, script, error)) {
        if (error.rfind("line ", 0) != 0) fuzz::finding("an error without its line: " + error);
        return 0;
    }
    double previous = 0;
    for (const app::ScriptLine& l : script.lines) {
        // Equal times pass, and starting from 0 rules out negative ones. The negated comparison
        // also catches NaN, while infinity needs isfinite.
        if (!(l.atSeconds >= previous) || !std::isfinite(l.atSeconds)) fuzz::finding("times out of order");
        previous = l.atSeconds;
        if (!(l.x >= 0 && l.x <= 1 && l.y >= 0 && l.y <= 1)) fuzz::finding("a position off the screen");
        if ((l.action == app::ScriptAction::KeyDown || l.action == app::ScriptAction::KeyUp) && !app::keyName(l.key))
            fuzz::finding("a key with no name");
    }
    // The bound sits just above 0.1 so that rounding in a 0.1 second step is no finding, while
    // 0.11 is.
    for (const app::ScriptLine& s : script.steps)
        if (!(s.stepSeconds > 0 && s.stepSeconds <= 0.1000001)) fuzz::finding("a step out of range");
    return 0;
}
