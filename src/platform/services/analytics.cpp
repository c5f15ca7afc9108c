#include "platform/services/analytics.h"

#include "platform/engine/log.h"
#include "platform/engine/trace.h"

namespace services {
namespace {
std::vector<std::string>& events() {
    static std::vector<std::string> list;
    return list;
}
}  // namespace

void Analytics::customEvent(std::string_view name) {
    if (name.empty()) {
        engine::log::warning("analytics: an event without a name was dropped");
        return;
    }
    events().emplace_back(name);
    engine::log::info(std::string("analytics: ") + std::string(name));
    engine::trace::event("analytics", {{"name", name}});
}

const std::vector<std::string>& Analytics::sent() { return events(); }

void Analytics::clearForTests() { events().clear(); }

}  // namespace services
