/*
 * Steps a particle emitter through whole world frames and checks how many particles live, where
 * they are and when emission ends. Most tests use a lifetime of one second and frames of 0.1 s, so
 * the expected counts follow from rate times time. The fixture empties the world before each test,
 * and its make function returns an emitter that is already playing.
 */
#include "platform/engine/particles.h"

#include <gtest/gtest.h>

#include "platform/engine/world.h"

using namespace engine;

namespace {

class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override { World::reset(); }
    ParticleEmitter* make(float rate = 10, float distanceRate = 0) {
        GameObject* o = w.createObject("fx");
        auto* e = o->addComponent<ParticleEmitter>();  // plays on enable
        e->rateOverTime = rate;
        e->rateOverDistance = distanceRate;
        e->startLifetime = 1.0f;
        return e;
    }
    void step(float dt = 0.1f) { w.step(dt, dt); }
    World& w = World::get();
};

TEST_F(ParticlesTest, RateOverTimeAndLifetime) {
    ParticleEmitter* e = make(10);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(e->aliveCount(), 5);  // 10 a second for half a second
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(e->aliveCount(), 10);  // steady state: rate x lifetime
    e->stop();
    EXPECT_FALSE(e->isEmitting());
    EXPECT_TRUE(e->isAlive());
    // The lifetime is 1 s, so 1.1 s without emission outlasts even the youngest particle.
    for (int i = 0; i < 11; ++i) step();
    EXPECT_EQ(e->aliveCount(), 0);
    EXPECT_FALSE(e->isAlive());
}

TEST_F(ParticlesTest, RateOverDistanceCountsOnlyMovement) {
    ParticleEmitter* e = make(0, 2);  // two per unit
    step();
    EXPECT_EQ(e->aliveCount(), 0);
    for (int i = 0; i < 5; ++i) {
        // Half a unit at two particles per unit gives one particle a step, five in all.
        e->transform().translate(Vec3(0, 0, -0.5f));
        step();
    }
    EXPECT_EQ(e->aliveCount(), 5);
    // A jump to a far place (a pooled object moved for reuse) cannot burst past capacity.
    e->transform().setPosition(Vec3(0, 0, -1000));
    step();
    EXPECT_LE(e->aliveCount(), e->capacity());
}

TEST_F(ParticlesTest, EmitClearAndCapacity) {
    ParticleEmitter* e = make(0);
    e->setCapacity(8);
    e->emit(5);
    EXPECT_EQ(e->aliveCount(), 5);
    e->emit(5);
    EXPECT_EQ(e->aliveCount(), 8);  // as many as fit
    e->clear();
    EXPECT_EQ(e->aliveCount(), 0);
    e->stop();
    e->emit(3);  // emit works while stopped
    EXPECT_EQ(e->aliveCount(), 3);
    EXPECT_TRUE(e->isAlive());
}

TEST_F(ParticlesTest, ParticlesMoveAgeAndColourOverLife) {
    ParticleEmitter* e = make(0);
    e->startSpeed = 2.0f;
    e->direction = Vec3(0, 1, 0);
    e->spreadDegrees = 0;
    e->gravity = Vec3(0, -1, 0);
    e->useColorOverLifetime = true;
    e->colorOverLifetime = Gradient::twoColor(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    e->transform().setPosition(Vec3(3, 0, 0));
    e->emit(1);
    step(0.5f);
    const Particle& p = e->particles()[0];
    EXPECT_NEAR(p.age, 0.5f, 1e-6f);
    EXPECT_NEAR(p.position.x, 3.0f, 1e-4f);
    // Gravity first takes the speed from 2 to 2 - 1 * 0.5 = 1.5, and half a second at that speed
    // gives 0.75.
    EXPECT_NEAR(p.position.y, (2.0f - 0.5f) * 0.5f, 1e-4f);  // velocity after gravity, times dt
    // Half of the one-second life is over, so alpha is halfway from 1 to 0.
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_EQ(e->worldPosition(0), p.position);
}

TEST_F(ParticlesTest, NotLoopingStopsAfterItsDuration) {
    ParticleEmitter* e = make(10);
    e->looping = false;
    // At 10 a second, 0.3 s yields 3 particles, and they are still alive after the ten steps.
    e->durationSeconds = 0.3f;
    e->play();
    for (int i = 0; i < 10; ++i) step();
    EXPECT_FALSE(e->isPlaying());
    EXPECT_EQ(e->aliveCount(), 3);
}

TEST_F(ParticlesTest, ReenablingRestartsClearedAndPausedTimeFreezes) {
    ParticleEmitter* e = make(10);
    for (int i = 0; i < 5; ++i) step();
    e->gameObject().setActive(false);
    step();
    e->gameObject().setActive(true);
    EXPECT_EQ(e->aliveCount(), 0);
    EXPECT_TRUE(e->isPlaying());
    // A zero time scale turns the real time passed to step into no game time, so a playing emitter
    // has nothing to emit for.
    w.setTimeScale(0);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(e->aliveCount(), 0);
}

TEST_F(ParticlesTest, EffectsNeverDrawFromTheSharedRandomSource) {
    Random::shared().setSeed(5);
    // A second generator with the same seed. If the emitter took even one number from the shared
    // source, the two would be out of step at the last line.
    Random reference(5);
    ParticleEmitter* e = make(100);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_GT(e->aliveCount(), 0);
    EXPECT_EQ(Random::shared().nextUInt(), reference.nextUInt());
}

}  // namespace
