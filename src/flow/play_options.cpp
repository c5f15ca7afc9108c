/*
 * Holds the two option records in memory, reads them on first use and copies their values into the
 * widget kit's flags. Getters and setters call load() first, so they work in any order and find
 * both records present; setters then save and apply.
 */
#include "flow/play_options.h"

#include <memory>

#include "persistence/data_container.h"
#include "persistence/data_serializer.h"
#include "persistence/value_containers.h"
#include "platform/engine/trace.h"
#include "platform/ui/accessibility.h"

namespace slopes {

namespace {
std::unique_ptr<BoolContainer> g_motion;
std::unique_ptr<IntContainer> g_text;

// A missing record counts as off, which is how resetForTests clears both flags.
void apply() {
    ::ui::Accessibility::reducedMotion = g_motion && g_motion->data;
    ::ui::Accessibility::largeText = g_text && g_text->data == 1;
    engine::trace::event("playOptions", {{"reducedMotion", ::ui::Accessibility::reducedMotion},
                                         {"largeText", ::ui::Accessibility::largeText}});
}
}  // namespace

void PlayOptions::load() {
    if (!g_motion) {
        if (std::unique_ptr<BoolContainer> stored = DataSerializer::load<BoolContainer>(REDUCED_MOTION_PATH)) {
            g_motion = std::move(stored);
        } else {
            // Nothing chosen yet: follow the system until the player picks.
            g_motion = std::make_unique<BoolContainer>();
            g_motion->path = REDUCED_MOTION_PATH;
            // Not saved here, so the system is asked again at the next start until
            // setReducedMotion writes a record.
            g_motion->data = systemPrefersReducedMotion && systemPrefersReducedMotion();
        }
    }
    if (!g_text) g_text = DataContainer::create<IntContainer>(TEXT_SIZE_PATH);
    apply();
}

bool PlayOptions::reducedMotion() {
    load();
    return g_motion->data;
}

void PlayOptions::setReducedMotion(bool on) {
    load();
    g_motion->data = on;
    g_motion->save();
    apply();
}

bool PlayOptions::largeText() {
    load();
    // Stored numbers other than 1 read as normal size.
    return g_text->data == 1;
}

void PlayOptions::setLargeText(bool on) {
    load();
    g_text->data = on ? 1 : 0;
    g_text->save();
    apply();
}

void PlayOptions::resetForTests() {
    g_motion.reset();
    g_text.reset();
    apply();
}

}  // namespace slopes
