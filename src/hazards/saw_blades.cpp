/*
 * Cuts trees near the skier and leaves coins in their place. A reach's trigger marks a tree and
 * queues its pooled item on its own blade; in lateUpdate that blade takes one tree at a time,
 * flies to it, swaps it for a coin and then takes the next or returns to rest. Each queued item
 * carries the generation it had on entry, because the pool may hand the object out again before
 * its turn. The blade drives its spinner through the cut flag alone, and the builder at the end
 * wires all these pointers.
 */
#include "hazards/saw_blades.h"

#include <cmath>
#include <vector>

#include "audio/audio_manager.h"
#include "course/convert_to_coin_target.h"
#include "course/level_data.h"
#include "course/object_pool.h"
#include "platform/engine/mesh.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/render/procedural.h"

namespace slopes {

using engine::Vec3;

// ---- SawBladeRotate ----

void SawBladeRotate::update() {
    const float dt = world().time().deltaTime;
    if (cut) {
        currentSpeed = fastSpeed;
        firstSlowFrame_ = true;
    } else {
        if (firstSlowFrame_) changeRate_ = slowSpeed;
        firstSlowFrame_ = false;
        // Cutting jumps straight to 600, but slowing is gradual: from 600 to 150 at 150 a second
        // takes three seconds. After onEnable the spin climbs from 0 to 150 in one second.
        currentSpeed = engine::moveTowards(currentSpeed, slowSpeed, changeRate_ * dt);
    }
    targetSpeed = cut ? fastSpeed : slowSpeed;
    // Multiplied on the right, the turn is about the disc's own Z, whatever way the arm is facing.
    transform().setLocalRotation(transform().localRotation() * engine::angleAxis(currentSpeed * dt, Vec3(0, 0, 1)));
}

// ---- SawBladeAnimator ----

void SawBladeAnimator::addTarget(PooledItem* item) {
    if (!item) return;
    // The queue holds what the reach can meet in a few frames; past that a tree is left.
    if (targets.size() >= static_cast<size_t>(QUEUE_CAPACITY)) return;
    targets.push(Queued{item, item->generation});
}

// The blade is not moved here; with no target, the next lateUpdate starts it back to rest. Dropped
// trees keep their triggered mark, so a reach will not queue them again while it is set.
void SawBladeAnimator::clear() {
    targets.clear();
    currentTarget = nullptr;
    currentItem = nullptr;
}

void SawBladeAnimator::lateUpdate() {
    const float dt = world().time().deltaTime;
    // Read afresh each frame and 20 above the course's top speed, so the blade gains on the chain
    // it travels with even at full pace.
    moveSpeed = LevelData::currentMaxSpeed + 20;
    // The tree being chased can also be given back or reissued in mid-flight. Without this check
    // convert would leave a coin for a tree that has gone and dispose of an item now in other use.
    if (currentItem && (!currentItem->isActive || currentItem->generation != currentGeneration_ ||
                        !currentItem->gameObject().activeInHierarchy()))
        currentTarget = nullptr, currentItem = nullptr;
    while (!currentItem && !targets.empty()) {
        Queued q = targets.pop();
        // A tree given back (or handed on) before its turn is skipped.
        if (!q.item->isActive || q.item->generation != q.generation || !q.item->gameObject().activeInHierarchy()) continue;
        currentItem = q.item;
        currentGeneration_ = q.generation;
        currentTarget = &q.item->transform();
    }
    engine::Transform* blade = moveTransform ? moveTransform : &transform();
    if (!currentTarget) {
        if (rotator) rotator->cut = false;
        // The way back is gentler, at a tenth of the turning speed and half the flying speed. It
        // works in local space, so the rest pose moves along with the chain.
        blade->setLocalRotation(engine::rotateTowards(blade->localRotation(), restRotation, rotatSpeed * 0.1f * dt));
        blade->setLocalPosition(engine::moveTowards(blade->localPosition(), localRestPosition, moveSpeed * 0.5f * dt));
        return;
    }
    if (rotator) rotator->cut = true;
    blade->setLocalRotation(engine::rotateTowards(blade->localRotation(), cutRotation, rotatSpeed * dt));
    const Vec3 tree = currentTarget->position();
    // The flight out is in world space, since the tree stays put while the blade's parents move.
    blade->setPosition(engine::moveTowards(blade->position(), tree, moveSpeed * dt));
    const Vec3 d = blade->position() - tree;
    // Compares squares to avoid a root: 0.2 units becomes 0.04. A step long enough to reach the
    // tree ends exactly on it, so a fast blade cannot overshoot.
    if (glm::dot(d, d) <= cutSqrDistance) convert();
}

// Needs a current target, which lateUpdate has just checked. The position is copied first because
// the trace and the event still use it after the coin is placed, and the tree is disposed of only
// after that.
void SawBladeAnimator::convert() {
    const Vec3 at = currentTarget->position();
    ObjectPool::getObject(ObjectId::coin, at, currentTarget->rotation());
    engine::trace::event("treeCut", {{"z", at.z}});
    treeTransmutedEvent.invoke(at);
    AudioManager::playEffect(AudioID::coinConvert);
    currentItem->dispose();
    currentTarget = nullptr;
    currentItem = nullptr;
}

// ---- SawBladeReach ----

void SawBladeReach::onTriggerEnter(engine::Collider& other) {
    if (!blade || !isActiveAndEnabled()) return;
    auto* mark = other.gameObject().getComponentInParent<ConvertToCoinTarget>();
    // The first reach to touch a tree claims it, so the two blades never chase the same one.
    if (!mark || mark->triggered) return;
    // The mark may sit on a parent, but the pool reference must be on the collider's own object. A
    // tree without one is left unmarked.
    auto* ref = other.gameObject().getComponent<PoolableReference>();
    if (!ref || !ref->reference) return;
    mark->triggered = true;
    blade->addTarget(ref->reference);
}

// ---- SawBlades ----

void SawBlades::setLevel(int level) {
    // Sizes are worked out from the defaults, so repeated calls do not add up. Level 4 gives a
    // root scale of 0.3 + 4 * 0.05 = 0.5 and a reach stretched by 2 + 4 * 0.1 = 2.4 along Z.
    const float s = defaultRootScale + static_cast<float>(level) * rootScaleStep;
    if (rootObject) rootObject->setLocalScale(Vec3(s));
    for (engine::Transform* t : bladeTriggers)
        if (t) t->setLocalScale(Vec3(1, 1, bladeTriggersDefault + static_cast<float>(level) * bladeTriggerStep));
}

void SawBlades::clear() {
    for (SawBladeAnimator* a : animators)
        if (a) a->clear();
}

namespace {
// The blade faces the camera and spins about its local Z: a toothed orange rim round a
// dark plate reads against any snow, and pale slots sweeping round the plate show the spin.
engine::MeshId bladeMesh() {
    engine::MeshLibrary& lib = engine::MeshLibrary::get();
    // Built once and then shared: the second blade, and later assemblies, find it by name.
    if (engine::MeshId id = lib.find("saw_blade"); id >= 0) return id;
    render::MeshBuilder b;
    const engine::Color rim{1.0f, 0.56f, 0.04f, 1};
    const engine::Color plate{0.17f, 0.19f, 0.23f, 1};
    const engine::Color slot{0.86f, 0.9f, 0.95f, 1};
    const engine::Color hub{1.0f, 0.84f, 0.18f, 1};
    constexpr int teeth = 14;
    constexpr float tip = 1.6f, root = 1.26f;
    std::vector<engine::Vec2> saw;
    for (int i = 0; i < teeth; ++i) {
        // Each tooth rises steeply to its tip and falls away along a long back.
        const float a = static_cast<float>(i) * 2.0f * engine::kPi / teeth;
        const float step = 2.0f * engine::kPi / teeth;
        // Three points a tooth, at 0, 18 and 62 percent of its step with radii 1.26, 1.6 and 1.38,
        // make 42 points for the 14 teeth.
        saw.push_back({root * std::cos(a), root * std::sin(a)});
        saw.push_back({tip * std::cos(a + step * 0.18f), tip * std::sin(a + step * 0.18f)});
        saw.push_back({(root + 0.12f) * std::cos(a + step * 0.62f), (root + 0.12f) * std::sin(a + step * 0.62f)});
    }
    b.append(render::extrude(saw, 0.1f, rim), render::trs(Vec3(0)));
    b.append(render::cylinder(1.1f, 0.16f, 20, plate), render::trs(Vec3(0, 0, -0.08f), Vec3(90, 0, 0)));
    for (int i = 0; i < 3; ++i) {
        // A curved slot: an arc of the plate in pale steel, one a third of a turn from the next.
        std::vector<engine::Vec2> arc;
        const float a0 = static_cast<float>(i) * 2.0f * engine::kPi / 3;
        constexpr int n = 6;
        for (int k = 0; k <= n; ++k) {
            const float a = a0 + 1.4f * static_cast<float>(k) / n;
            arc.push_back({0.85f * std::cos(a), 0.85f * std::sin(a)});
        }
        // The inner edge runs backwards, from the angle where the outer edge ended, so the outline
        // closes without crossing itself. Its radius tapers from 0.72 to 0.5.
        for (int k = n; k >= 0; --k) {
            const float a = a0 + 0.3f + 1.1f * static_cast<float>(k) / n;
            const float r = 0.5f + 0.22f * static_cast<float>(k) / n;
            arc.push_back({r * std::cos(a), r * std::sin(a)});
        }
        b.append(render::extrude(arc, 0.2f, slot), render::trs(Vec3(0)));
    }
    b.append(render::cylinder(0.32f, 0.26f, 10, hub), render::trs(Vec3(0, 0, -0.13f), Vec3(90, 0, 0)));
    return lib.add("saw_blade", b.take());
}
}  // namespace

SawBlades* buildSawBlades(engine::World& w, engine::Transform& parent) {
    SawBladeAnimator::treeTransmutedEvent.reserveDispatch(16);
    engine::GameObject* holder = w.createObject("SawBlades", &parent);
    auto* blades = holder->addComponent<SawBlades>();
    engine::GameObject* root = w.createObject("BladeRoot", &holder->transform());
    blades->rootObject = &root->transform();
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject* arm = w.createObject(side < 0 ? "BladeL" : "BladeR", &root->transform());
        // With the blade's teeth at 1.6 this keeps it inside its reach's width at every
        // level: clear of the skier at level 0, within the reach's outer edge at the top.
        const Vec3 rest(side * 3.0f, 3.0f, 0);
        // At level 0 the root scale of 0.3 puts the blade 0.9 out with teeth of 0.48, so it covers
        // 0.42 to 1.38; the reach covers 0.4 to 2.8. At level 6 the outer edge is at 4.6 * 0.6 =
        // 2.76, still inside.
        arm->transform().setLocalPosition(rest);
        // The disc is an object of its own so that its spin and the arm's turn towards a tree do
        // not overwrite each other.
        engine::GameObject* disc = w.createObject("Disc", &arm->transform());
        disc->addComponent<engine::MeshRenderer>()->mesh = bladeMesh();
        auto* spin = disc->addComponent<SawBladeRotate>();
        auto* anim = arm->addComponent<SawBladeAnimator>();
        anim->moveTransform = &arm->transform();
        anim->rotator = spin;
        anim->localRestPosition = rest;
        anim->restRotation = engine::kQuatIdentity;
        anim->cutRotation = engine::euler(Vec3(0, side * 60.0f, 0));
        blades->animators.push_back(anim);

        // The reach: a box ahead of the blade's side of the chain, lengthened by the level.
        engine::GameObject* reach = w.createObject("Reach", &holder->transform());
        // A child of the holder, not of the scaled root, so a level lengthens the reach without
        // widening it.
        reach->transform().setLocalPosition(Vec3(side * 1.6f, 0, 0));
        auto* box = reach->addComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->isBody = true;
        box->size = Vec3(2.4f, 2.0f, 1.0f);
        // The box spans 0.5 to 1.5 along Z before scaling. The level 0 stretch of 2 makes that 1
        // to 3 ahead, so a higher level also moves the near edge forward.
        box->center = Vec3(0, 1.0f, 1.0f);
        reach->addComponent<SawBladeReach>()->blade = anim;
        blades->bladeTriggers.push_back(&reach->transform());
    }
    // Comes after the loop because it scales the root and the triggers collected there.
    blades->setLevel(0);
    return blades;
}

}  // namespace slopes
