// A dialog's look ("KavrinDialog/..."): no crash building the view from it.
#include "fuzz_support.h"
#include "platform/engine/world.h"
#include "platform/ui/kit.h"
#include "ui/kavrin_dialog.h"

// Initialises the UI kit once per process, then for each input replaces the dialog file, resets
// the world, registers the templates and instantiates the dialog, whose result is ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool kit = ui::Kit::get().init();
    (void)kit;
    fuzz::useScratchResources();
    fuzz::writeResource("KavrinDialog/KavrinTwoButtonDialogUI", data, size);
    engine::World::reset();
    slopes::registerDialogTemplates(engine::world());
    engine::world().instantiate("KavrinDialog/KavrinTwoButtonDialogUI");
    return 0;
}
