/*
 * Turns a bare object by hand and checks that the spine, hand, ski spray and ski sound under it
 * answer to its yaw. All of them are pointed at the same root transform, so turn() sets the input
 * and run() steps the world until the eased values settle. SetUp builds the components, steps once
 * and only then switches the spray and the sound on. The later tests put the same scene through a
 * near miss, a head start, low quality and a death.
 */
#include "audio/audio_manager.h"
#include "quality/game_quality.h"
#include "skier/body_joint_rotate.h"
#include "skier/hand_animator.h"
#include "skier/ski_audio.h"
#include "skier/ski_particles.h"
#include "skier/skier_body.h"
#include "skier_fixture.h"

using namespace slopes;
using namespace slopes::testing;
using engine::Vec3;

namespace {

// A stand-in skier turned by hand, with one of each body component on it.
class BodyAnimationTest : public SkierScene {
protected:
    engine::GameObject* root = nullptr;
    BodyJointRotate* spine = nullptr;
    HandAnimator* hand = nullptr;
    SkiParticles* left = nullptr;
    SkiParticles* right = nullptr;
    SkiAudio* sound = nullptr;
    AudioSource* source = nullptr;

    void SetUp() override {
        SkierScene::SetUp();
        engine::World& w = engine::world();
        w.createObject("AudioManager")->addComponent<AudioManager>();
        AudioManager::init();
        root = w.createObject("Model");
        spine = w.createObject("Spine", &root->transform())->addComponent<BodyJointRotate>();
        spine->root = &root->transform();
        // The curve climbs from 0 to 1 at its middle and falls back to 0; the multiplier below
        // makes that a roll peaking at 20 degrees.
        spine->nearmissCurve = engine::AnimationCurve{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
        spine->nearmissAngleMultiplier = 20;
        hand = w.createObject("Hand", &root->transform())->addComponent<HandAnimator>();
        hand->root = &root->transform();
        // With 1 at the far end, the hand's local z reads directly as its pose blend.
        hand->localPositionMax = Vec3(0, 0, 1);
        left = spray(true);
        right = spray(false);
        engine::GameObject* audio = w.createObject("SkiAudio", &root->transform());
        source = audio->addComponent<AudioSource>();
        sound = audio->addComponent<SkiAudio>();
        sound->target = &root->transform();
        sound->source = source;
        // Set before the first step, so the components start with a skier facing down the slope
        // and not one turned right round at yaw 0.
        turn(0);
        step();
        left->switchOn();
        right->switchOn();
        sound->startPlaying();
    }
    void TearDown() override {
        // The mixer this test's sounds used goes before the process's world at exit: let
        // go of every channel now, and leave later tests without a mixer, as they were.
        engine::World::reset();
        AudioSource::backend = nullptr;
        SkierScene::TearDown();
    }
    SkiParticles* spray(bool isLeft) {
        engine::GameObject* o = engine::world().createObject(isLeft ? "SprayL" : "SprayR", &root->transform());
        auto* s = o->addComponent<SkiParticles>();
        s->emitter = o->addComponent<engine::ParticleEmitter>();
        s->target = &root->transform();
        s->left = isLeft;
        return s;
    }
    // Yaw 180 plus the turn: the skier's heading down the slope.
    void turn(float degrees) { root->transform().setRotation(engine::euler(Vec3(0, 180 + degrees, 0))); }
};

struct Heading {
    float turnDegrees;
    float lean;
    float volume;
    // A negative leftSpeed leaves the spray's speed unchecked for that row.
    float leftRate, leftSpeed;
    float rightRate;
    float hand;
};

TEST_F(BodyAnimationTest, TheBodyAnswersHowHardTheSkierTurns) {
    // Volume climbs from 0.05 to 0.45 over 65 degrees, and the hand target is degrees / 90 + 0.5,
    // so -70 gives -25 / 90. The outer ski's rate is a fifth of the angle, 70 / 5 = 14, while the
    // inner one stays at 2.
    const Heading table[] = {
        // straight: no lean, hands mid-way, both skis throw a little, the sound at its quietest
        {0, 0, 0.05f, 2, SkiParticles::defaultStartSpeed, 2, 0.5f},
        // hard left (past 65 degrees): the left ski is the outer one
        {-70, -45, 0.45f, 14, 8.4f, 2, -25.0f / 90},
        {-65, -45, 0.45f, 13, 7.8f, 2, -20.0f / 90},
        // a gentle right turn: half-way volume blend, the right ski outer
        {20, 20, 0.05f + 0.4f * 20 / 65, 2, -1, 4, 20.0f / 90 + 0.5f},
    };
    // The rows share one scene, each starting from the pose the last one left, so two seconds must
    // cover the largest change. For the volume that is 0.4, or 0.16 seconds at 2.5 a second.
    for (const Heading& h : table) {
        turn(h.turnDegrees);
        run(2.0f);
        EXPECT_NEAR(spine->target, h.lean, 1e-3f) << h.turnDegrees;
        EXPECT_NEAR(sound->targetVolume, h.volume, 1e-3f) << h.turnDegrees;
        EXPECT_NEAR(source->volume, h.volume, 1e-3f) << "reached at 2.5 a second" << h.turnDegrees;
        EXPECT_NEAR(left->emissionRate, h.leftRate, 1e-3f) << h.turnDegrees;
        if (h.leftSpeed > 0) {
            EXPECT_NEAR(left->emitter->startSpeed.max, h.leftSpeed, 1e-3f) << h.turnDegrees;
        }
        EXPECT_NEAR(right->emissionRate, h.rightRate, 1e-3f) << h.turnDegrees;
        EXPECT_NEAR(hand->handTarget, h.hand, 1e-3f) << h.turnDegrees;
        EXPECT_NEAR(hand->transform().localPosition().z, std::clamp(h.hand, 0.0f, 1.0f), 1e-3f) << "the pose blend is clamped";
        // The signed difference lets a lean of -45 match even where the Euler angle reads 315.
        EXPECT_NEAR(engine::deltaAngle(0, spine->transform().localEulerAngles().z), h.lean, 0.05f) << h.turnDegrees;
    }
}

TEST_F(BodyAnimationTest, ANearMissRollLastsHalfASecondThenTheLeanResumes) {
    turn(30);
    run(0.5f);
    spine->onNearMiss();
    // Half of the roll's half second: the curve stands at 1, so the roll is 1 * 20 degrees in
    // place of the 30 degree lean.
    run(0.25f);
    EXPECT_TRUE(spine->nearMissed);
    EXPECT_NEAR(engine::deltaAngle(0, spine->transform().localEulerAngles().z), 20, 1.0f) << "the curve's peak";
    run(0.3f);
    EXPECT_FALSE(spine->nearMissed);
    run(0.1f);
    EXPECT_NEAR(engine::deltaAngle(0, spine->transform().localEulerAngles().z), 30, 0.05f);
}

TEST_F(BodyAnimationTest, AHeadStartPitchesTheSpineForwardAndRocksIt) {
    Controller::headstarting = true;
    run(2.0f);
    const float pitch = engine::deltaAngle(0, spine->transform().localEulerAngles().x);
    EXPECT_NEAR(spine->additionBase, 30, 1e-3f);
    EXPECT_LE(std::abs(pitch - 30), 10.01f);
    EXPECT_FLOAT_EQ(sound->targetVolume, 0) << "the skis fall silent";
    EXPECT_FLOAT_EQ(left->emissionRate, 0);
    Controller::headstarting = false;
    run(0.5f);
    // Half a second takes off 20 degrees: a pitch of 35 comes down to 15, and one under 20 stops
    // at 0.
    EXPECT_NEAR(spine->additionx, std::max(0.0f, pitch - 20), 1.0f) << "fading at 40 degrees a second";
}

TEST_F(BodyAnimationTest, InLowQualityTheSprayStaysOff) {
    GameQuality::setUsingLowQuality(true);
    left->switchOn();
    EXPECT_FALSE(left->gameObject().activeSelf());
    // clearProcessState leaves this setting alone, so the test has to put it back itself.
    GameQuality::setUsingLowQuality(false);
    left->switchOn();
    EXPECT_TRUE(left->gameObject().activeSelf());
    left->onPlayerDead();
    run(0.2f);
    EXPECT_FLOAT_EQ(left->emissionRate, 0);
}

}  // namespace
