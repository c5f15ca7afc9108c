// Fills the hooks the daily word answers: the letter template (before the pools are
// filled), whether letters go on the slope, the module at menu load and its screen.
#pragma once

namespace engine {
class World;
}

namespace slopes {
void installDaily(engine::World& world);
}
