#include "app/boot.h"

#include "flow/startup.h"
#include "platform/engine/draw2d.h"
#include "platform/engine/world.h"
#include "platform/ui/ui_root.h"

namespace app {

void bootGame(engine::World& world) { slopes::flow::bootGame(world); }

const engine::DrawList2D& gameOverlay() {
    // Refilled each frame; the list keeps its capacity, so steady frames do not allocate.
    static engine::DrawList2D overlay;
    overlay.clear();
    ui::buildDrawList(overlay);
    return overlay;
}

}  // namespace app
