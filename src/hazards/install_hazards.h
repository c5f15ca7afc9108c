// The hazards' part of the game: at boot the moving obstacles' templates (before the
// course registers its plain ones), then the near-miss zone on the skier, the counters,
// the trace lines and the hooks of the special pieces and the run report.
#pragma once

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace slopes {

// Call before registerCourseTemplates.
void registerHazards(engine::World& world);
// Call after installSkier.
void installHazards();
// Fills the special pieces' and run report's hooks (part of installHazards).
void installHazardHooks();

// The near-miss zone: a trigger body around the skier carrying the NearMissDetector.
engine::GameObject* buildNearMissZone(engine::World& world, engine::GameObject& skier);

}  // namespace slopes
