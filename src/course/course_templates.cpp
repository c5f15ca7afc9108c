/*
 * Builds the templates from which the course's objects are made. A table gives each simple object
 * its mesh, layer, collider and mesh choice, and one builder turns any row into a game object; the
 * skier on a spline, the wall segment and the level have builders of their own. The wall segment's
 * layout is read from JSON once, checked, and shared by every segment built afterwards.
 * registerCourseTemplates() hands all the builders to the world, while the lookup functions answer
 * questions from the same table.
 */
#include "course/course_templates.h"

#include "course/bezier.h"
#include "course/convert_to_coin_target.h"
#include "course/content_limits.h"
#include "course/course_meshes.h"
#include "course/disposer_area.h"
#include "course/level.h"
#include "course/level_spawn_target.h"
#include "course/mesh_group.h"
#include "course/pooled_item.h"
#include "course/set_looks.h"
#include "course/side_scenery.h"
#include "course/spline_poolable.h"
#include "platform/engine/mesh.h"
#include "platform/engine/world.h"

namespace slopes {

using engine::Vec3;

namespace {
// Short names for the layer and shape columns of the table below. Layer 0 with shape None marks a
// decoration that nothing can hit, such as FakeTree.
constexpr int S = LAYER_STATIC_OBSTACLES;
constexpr int M = LAYER_MOVING_OBSTACLES;
constexpr int C = LAYER_COLLECTABLES;
constexpr ColliderShape Sph = ColliderShape::Sphere;
constexpr ColliderShape Box = ColliderShape::Box;
constexpr ColliderShape Cap = ColliderShape::Capsule;
constexpr ColliderShape None = ColliderShape::None;

// Colliders follow the meshes' solid parts near the ground, where a skier meets them:
// trunks and lower branches, not the whole crown.
const CourseObjectKind kKinds[] = {
    {ObjectId::tree1, "Tree1", "tree1_a", {0.6f, 1.6f, 0.6f}, S, {Cap, {0, 1.2f, 0}, {0.45f, 2.4f, 0}}, 0, {}},
    {ObjectId::tree2, "Tree2", "tree2_a", {0.6f, 1.6f, 0.6f}, S, {Cap, {0, 1.2f, 0}, {0.45f, 2.4f, 0}}, 1, {}},
    {ObjectId::bush, "Bush", "bush_a", {0.6f, 0.35f, 0.6f}, S, {Sph, {0, 0.35f, 0}, {0.6f, 0, 0}}, -1, {"bush_a", "bush_b"}},
    {ObjectId::rock1, "Rock1", "rock1", {0.7f, 0.5f, 0.7f}, S, {Sph, {0, 0.3f, 0}, {0.65f, 0, 0}}, -1, {}},
    {ObjectId::rock2, "Rock2", "rock2", {0.8f, 0.7f, 0.6f}, S, {Box, {0.15f, 0.6f, 0.1f}, {1.4f, 1.2f, 1.0f}}, -1, {}},
    {ObjectId::fence, "Fence", "fence", {1.0f, 0.55f, 0.1f}, S, {Box, {0, 0.55f, 0.05f}, {2.0f, 1.1f, 0.3f}}, -1, {}},
    {ObjectId::coin, "Coin", "coin", {0.4f, 0.4f, 0.1f}, C, {Sph, {0, 0.4f, 0}, {0.5f, 0, 0}}, -1, {}},
    {ObjectId::Rock3Big, "Rock3Big", "rock3big", {1.4f, 0.9f, 1.3f}, S, {Sph, {0, 0.4f, 0}, {1.4f, 0, 0}}, -1, {}},
    {ObjectId::RockCircle, "RockCircle", "rockcircle", {1.6f, 0.3f, 1.6f}, S, {Sph, {0, 0.2f, 0}, {1.6f, 0, 0}}, -1, {}},
    {ObjectId::FakeCoin, "FakeCoin", "fake_coin", {0.4f, 0.4f, 0.1f}, 0, {None, {}, {}}, -1, {}},
    {ObjectId::FakeTree, "FakeTree", "tree1_low", {0.6f, 1.6f, 0.6f}, 0, {None, {}, {}}, 2, {}},
    {ObjectId::FlagRed, "FlagRed", "flag_red", {0.5f, 0.9f, 0.05f}, S, {Box, {0, 0.9f, 0}, {1.1f, 1.8f, 0.2f}}, -1, {}},
    {ObjectId::FlagBlue, "FlagBlue", "flag_blue", {0.5f, 0.9f, 0.05f}, S, {Box, {0, 0.9f, 0}, {1.1f, 1.8f, 0.2f}}, -1, {}},
    {ObjectId::SkiierEnemy, "SkiierEnemy", "skier_enemy", {0.35f, 0.8f, 0.35f}, M, {Cap, {0, 0.8f, 0}, {0.4f, 1.6f, 0}}, -1, {}},
    {ObjectId::Snowcat, "SnowCat", "snowcat", {1.2f, 1.1f, 1.8f}, M, {Box, {0, 1.1f, 0}, {2.4f, 2.2f, 3.6f}}, -1, {}},
    {ObjectId::fenceDouble, "FenceDouble", "fence_double", {2.0f, 0.55f, 0.1f}, S, {Box, {0, 0.55f, 0.05f}, {4.0f, 1.1f, 0.3f}}, -1, {}},
};

// Same numbers as the SkiierEnemy row, but a separate copy: a change to one does not reach the
// other.
const ColliderShapeInfo kSplineMoverCollider{Cap, {0, 0.8f, 0}, {0.4f, 1.6f, 0}};

// Makes one object from a table row. The order matters in places: the layer is set before the
// collider is added, since addCollider() uses the object's layer.
engine::GameObject* buildKind(engine::World& w, const CourseObjectKind& k) {
    engine::GameObject* o = w.createObject(std::string(objectIdName(k.id)));
    o->layer = k.layer;
    auto* item = o->addComponent<BaseObject>();
    auto* marker = o->addComponent<LevelSpawnTarget>();
    marker->target = k.id;
    auto* renderer = o->addComponent<engine::MeshRenderer>();
    renderer->mesh = meshOrPlaceholder(k.mesh, k.placeholderHalfSize);
    // addCollider() returns null for shape None, so decorations get no reference. On the others it
    // leads from the object that was hit to its pooled item.
    if (addCollider(*o, k.collider)) o->addComponent<PoolableReference>()->reference = item;
    // Saw blades cut standing trees into coins.
    if (k.id == ObjectId::tree1 || k.id == ObjectId::tree2) o->addComponent<ConvertToCoinTarget>();
    // 0 is a real group (Tree1 uses it), so -1 stands for none. A row with a group never reaches
    // its alternatives.
    if (k.meshGroup >= 0) {
        auto* replace = o->addComponent<ReplaceMesh>();
        replace->id = static_cast<MeshGroupId>(k.meshGroup);
        replace->meshFilter = renderer;
    } else if (!k.alternatives[0].empty()) {
        // Only the first alternative is tested above, so a row that has any must fill that slot
        // first. Empty slots after it are skipped: Bush ends up with two meshes.
        auto* random = o->addComponent<RandomMesh>();
        random->meshFilter = renderer;
        for (std::string_view a : k.alternatives)
            if (!a.empty()) random->alternatives.push_back(meshOrPlaceholder(a, k.placeholderHalfSize));
        // Called by hand, after the renderer and the list are in place, so that it does not run on
        // an empty list.
        random->awake();
    }
    return o;
}

// The root holds the pooled item and the marker; the spline and the walker are sibling children,
// so the walker can move without carrying its path along.
engine::GameObject* buildSkiDude(engine::World& w) {
    engine::GameObject* root = w.createObject("SkiDude");
    auto* item = root->addComponent<SplinePoolable>();
    auto* marker = root->addComponent<SplineSpawnTarget>();
    marker->target = MovingObstacleID::SkiDude;
    engine::GameObject* splineObject = w.createObject("Spline", &root->transform());
    marker->spline = splineObject->addComponent<BezierSpline>();
    engine::GameObject* walkerObject = w.createObject("Walker", &root->transform());
    walkerObject->layer = LAYER_MOVING_OBSTACLES;
    marker->walker = walkerObject->addComponent<SplineWalker>();
    marker->walker->spline = marker->spline;
    // The walker starts disabled, and nothing in this builder enables it.
    marker->walker->setEnabled(false);
    walkerObject->addComponent<engine::MeshRenderer>()->mesh = meshOrPlaceholder("skier_enemy", {0.35f, 0.8f, 0.35f});
    addCollider(*walkerObject, kSplineMoverCollider);
    // The collider sits on the walker but the pooled item on the root, so the reference has to
    // point up to it.
    walkerObject->addComponent<PoolableReference>()->reference = item;
    item->spawnData = marker;
    item->walker = marker->walker;
    item->spline = marker->spline;
    return root;
}
engine::GameObject* buildWallSegment(engine::World& w) {
    const WallSetup& setup = WallSetup::get();
    engine::GameObject* root = w.createObject("WallSetupFinal");
    root->addComponent<WallPiece>()->length = setup.length;
    for (const WallSetup::Part& p : setup.parts) {
        engine::GameObject* part = w.createObject(p.name, &root->transform());
        part->transform().setLocalPosition(p.position);
        // The layout gives degrees and glm::angleAxis takes radians.
        part->transform().setLocalRotation(glm::angleAxis(p.yawDegrees * engine::kDeg2Rad, engine::kVecUp));
        auto* renderer = part->addComponent<engine::MeshRenderer>();
        // The placeholder size is in half extents: with the defaults 6 and 9 it is 6, 0.05 and
        // 4.5, a thin slab 12 wide and 9 long.
        renderer->mesh = meshOrPlaceholder(p.mesh, engine::Vec3(setup.innerHalfWidth, 0.05f, setup.length * 0.5f));
        // The ground and its banks are what shadows fall on; a bank's own would land on itself.
        renderer->material.castShadows = false;
    }
    root->addComponent<SideScenery>()->build();
    return root;
}
}  // namespace

// Problems go to the report and parsing carries on with fallback values. The result may still have
// no parts; get() deals with that.
WallSetup WallSetup::parse(const Json& json, std::string_view file, SchemaReport& report) {
    WallSetup s;
    Field root(json, std::string(file), "", report);
    if (!root.isObject()) return s;
    s.length = root.number("length", 9, 0, limits::kMaxLength, true);
    // Written as a negation so that NaN, which fails every comparison, is replaced along with 0.
    if (!(s.length > 0)) {
        root.child("length").error("must be above 0");
        s.length = 9;
    }
    s.innerHalfWidth = root.number("innerHalfWidth", 6, 0, limits::kMaxOffset, true);
    if (!(s.innerHalfWidth > 0)) {
        root.child("innerHalfWidth").error("must be above 0");
        s.innerHalfWidth = 6;
    }
    Field parts = root.child("parts");
    if (parts.isArray())
        for (size_t i = 0; i < parts.size(); ++i) {
            Field f = parts.at(i);
            if (!f.isObject()) continue;
            Part p;
            p.name = f.text("name", "Part");
            p.mesh = f.text("mesh", "", true);
            // A misspelt mesh is reported and its name cleared, which drops this part below while
            // the others stay.
            if (!p.mesh.empty() && !isCourseMeshName(p.mesh)) {
                f.child("mesh").error("unknown mesh \"" + p.mesh + "\"");
                p.mesh.clear();
            }
            p.position = f.vec3("position", engine::Vec3(0), limits::kMaxOffset);
            p.yawDegrees = f.number("yaw", 0, -360, 360);
            if (!p.mesh.empty()) s.parts.push_back(std::move(p));
        }
    // Also reached when "parts" is no array or every entry was dropped.
    if (s.parts.empty()) parts.error("needs at least one part");
    return s;
}

// The static is initialised on the first call only, so later edits to the JSON have no effect
// until the program restarts. The reference stays valid until exit.
const WallSetup& WallSetup::get() {
    static const WallSetup setup = [] {
        SchemaReport report;
        std::string error;
        WallSetup s;
        if (const Json* json = loadJson("WallSetupFinal", &error))
            s = parse(*json, "WallSetupFinal", report);
        else
            report.add("WallSetupFinal", "", error);
        // The ground mesh is centred on its origin, so it is moved back by half the length: with
        // length 9 it sits at z = -4.5 and runs from 0 to -9.
        if (s.parts.empty()) s.parts.push_back({"Ground", "ground_segment", engine::Vec3(0, 0, -s.length * 0.5f), 0});
        report.log();
        return s;
    }();
    return setup;
}

std::span<const CourseObjectKind> courseObjectKinds() { return kKinds; }

// Null when the id has no row. The pointer leads into the static table, so it may be kept.
const CourseObjectKind* courseObjectKind(ObjectId id) {
    for (const CourseObjectKind& k : kKinds)
        if (k.id == id) return &k;
    return nullptr;
}

// Needs both a collider and an obstacle layer: Coin has a collider but is a collectable, FakeTree
// has neither, and an id without a row gives false.
bool isObstacle(ObjectId id) {
    const CourseObjectKind* k = courseObjectKind(id);
    return k && k->collider.shape != ColliderShape::None && (k->layer == LAYER_STATIC_OBSTACLES || k->layer == LAYER_MOVING_OBSTACLES);
}

const ColliderShapeInfo& splineMoverCollider() { return kSplineMoverCollider; }

// Names already registered are left alone, so a second call changes nothing and a template
// registered earlier under the same name wins.
void registerCourseTemplates(engine::World& w) {
    for (const CourseObjectKind& k : kKinds) {
        if (w.hasTemplate(k.templatePath)) continue;
        // The builder keeps this pointer after the loop ends, which works because the table has
        // static storage.
        const CourseObjectKind* kind = &k;
        w.registerTemplate(std::string(k.templatePath), [kind](engine::World& world) { return buildKind(world, *kind); });
    }
    if (!w.hasTemplate("SkiDude")) w.registerTemplate("SkiDude", buildSkiDude);
    if (!w.hasTemplate("WallSetupFinal")) w.registerTemplate("WallSetupFinal", buildWallSegment);
    if (!w.hasTemplate("Level"))
        w.registerTemplate("Level", [](engine::World& world) {
            engine::GameObject* o = world.createObject("Level");
            o->addComponent<Level>();
            o->addComponent<DisposerArea>();
            o->addComponent<SetLooks>();
            return o;
        });
}

}  // namespace slopes
