#include "platform/web/web_gamepad.h"

#include <emscripten.h>

#include <array>

// Fills buttons (one bit each, in the standard mapping's order) and the left stick (x, y
// with y down); returns how many pads are connected. Pads that the page has not seen a
// button of yet are not listed by the browser.
EM_JS(int, slopes_read_pads, (int* buttons, float* axes), {
    var pads = (navigator.getGamepads && navigator.getGamepads()) || [];
    var bits = 0, count = 0, bx = 0, by = 0;
    for (var i = 0; i < pads.length; ++i) {
        var p = pads[i];
        if (!p || !p.connected) continue;
        ++count;
        for (var b = 0; b < p.buttons.length && b < 17; ++b)
            if (p.buttons[b].pressed) bits |= 1 << b;
        var x = p.axes.length > 0 ? p.axes[0] : 0, y = p.axes.length > 1 ? p.axes[1] : 0;
        if (x * x + y * y > bx * bx + by * by) { bx = x; by = y; }
    }
    HEAP32[buttons >> 2] = bits;
    HEAPF32[axes >> 2] = bx;
    HEAPF32[(axes >> 2) + 1] = by;
    return count;
});

EM_JS(int, slopes_prefers_reduced_motion, (), {
    return (window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches) ? 1 : 0;
});

namespace web {

namespace {
using engine::PadButton;
// The standard mapping's button indices.
struct Mapped {
    int index;
    PadButton button;
};
constexpr std::array<Mapped, 12> kButtons = {{{0, PadButton::A},
                                              {1, PadButton::B},
                                              {2, PadButton::X},
                                              {3, PadButton::Y},
                                              {4, PadButton::LeftShoulder},
                                              {5, PadButton::RightShoulder},
                                              {8, PadButton::Back},
                                              {9, PadButton::Start},
                                              {12, PadButton::DPadUp},
                                              {13, PadButton::DPadDown},
                                              {14, PadButton::DPadLeft},
                                              {15, PadButton::DPadRight}}};
int g_previous = 0;
}  // namespace

void pollGamepads(engine::Input& input) {
    int bits = 0;
    float axes[2] = {0, 0};
    const int count = slopes_read_pads(&bits, axes);
    for (const Mapped& m : kButtons) {
        const bool now = (bits >> m.index) & 1, before = (g_previous >> m.index) & 1;
        if (now && !before) input.padButtonPressed(m.button);
        if (!now && before) input.padButtonReleased(m.button);
    }
    g_previous = bits;
    input.setPadStick({axes[0], -axes[1]});
    input.setPadsConnected(count);
}

bool prefersReducedMotion() { return slopes_prefers_reduced_motion() != 0; }

}  // namespace web
