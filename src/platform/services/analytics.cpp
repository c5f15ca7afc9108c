#include "platform/services/analytics.h"

#include <array>
#include <cstdio>

#include "platform/engine/log.h"
#include "platform/engine/trace.h"

namespace services {
namespace {
// The last events sent, for tests to read back, in fixed room: an event sent mid-run does
// not allocate, and a long session does not grow the list for ever.
constexpr size_t kKept = 64;
constexpr size_t kRoom = 96;
struct Kept {
    std::array<std::array<char, kRoom>, kKept> text{};
    std::array<size_t, kKept> size{};
    size_t first = 0, count = 0;
};
Kept& kept() {
    static Kept k;
    return k;
}
}  // namespace

void Analytics::customEvent(std::string_view name) {
    if (name.empty()) {
        engine::log::warning("analytics: an event without a name was dropped");
        return;
    }
    Kept& k = kept();
    const size_t slot = (k.first + k.count) % kKept;
    if (k.count == kKept) k.first = (k.first + 1) % kKept;
    else ++k.count;
    k.size[slot] = std::min(name.size(), kRoom);
    name.copy(k.text[slot].data(), k.size[slot]);
    char line[kRoom + 16];
    const int n = std::snprintf(line, sizeof line, "analytics: %.*s", static_cast<int>(name.size()), name.data());
    if (n >= 0 && static_cast<size_t>(n) < sizeof line)
        engine::log::info(std::string_view(line, static_cast<size_t>(n)));
    else
        engine::log::info(std::string("analytics: ") + std::string(name));
    engine::trace::event("analytics", {{"name", name}});
}

std::vector<std::string> Analytics::sent() {
    const Kept& k = kept();
    std::vector<std::string> out;
    for (size_t i = 0; i < k.count; ++i) {
        const size_t slot = (k.first + i) % kKept;
        out.emplace_back(k.text[slot].data(), k.size[slot]);
    }
    return out;
}

void Analytics::clearForTests() { kept().first = kept().count = 0; }

}  // namespace services
