// The character select screen's rows of bench_render: the carousel with all 30 heads and
// the selected character's body turning, drawn over the slope as in the game (the menu's
// backdrop: the slope drawn once, then shown still), over the slope drawn every frame (as
// before the backdrop, the baseline), and alone.
#pragma once

namespace engine {
class World;
}
namespace render {
class SdlPresenter;
}

namespace benchrender {

enum class Behind { Backdrop, LiveSlope, Nothing };

// Builds the screen in `world` (once), measures `frames` frames in rounds, prints the row
// and returns its frames per second.
double selectScreenRow(render::SdlPresenter& presenter, engine::World& world, int frames, Behind behind);

// Destroys the screen as a game would (each part hears it goes, and leaves what it joined),
// before the bench starts another world.
void closeSelectScreen(engine::World& world);

}  // namespace benchrender
