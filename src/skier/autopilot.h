// The autopilot behind --bot: it plays like a person. On the menus it presses what a
// player would (play, drag steering on the first start, skip the end-of-run wait, play
// again); on the slope it looks at what lies ahead of the skier (obstacles and coins
// within sight) and steers with one finger in drag mode. Its reactions are those of a
// person, not a machine: it looks only so far ahead, decides ten times a second and now
// and then lets its attention slip, so it dies sometimes.
#pragma once

#include <cstdint>

#include "platform/engine/math.h"
#include "platform/engine/random.h"

namespace engine {
class Input;
class World;
}  // namespace engine

namespace slopes {

class Controller;

class Autopilot {
public:
    explicit Autopilot(uint64_t seed);
    // Adds this frame's touches or presses, before the world steps.
    void feed(engine::World& world, engine::Input& input);

    // How far ahead of the skier it looks, units down the slope.
    static constexpr float SIGHT = 17;
    static constexpr float DECISION_SECONDS = 0.1f;
    // Chance per decision that its attention slips for LAPSE_SECONDS.
    static constexpr float LAPSE_CHANCE = 0.006f;
    static constexpr float LAPSE_SECONDS = 0.9f;

    float target() const { return target_; }
    // The steering target that avoids what lies ahead (public for tests).
    float chooseTarget(engine::World& world, const engine::Vec3& skier, float current);

private:
    void menus(engine::World& world, int stateId, double now);
    void steer(engine::World& world, engine::Input& input, double now);
    void liftFinger(engine::Input& input);

    engine::Random random_;
    int lastState_ = -1;
    double stateSince_ = 0;
    double lastAction_ = -10;
    double nextDecision_ = 0;
    double lapseUntil_ = -1;
    float target_ = 0;
    bool fingerDown_ = false;
    engine::Vec2 finger_{0};
};

}  // namespace slopes
