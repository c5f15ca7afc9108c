// Analytics: named custom events ("buy:Cat", "complete_missionset:3"). No analytics
// network is reachable from here, so events go to the log and the trace, and tests can
// read back what was sent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace services {

class Analytics {
public:
    // Sends one custom event. An empty name is dropped with a warning.
    static void customEvent(std::string_view name);

    // The events sent since the last clear, oldest first (tests): the last 64, each cut
    // at 96 characters.
    static std::vector<std::string> sent();
    static void clearForTests();
};

}  // namespace services
