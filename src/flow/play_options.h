// The comfort options beside the graphics and sound settings, each a record of its own:
// "reducedMotion" (a BoolContainer) and "textSize" (an IntContainer: 0 normal, 1 large).
// Loading applies them to the widget kit; with no reducedMotion record yet, the system's
// wish (the browser's prefers-reduced-motion) decides.
#pragma once

#include <functional>

namespace slopes {

class PlayOptions {
public:
    static constexpr const char* REDUCED_MOTION_PATH = "reducedMotion";
    static constexpr const char* TEXT_SIZE_PATH = "textSize";

    // Platform: whether the system asks for less motion. Unset: it does not.
    static inline std::function<bool()> systemPrefersReducedMotion;

    // Reads both records (once; later calls re-apply) and applies them.
    static void load();
    static bool reducedMotion();
    static void setReducedMotion(bool on);
    static bool largeText();
    static void setLargeText(bool on);

    // Forgets the records and puts the kit back to its defaults (tests, data wipe).
    static void resetForTests();
};

}  // namespace slopes
