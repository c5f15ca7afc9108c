// The snow a ski throws: a little all the time, much more from the outer ski in a turn,
// emitted per unit of distance skied. Off during a head start, off in low quality.
#pragma once

#include "platform/engine/particles.h"
#include "platform/engine/object.h"

namespace slopes {

class SkiParticles : public engine::Component {
public:
    // The engine may tear a world down without onDestroy: leave no handler behind.
    ~SkiParticles() override { unsubscribe(); }
    engine::Transform* target = nullptr;
    bool left = false;
    float emissionRate = 0;
    static constexpr float defaultStartSpeed = 1;
    static constexpr float STRAIGHT_RATE = 2;
    static constexpr float STRAIGHT_TOLERANCE = 0.01f;  // degrees
    engine::ParticleEmitter* emitter = nullptr;

    void awake() override;
    void onDestroy() override;
    void onEnable() override;
    void update() override;

    // Handlers (public so the skier's tests can drive them).
    void onPlayerDead();
    void switchOff();
    void switchOn();
    bool running() const { return running_; }

private:
    void setRate(float rate);
    bool running_ = false;
    void unsubscribe();
};

}  // namespace slopes
