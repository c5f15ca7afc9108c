// The autopilot behind --bot: plays like a person, through the same touches and presses
// a player has, seeing what is on screen plus the objects ahead of the skier.
//
// The game registers its autopilot at boot (setAutopilot); createBot() runs before boot,
// so the bot it returns forwards each frame to whatever was registered.
#pragma once

#include <functional>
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

using AutopilotFeed = std::function<void(engine::World&, engine::Input&)>;
// The game's autopilot (slopes::Autopilot::feed), registered by bootGame.
void setAutopilot(AutopilotFeed feed);

// How the autopilot steers, from the command line (--bot-steering); set before boot.
struct BotSettings {
    bool slider = false;         // slider mode, else drag
    bool steeringGiven = false;  // asked for: the bot switches an earlier choice in the options
};
void setBotSettings(BotSettings settings);
const BotSettings& botSettings();

std::unique_ptr<Bot> createBot();
bool botAvailable();

}  // namespace app
