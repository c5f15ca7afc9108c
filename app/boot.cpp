#include "app/boot.h"

#include "course/course_templates.h"
#include "flow/startup.h"
#include "persistence/data_serializer.h"
#include "platform/engine/trace.h"
#include "platform/engine/draw2d.h"
#include "platform/engine/world.h"
#include "platform/render/course_meshes.h"
#include "platform/ui/ui_root.h"
#include "skier/autopilot.h"
#include "skier/run_report.h"
#include "skier/skier_scene.h"
#include "app/bot.h"
#include "platform/engine/automation.h"

namespace app {

void bootGame(engine::World& world) {
    // Every record written goes into the trace.
    static const char saveToken = 0;
    slopes::DataSerializer::recordSavedEvent().removeOwner(&saveToken);
    slopes::DataSerializer::recordSavedEvent().add(
        &saveToken, [](std::string_view key) { engine::trace::event("save", {{"key", key}}); });
    // Meshes first: the course templates look their meshes up by name.
    render::registerCourseMeshes();
    slopes::registerCourseTemplates(world);
    slopes::flow::addSceneContents(slopes::InitSceneLoader::SCENE_GAME,
                                   [](engine::World& w) { w.instantiate("Level"); });
    slopes::installSkier();
    slopes::RunReport::install();
    static slopes::Autopilot autopilot(engine::automation::launchSettings().seed);
    autopilot.setSteering(app::botSettings().slider, app::botSettings().steeringGiven);
    app::setAutopilot([](engine::World& w, engine::Input& in) { autopilot.feed(w, in); });
    // Once, before anything saves: a folder that cannot be written is said now, not at
    // every save.
    slopes::DataSerializer::checkFolderWritable();
    slopes::flow::bootGame(world);
}

const engine::DrawList2D& gameOverlay() {
    // Refilled each frame; the list keeps its capacity, so steady frames do not allocate.
    static engine::DrawList2D overlay;
    overlay.clear();
    ui::buildDrawList(overlay);
    return overlay;
}

}  // namespace app
