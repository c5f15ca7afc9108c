// The autopilot behind --bot: it plays like a person. On the menus it presses what a
// player would (play, its steering mode on the first start, skip the end-of-run wait, play
// again); on the slope it looks at what lies ahead of the skier (obstacles and coins
// within sight) and steers with one finger, by drag or on the slider. It sees what a
// player sees: the skier (where it is and where it heads) and the objects in front of it,
// never the game's steering target. Its reactions are those of a person, not a machine: it
// looks only so far ahead, decides ten times a second and now and then lets its attention
// slip, so it dies sometimes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/engine/math.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"

namespace engine {
class Camera;
class Input;
class Transform;
class World;
}  // namespace engine

namespace ui {
class Widget;
}

namespace slopes {

class Controller;

class Autopilot {
public:
    explicit Autopilot(uint64_t seed);
    // Adds this frame's touches or presses, before the world steps.
    void feed(engine::World& world, engine::Input& input);

    // The steering mode it picks on the input-select screen; with `insist`, a save that
    // chose the other mode is switched in the options first.
    void setSteering(bool slider, bool insist);

    // How far ahead of the skier it looks, units down the slope.
    static constexpr float SIGHT = 17;
    static constexpr float DECISION_SECONDS = 0.1f;
    // Chance per decision that its attention slips for LAPSE_SECONDS.
    static constexpr float LAPSE_CHANCE = 0.006f;
    static constexpr float LAPSE_SECONDS = 0.9f;
    // The steering finger's height on the screen, a fraction from the bottom.
    static constexpr float FINGER_ROW = 0.2f;

    // What it reacts to on the slope (obstacles, coins, buddy pickups). Passing within an object's half width (if counted)
    // plus `margin` costs `weight`, less the farther ahead it is; weight < 0 draws it there.
    // Close objects with a `crossingWeight` also cost that to steer across.
    struct SightRule {
        const char* what;
        engine::LayerMask layers;
        float minHalfWidth;  // the row is for objects wider than this
        float weight;
        float falloff;  // cost = weight / (1 + falloff * units ahead)
        float margin;
        bool countsWidth;
        float crossingWeight;
    };
    static std::span<const SightRule> sightRules();

    float target() const { return target_; }
    // The steering target that avoids what lies ahead (public for tests).
    float chooseTarget(engine::World& world, const engine::Vec3& skier, float current);
    // The target a player reads off the skier: it heads for it, from where it is.
    static std::optional<float> seenTarget(const engine::Transform& skier);
    // Slider mode: where the thumb goes (pixels from the bottom left), low in the slider's
    // area, for the skier to head for the slope's x `slopeX`: straight below where that x
    // shows on the skier's row (`skierZ`), kept on the screen; at screen height `rowY`
    // (pixels from the bottom), or FINGER_ROW of the screen when it is negative.
    static engine::Vec2 sliderPoint(const engine::Camera& camera, engine::Vec2 screen, float slopeX, float skierZ,
                                    float rowY = -1);

private:
    // Found once and kept while its object lives and stays active; looked up again after.
    template <class T>
    struct Kept {
        uint64_t world = 0;
        uint32_t object = 0;
        T* component = nullptr;
        bool valid(const engine::World& w) const;
    };
    Controller* skierController(engine::World& world);
    const ui::Widget* sliderThumb(engine::World& world);

    // Seen twice, a moving object shows how it moves (units a second; zero the first time).
    engine::Vec3 velocityOf(const engine::Collider& collider, const engine::Vec3& at, double now);
    void menus(engine::World& world, int stateId, double now);
    void steer(engine::World& world, engine::Input& input, double now);
    void watchSkier(const Controller& controller, float dt);
    void drag(engine::Input& input, const engine::Camera& camera);
    void slide(engine::Input& input, const engine::Camera& camera, const ui::Widget* thumb);
    void liftFinger(engine::Input& input);
    bool fingerStillDown(const engine::Input& input);

    engine::Random random_;
    Kept<Controller> controller_;
    Kept<const ui::Widget> thumb_;
    bool wantSlider_ = false;
    bool insist_ = false;
    bool switchTried_ = false;
    int lastState_ = -1;
    double stateSince_ = 0;
    double lastAction_ = -10;
    double nextDecision_ = 0;
    double lapseUntil_ = -1;
    float target_ = 0;
    // Its idea of where the skier is steering for: its own finger's work, checked against
    // the skier whenever the skier's heading has caught up.
    float believed_ = 0;
    float pending_ = 0;        // drag: the part of the last decision still to move
    float sliderBias_ = 0;     // slider: how far the target sits from the slope under the thumb
    // Moving objects it saw last, to tell how they move.
    struct Sighting {
        const engine::Collider* collider = nullptr;
        engine::Vec3 at{0};
        double when = 0;
    };
    std::array<Sighting, 64> sightings_{};
    size_t nextSighting_ = 0;
    double lastLookAt_ = -1;
    float lastLookZ_ = 0;
    engine::Vec3 lastForward_{0, 0, -1};
    int settleFrames_ = 0;
    bool fingerDown_ = false;
    bool fingerJustDown_ = false;
    engine::Vec2 finger_{0};
};

}  // namespace slopes
