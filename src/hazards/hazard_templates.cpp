/*
 * Builds the complete object trees for the moving obstacles and registers the builders by name.
 * The snowcat and the enemy skier share one path: moverRoot() makes the pooled root from the
 * course's entry for the id, the builder adds the mover and its ice, and finishMover() links
 * mover, pooled item and renderer. The yeti is put together by hand, because its body hangs below
 * the root and it needs an animator and an attack point.
 */
#include "hazards/hazard_templates.h"

#include "course/course_templates.h"
#include "course/level_spawn_target.h"
#include "course/mesh_group.h"
#include "course/notify_on_became_hidden.h"
#include "hazards/follow_path_object.h"
#include "hazards/nearmiss_effect.h"
#include "hazards/snow_cat.h"
#include "hazards/yeti_follow.h"
#include "hazards/yeti_strike_pose.h"
#include "platform/engine/animation.h"
#include "platform/engine/world.h"
#include "platform/render/procedural.h"

namespace slopes {

using engine::GameObject;
using engine::Vec3;

namespace {

// A block of ice around a frozen obstacle.
engine::MeshId iceMesh(const char* name, Vec3 size) {
    // Meshes are shared by name and the size counts only on the first call, so one name has to go
    // with one size. A later call with another size gets the first mesh back.
    engine::MeshLibrary& lib = engine::MeshLibrary::get();
    engine::MeshId id = lib.find(name);
    if (id >= 0) return id;
    render::MeshBuilder b;
    b.append(render::box(size, engine::Color(0.72f, 0.9f, 1.0f, 0.55f)), render::trs(Vec3(0, size.y * 0.5f, 0)));
    // A second block half the size, turned and set off-centre near the top, breaks up the plain
    // box. For the snowcat's height of 2.6 the centres are at 1.3 and 2.34.
    b.append(render::box(size * 0.5f, engine::Color(0.9f, 0.97f, 1.0f, 0.6f)),
             render::trs(Vec3(size.x * 0.2f, size.y * 0.9f, size.z * 0.2f), Vec3(0, 35, 0)));
    return lib.add(name, b.take());
}

GameObject* addIce(engine::World& w, GameObject& root, const char* mesh, Vec3 size) {
    GameObject* ice = w.createObject("Ice", &root.transform());
    auto* r = ice->addComponent<engine::MeshRenderer>();
    r->mesh = iceMesh(mesh, size);
    r->material.blend = engine::BlendMode::Transparent;
    r->material.castShadows = false;
    // Hidden from the start; the mover receives it as its freezeObject.
    ice->setActive(false);
    return ice;
}

// Root with its pooled item, spawn marker, mesh and collider, as the course builds any kind.
GameObject* moverRoot(engine::World& w, ObjectId id, PooledItem*& item, engine::MeshRenderer*& renderer) {
    // The id needs an entry in the course's table, since mesh, placeholder size and collider are
    // all read from it.
    const CourseObjectKind* kind = courseObjectKind(id);
    GameObject* o = w.createObject(std::string(objectIdName(id)));
    o->layer = LAYER_MOVING_OBSTACLES;
    item = o->addComponent<BaseObject>();
    o->addComponent<LevelSpawnTarget>()->target = id;
    renderer = o->addComponent<engine::MeshRenderer>();
    renderer->mesh = meshOrPlaceholder(kind->mesh, kind->placeholderHalfSize);
    // The link back to the pooled item is added only when the kind really got a collider.
    if (addCollider(*o, kind->collider)) o->addComponent<PoolableReference>()->reference = item;
    return o;
}

// Call this last, when the mover exists. MovinObjectRef is what the freeze caster looks for on a
// collider's object, so a mover without it cannot be frozen by the bolt.
template <class Mover>
void finishMover(GameObject& o, Mover* mover, PooledItem* item, engine::MeshRenderer* renderer) {
    o.addComponent<MovinObjectRef>()->reference = mover;
    auto* disposer = o.addComponent<MovingObstacleDisposer>();
    disposer->target = item;
    disposer->m_renderer = renderer;
}

GameObject* buildSnowCat(engine::World& w) {
    PooledItem* item = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    GameObject* o = moverRoot(w, ObjectId::Snowcat, item, renderer);
    auto* cat = o->addComponent<SnowCat>();
    cat->moveTarget = &o->transform();
    cat->freezeObject = addIce(w, *o, "ice_snowcat", Vec3(2.8f, 2.6f, 4.0f));
    finishMover(*o, cat, item, renderer);
    return o;
}

GameObject* buildSkiierEnemy(engine::World& w) {
    PooledItem* item = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    GameObject* o = moverRoot(w, ObjectId::SkiierEnemy, item, renderer);
    auto* enemy = o->addComponent<FollowPathObject>();
    enemy->freezeObject = addIce(w, *o, "ice_skier", Vec3(1.0f, 1.9f, 1.7f));
    finishMover(*o, enemy, item, renderer);
    return o;
}

GameObject* buildYeti(engine::World& w) {
    GameObject* o = w.createObject("Yeti");
    // The parts below point at each other. The tree stays inactive until they are all linked, so
    // no component starts with a null animator, renderer or attack point.
    o->setActive(false);
    o->layer = LAYER_MOVING_OBSTACLES;
    auto* item = o->addComponent<YetiItem>();
    auto* collider = o->addComponent<engine::CapsuleCollider>();
    collider->isTrigger = true;
    collider->radius = 0.7f;
    collider->height = 2.6f;
    collider->center = Vec3(0, 1.3f, 0);
    auto* link = o->addComponent<PoolableReference>();
    link->reference = item;

    auto* animator = o->addComponent<engine::Animator>();
    int run = animator->addState("Run", 0.6f, true);
    int attack = animator->addState("Attack", 0.9f);
    // Keep the event times in step with the attack's length of 0.9: the strike comes at 0.45 and
    // attackComplete at 0.9. The event names are plain strings and have to match what the receiver
    // compares them with.
    animator->addEvent(attack, 0.45f, "strike");
    animator->addEvent(attack, 0.9f, "attackComplete");
    animator->addTransition(run, attack, "Attack");
    animator->addTransitionAtEnd(attack, run);

    GameObject* body = w.createObject("Body", &o->transform());
    auto* renderer = body->addComponent<engine::MeshRenderer>();
    renderer->mesh = meshOrPlaceholder("yeti", Vec3(0.9f, 1.4f, 0.7f));
    body->addComponent<YetiStrikePose>()->animator = animator;
    // The relay sits on the body beside the renderer, while YetiFollow is on the root, so the
    // hidden notice has to be passed up by hand.
    auto* relay = body->addComponent<NotifyOnBecameHidden>();

    GameObject* point = w.createObject("AttackPoint", &o->transform());
    point->transform().setLocalPosition(Vec3(0, 0.7f, 1.5f));

    auto* yeti = o->addComponent<YetiFollow>();
    yeti->animator = animator;
    yeti->r = renderer;
    yeti->attackPoint = &point->transform();
    yeti->freezeObject = addIce(w, *o, "ice_yeti", Vec3(2.0f, 3.0f, 1.6f));
    item->yeti = yeti;
    yeti->disposable = link;
    // Captures a bare pointer, so the relay must not outlive the yeti; both belong to the same
    // object tree.
    relay->onHidden = [yeti] { yeti->onHidden(); };
    o->addComponent<MovinObjectRef>()->reference = yeti;
    o->setActive(true);
    return o;
}

}  // namespace

// The names are the keys by which templates are asked for, so renaming one here means changing its
// users too.
void registerHazardTemplates(engine::World& world) {
    world.registerTemplate("SnowCat", buildSnowCat);
    world.registerTemplate("SkiierEnemy", buildSkiierEnemy);
    world.registerTemplate("Yeti", buildYeti);
    registerNearmissEffect(world);
}

}  // namespace slopes
