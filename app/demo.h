// `slopes --demo`: the renderer's showcase instead of the game. A skier streams down a slope
// past one of every course object, under a widget panel with text and icons and a button
// that counts its clicks ("DemoButton", so scripts can press it).
#pragma once

namespace engine {
class World;
}

namespace app {

void bootDemo(engine::World& world);

}  // namespace app
