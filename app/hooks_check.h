// The hooks check: after bootGame every hook a lower folder declares for a higher one to
// fill must be filled, unless it is listed as waiting on work not built yet (with why).
// The driver traces the result as {"event":"hooks","empty":[...],"waiting":[...]} and logs
// each empty hook as an error; a whole-game test fails naming any.
#pragma once

#include <string>
#include <vector>

namespace app {

struct Hook {
    std::string name;  // "FlowHooks::adShow"
    bool (*filled)();
};

struct WaitingHook {
    std::string name;
    std::string reason;
};

const std::vector<Hook>& declaredHooks();
const std::vector<WaitingHook>& waitingHooks();
// The names of the empty hooks that are not waiting.
std::vector<std::string> emptyHooks();

}  // namespace app
