// The character select screen's row of bench_render: the carousel with all 30 heads and
// the selected character's body turning, drawn over the slope as in the game, and alone.
#pragma once

namespace engine {
class World;
}
namespace render {
class SdlPresenter;
}

namespace benchrender {

// Builds the screen in `world` (once), measures `frames` frames in rounds and prints its rows.
void selectScreenRow(render::SdlPresenter& presenter, engine::World& world, int frames, bool withSlope);

// Destroys the screen as a game would (each part hears it goes, and leaves what it joined),
// before the bench starts another world.
void closeSelectScreen(engine::World& world);

}  // namespace benchrender
