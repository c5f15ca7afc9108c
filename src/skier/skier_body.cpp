#include "skier/skier_body.h"

#include "audio/audio_source.h"
#include "buddies/follower.h"
#include "buddies/target_to_follow.h"
#include "platform/engine/mesh.h"
#include "platform/engine/particles.h"
#include "platform/engine/world.h"
#include "platform/render/procedural.h"
#include "skier/body_joint_rotate.h"
#include "skier/hand_animator.h"
#include "skier/ski_audio.h"
#include "skier/ski_particles.h"

namespace slopes {

using engine::GameObject;
using engine::Vec3;

namespace {

const engine::Color kSki{0.9f, 0.2f, 0.1f};
const engine::Color kPole{0.75f, 0.75f, 0.78f};

// The skis alone: the poles go with the hands.
engine::MeshId bareSkis() {
    engine::MeshLibrary& lib = engine::MeshLibrary::get();
    if (engine::MeshId id = lib.find("skis_bare"); id >= 0) return id;
    render::MeshBuilder b;
    for (float s : {-1.0f, 1.0f}) {
        b.append(render::box(Vec3(0.1f, 0.03f, 1.5f), kSki), render::trs(Vec3(s * 0.13f, 0.015f, 0.1f)));
        b.append(render::box(Vec3(0.1f, 0.03f, 0.15f), kSki), render::trs(Vec3(s * 0.13f, 0.05f, 0.88f), Vec3(-35, 0, 0)));
    }
    return lib.add("skis_bare", b.take());
}

// A pole held at its grip (the origin), reaching down and back to its basket.
engine::MeshId poleMesh() {
    engine::MeshLibrary& lib = engine::MeshLibrary::get();
    if (engine::MeshId id = lib.find("ski_pole_hand"); id >= 0) return id;
    render::MeshBuilder b;
    b.append(render::cylinder(0.015f, 0.95f, 5, kPole), render::trs(Vec3(0, -0.9f, -0.15f), Vec3(-10, 0, 0)));
    b.append(render::cylinder(0.05f, 0.01f, 8, engine::Color(0.2f, 0.2f, 0.2f)), render::trs(Vec3(0, -0.8f, -0.13f)));
    b.append(render::box(Vec3(0.05f, 0.12f, 0.05f), engine::Color(0.15f, 0.15f, 0.17f)), render::trs(Vec3(0, 0, 0)));
    return lib.add("ski_pole_hand", b.take());
}

// A near-miss roll: a quick tilt one way, a smaller one back, level again.
engine::AnimationCurve nearMissRoll() {
    return engine::AnimationCurve{{0, 0, 0, 0}, {0.25f, 1, 0, 0}, {0.6f, -0.35f, 0, 0}, {1, 0, 0, 0}};
}

BodyJointRotate* addJoint(engine::Transform& joint, engine::Transform& root, float multiplier, float maxAngle,
                          float rollDegrees, float offset) {
    auto* j = joint.gameObject().addComponent<BodyJointRotate>();
    j->root = &root;
    // Our models face +Z and are turned down the slope, so a turn's angle rolls them
    // the other way round: the sign makes them lean into the turn.
    j->angleMultiplier = multiplier;
    j->maxAngle = maxAngle;
    j->nearmissCurve = nearMissRoll();
    j->nearmissAngleMultiplier = rollDegrees;
    j->additionOffset = offset;
    return j;
}

void addHand(engine::World& w, engine::Transform& parent, engine::Transform& root, float side) {
    GameObject* hand = w.createObject(side < 0 ? "HandL" : "HandR", &parent);
    hand->addComponent<engine::MeshRenderer>()->mesh = poleMesh();
    auto* h = hand->addComponent<HandAnimator>();
    h->root = &root;
    h->invert = side > 0;
    // Back: pole planted behind; forward: reaching for the next plant.
    h->localPositionMin = Vec3(side * 0.42f, 0.5f, 0.32f);
    h->localPositionMax = Vec3(side * 0.42f, 0.58f, 0.55f);
    h->localEulersMin = engine::euler(Vec3(-25, 0, side * 8));
    h->localEulersMax = engine::euler(Vec3(20, 0, side * 8));
}

void addSpray(engine::World& w, engine::Transform& parent, engine::Transform& root, bool left) {
    GameObject* o = w.createObject(left ? "SprayL" : "SprayR", &parent);
    o->transform().setLocalPosition(Vec3(left ? 0.13f : -0.13f, 0.05f, -0.55f));
    auto* p = o->addComponent<engine::ParticleEmitter>();
    p->setCapacity(160);
    p->rateOverTime = 0;
    p->rateOverDistance = 0;
    p->startLifetime = {0.35f, 0.7f};
    p->startSpeed = SkiParticles::defaultStartSpeed;
    p->startSize = {0.18f, 0.42f};
    // A touch of blue-grey, or the spray vanishes against the snow it comes from.
    p->startColor = engine::Color(0.78f, 0.85f, 0.96f, 1.0f);
    p->useColorOverLifetime = true;
    p->colorOverLifetime = engine::Gradient::twoColor(engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 0));
    p->gravity = Vec3(0, -7, 0);
    // Up and out over the ski's outer edge.
    p->direction = Vec3(left ? 0.8f : -0.8f, 1.0f, -0.3f);
    p->spreadDegrees = 30;
    p->shapeRadius = 0.08f;
    auto* s = o->addComponent<SkiParticles>();
    s->target = &root;
    s->left = left;
    s->emitter = p;
}

}  // namespace

void SkierBody::onNearMiss() {
    for (BodyJointRotate* j : joints) j->onNearMiss();
}

void SkierBody::resetToDefault() {
    for (BodyJointRotate* j : joints) j->resetToDefault();
}

void SkierBody::nearMissOnCharacter() {
    engine::GameObject* skier = engine::world().find("Skier");
    auto* chain = skier ? skier->getComponent<TargetToFollow>() : nullptr;
    if (!chain) return;
    for (Follower* f : chain->followerObjects)
        if (f && f->isCharacter)
            if (auto* body = f->gameObject().getComponent<SkierBody>()) body->onNearMiss();
}

void addBodyAnimation(engine::World& w, GameObject& followerRoot) {
    engine::Transform& root = followerRoot.transform();
    engine::Transform* real = root.find("RealBody");
    if (!real) return;
    auto* body = followerRoot.addComponent<SkierBody>();
    if (engine::Transform* skis = real->find("Skis"))
        if (auto* r = skis->gameObject().getComponent<engine::MeshRenderer>()) r->mesh = bareSkis();
    engine::Transform* spine = real->find("Body");
    engine::Transform* upper = real;
    if (spine) {
        // The head and hands ride on the spine, so they lean with it.
        if (engine::Transform* head = real->find("Head")) {
            head->setParent(spine, false);
            body->joints.push_back(addJoint(*head, root, 0.25f, 10, -12, 0.1f));
        }
        body->joints.push_back(addJoint(*spine, root, -0.6f, 25, 28, 0));
        upper = spine;
    }
    addHand(w, *upper, root, -1);
    addHand(w, *upper, root, 1);
    addSpray(w, *real, root, true);
    addSpray(w, *real, root, false);
}

void addSkiAudio(engine::World& w, GameObject& skier) {
    GameObject* o = w.createObject("SkiAudio", &skier.transform());
    auto* source = o->addComponent<AudioSource>();
    source->clip = "SkiHissLoop";
    source->loop = true;
    source->volume = SkiAudio::minVolume;
    auto* a = o->addComponent<SkiAudio>();
    a->target = &skier.transform();
    a->source = source;
}

}  // namespace slopes
