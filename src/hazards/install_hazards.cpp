/*
 * Connects the moving obstacles, the near-miss zone and the blade and freeze abilities to code
 * that knows them only through hooks. One call registers the templates; a later one fills the
 * hooks, installs both counters, subscribes the near-miss handler and hands over the game scene's
 * builder, which adds the zone and the yeti warning. The hooks capture nothing: those that act on
 * an object look up its component at each call, so no pointer is kept here from one call to the
 * next.
 */
#include "hazards/install_hazards.h"

#include "characters/ability_kinds.h"
#include "course/feature_piece_hooks.h"
#include "course/yeti_piece.h"
#include "flow/startup.h"
#include "hazards/follow_path_object.h"
#include "hazards/freeze_objects.h"
#include "hazards/hazard_templates.h"
#include "hazards/near_miss_counter.h"
#include "hazards/near_miss_detector.h"
#include "hazards/saw_blades.h"
#include "hazards/snow_cat.h"
#include "hazards/tree_cut_counter.h"
#include "hazards/yeti_follow.h"
#include "hazards/yeti_warning.h"
#include "platform/engine/physics.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "skier/controller.h"
#include "skier/run_report.h"
#include "skier/skier_body.h"

namespace slopes {

namespace {
// The zone: a capsule around the skier, a little over a skier's width either side.
constexpr float ZONE_RADIUS = 1.25f;
constexpr float ZONE_HEIGHT = 3.0f;

// Only the address is used, as the owner key of the near-miss subscription; the value has no
// meaning.
const char hooksToken = 0;

void onNearMiss(ObjectId id) {
    engine::trace::event("nearMissObstacleEvent", {{"id", objectIdName(id)}});
    // The player's character answers with its body's roll; buddies ignore it.
    SkierBody::nearMissOnCharacter();
}

// With no object named "Skier" the zone is skipped, but the warning is still created.
void buildHazardScene(engine::World& w) {
    if (engine::GameObject* skier = w.find("Skier")) buildNearMissZone(w, *skier);
    YetiWarning::create(w);
}
}  // namespace

engine::GameObject* buildNearMissZone(engine::World& w, engine::GameObject& skier) {
    engine::GameObject* zone = w.createObject("NearMissZone", &skier.transform());
    auto* collider = zone->addComponent<engine::CapsuleCollider>();
    collider->isTrigger = true;
    collider->isBody = true;
    collider->radius = ZONE_RADIUS;
    collider->height = ZONE_HEIGHT;
    // The centre is 1.5 - 0.2 = 1.3 above the skier's origin, 0.2 lower than half the height.
    collider->center = engine::Vec3(0, ZONE_HEIGHT * 0.5f - 0.2f, 0);
    auto* detector = zone->addComponent<NearMissDetector>();
    // Off until the detector's onLevelStart enables it.
    detector->setEnabled(false);
    return zone;
}

void registerHazards(engine::World& world) { registerHazardTemplates(world); }

void installHazardHooks() {
    FeaturePieceHooks::setSnowCatSpeed = [](PooledItem& item, float speed) {
        if (auto* cat = item.gameObject().getComponent<SnowCat>()) cat->speed = speed;
    };
    FeaturePieceHooks::setEnemyPath = [](PooledItem& item, const engine::AnimationCurve& curve, float xSpeed,
                                         float relativeSpeed, float timeElapsed) {
        if (auto* enemy = item.gameObject().getComponent<FollowPathObject>()) {
            // The enemy keeps the curve's address, not a copy, so the caller's curve must outlive
            // the enemy's use of it.
            enemy->curve = &curve;
            enemy->xSpeed = xSpeed;
            enemy->relativeSpeed = relativeSpeed;
            enemy->timeElapsed = timeElapsed;
        }
    };
    FeaturePieceHooks::setYetiAttackCount = [](PooledItem& item, int attackCount) {
        if (auto* yeti = item.gameObject().getComponent<YetiFollow>()) yeti->attackCount = attackCount;
    };
    RunReport::nearMisses = [] { return NearMissCounter::nearMisses(); };
    // The coin converter's blades and the freezer are made the first time their ability
    // is applied, on the ability's own object, and kept with it.
    AbilityHooks::setBladesLevel = [](engine::GameObject& holder, int level) {
        SawBlades* blades = holder.getComponentInChildren<SawBlades>(true);
        if (!blades) blades = buildSawBlades(engine::world(), holder.transform());
        blades->setLevel(level);
    };
    AbilityHooks::clearBlades = [](engine::GameObject& holder) {
        if (SawBlades* blades = holder.getComponentInChildren<SawBlades>(true)) blades->clear();
    };
    // The cooldown is static, so it holds for a freezer built later as well, and the order of this
    // hook and the next does not matter.
    AbilityHooks::setFreezeCooldown = [](float seconds) { FreezeObjects::coolDown = seconds; };
    AbilityHooks::readyFreezeCaster = [](engine::GameObject& ability) {
        if (!ability.getComponentInChildren<FreezeObjects>(true)) buildFreezeObjects(engine::world(), ability.transform());
    };
}

void installHazards() {
    installHazardHooks();
    NearMissCounter::install();
    TreeCutCounter::install();
    // Removing the token's old handler first keeps a repeated install from leaving two, which
    // would roll the body and write the trace line twice for one near miss.
    NearMissDetector::nearMissObstacleEvent.removeOwner(&hooksToken);
    NearMissDetector::nearMissObstacleEvent.add(&hooksToken, &onNearMiss);
    flow::addSceneContents(InitSceneLoader::SCENE_GAME, buildHazardScene);
}

}  // namespace slopes
