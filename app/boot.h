// How the game comes up inside the engine, and what the app draws over the scene.
#pragma once

namespace engine {
class World;
class DrawList2D;
}  // namespace engine

namespace app {

// Called once, before the first frame, after the command line was applied.
void bootGame(engine::World& world);

// The abilities' effects that the hazards and the scoring own (the saw blades and the
// freeze caster on their buddies, the blades' level, the freeze cooldown, the distance
// multiplier); part of bootGame, before any ability holder is made.
void installAbilityEffects();

// The 2D overlay to present on top of the scene this frame.
const engine::DrawList2D& gameOverlay();

}  // namespace app
