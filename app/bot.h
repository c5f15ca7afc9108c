// The autopilot behind --bot: plays like a person, through the same touches and presses
// a player has, seeing what is on screen plus the objects ahead of the skier.
#pragma once

#include <memory>

namespace engine {
class Input;
class World;
}  // namespace engine

namespace app {

class Bot {
public:
    virtual ~Bot() = default;
    // Called every frame after the real input and the script were fed in and before the
    // world steps; adds this frame's touches to `input` or presses widgets.
    virtual void feed(engine::World& world, engine::Input& input) = 0;
};

// Null while this build has no autopilot.
std::unique_ptr<Bot> createBot();
bool botAvailable();

}  // namespace app
