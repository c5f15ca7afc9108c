/*
 * Assembles the game scene's skier, camera rig and steering object, and connects the skier's state
 * to the hooks that other folders call. installSkier() registers looks, the follower template and
 * the hooks, then hands buildSkierScene() to the flow code as contents of the game scene. The
 * scene builder works in a fixed order, because the rig needs the skier's transform and
 * Controller, and the steering object takes the main camera that the rig sets.
 */
#include "skier/skier_scene.h"

#include <algorithm>

#include "buddies/follow_path.h"
#include "buddies/follower.h"
#include "buddies/follower_template.h"
#include "buddies/character_shield.h"
#include "buddies/target_to_follow.h"
#include "characters/animal_looks.h"
#include "course/level.h"
#include "course/level_data.h"
#include "course/feature_piece_hooks.h"
#include "flow/flow_hooks.h"
#include "flow/startup.h"
#include "pickups/coin_object.h"
#include "pickups/collected_coins.h"
#include "pickups/pickup_hooks.h"
#include "platform/engine/mesh.h"
#include "platform/ui/focus.h"
#include "platform/engine/particles.h"
#include "platform/engine/world.h"
#include "platform/ui/ui_root.h"
#include "skier/camera_rig.h"
#include "skier/controller.h"
#include "skier/input_position_tracker.h"
#include "skier/input_select_view.h"
#include "skier/slider_visuals.h"
#include "skier/skier_hooks.h"
#include "skier/skier_body.h"

namespace slopes {

using engine::GameObject;
using engine::Vec3;

namespace {
// The rig: 26.5 units down the slope from the skier, high up and pitched down, so the
// skier sits in the upper third with the slope it skis into below it.
constexpr float CAMERA_HEIGHT = 12;
// At 34 degrees down from height 12, the centre of the view meets the slope about 17.8 units
// ahead. The skier, 26.5 units away, is about 24 degrees down and so appears above the centre.
constexpr float CAMERA_PITCH = 34;
constexpr float CAMERA_FOV = 50;

// The shield: a pale bubble around the player's skier and the shards it breaks into.
void buildShield(engine::World& w, GameObject& skier) {
    auto* shield = skier.addComponent<CharacterShield>();
    GameObject* bubble = w.createObject("ShieldVisual", &skier.transform());
    auto* renderer = bubble->addComponent<engine::MeshRenderer>();
    // This looks the mesh up without building it, so "shield_bubble" must have been added to the
    // library beforehand.
    renderer->mesh = engine::MeshLibrary::get().find("shield_bubble");
    renderer->material.castShadows = false;
    bubble->transform().setLocalScale(Vec3(1.1f));
    // Hidden until the shield's visualRoot is activated.
    bubble->setActive(false);
    shield->visualRoot = bubble;
    GameObject* shards = w.createObject("ShieldBreak", &skier.transform());
    shards->transform().setLocalPosition(Vec3(0, 1, 0));
    auto* burst = shards->addComponent<engine::ParticleEmitter>();
    burst->setCapacity(48);
    // A zero rate gives no steady stream, even though the emitter plays from the start; the
    // capacity of 48 caps the shards alive at once.
    burst->rateOverTime = 0;
    burst->playOnAwake = true;
    burst->startLifetime = engine::FloatRange(0.4f, 0.8f);
    burst->startSpeed = engine::FloatRange(3.0f, 6.0f);
    burst->startSize = engine::FloatRange(0.1f, 0.25f);
    burst->startColor = engine::Color(0.6f, 0.9f, 1.0f, 0.9f);
    burst->gravity = Vec3(0, -8, 0);
    shield->particles = burst;
}
}  // namespace

// The hooks are plain assignments, so running this again replaces them instead of stacking. Those
// that return state read it when called, not when installed.
void installSkierHooks() {
    FlowHooks::alivePlayers = [] { return Controller::alivePlayers(); };
    FlowHooks::inputIntroduced = [] { return InputPositionTracker::inputIntroduced(); };
    // Stores the same two settings as InputSelectView::choose() but does not raise Play, so
    // starting the run is left to the caller.
    FlowHooks::chooseInput = [](bool useSlider) {
        InputPositionTracker::setUseSlider(useSlider);
        InputPositionTracker::setInputIntroduced(true);
    };
    FlowHooks::buildInputSelectionToggle = [](GameObject& parent, engine::Vec2 position) {
        return buildInputSelectionToggle(parent, position);
    };
    FlowHooks::buildSliderWidget = [](GameObject& parent) { return buildSliderWidget(parent); };
    FlowHooks::sliderSide = [] { return static_cast<int>(InputPositionTracker::sliderSide()); };
    FlowHooks::setSliderSide = [](int side) {
        // Clamped before the cast so that the enum gets a listed value: -1 becomes 0 (Both) and 7
        // becomes 2 (Right).
        InputPositionTracker::setSliderSide(static_cast<InputPositionTracker::SliderSide>(std::clamp(side, 0, 2)));
    };
    FlowHooks::holdToSteer = [] { return InputPositionTracker::holdToSteer(); };
    FlowHooks::setHoldToSteer = [](bool on) { InputPositionTracker::setHoldToSteer(on); };
    // During a run the arrows and the pad steer; the menus' focus leaves them alone.
    ui::Focus::steeringTakesArrows = [] { return InputPositionTracker::steeringLive(); };
    LevelHooks::characterPosition = [] { return Controller::characterPosition; };
    PickupHooks::headstarting = [] { return Controller::headstarting; };
    SkierHooks::setCollectDistance = [](float d) { MoveTowardsCharacter::setCollectDistance(d); };
    SkierHooks::clearCollectedCoins = [] { CollectedCoins::clear(); };
    // Gives the tail's lead in z over the character. The skier faces -Z, so a tail behind it gives
    // a positive number: character at -100 and tail at -94 make 6. Without a tail the distance is
    // 0.
    LevelHooks::chainTailDistance = [] {
        const engine::Transform* tail = Controller::YetiFollowTarget;
        return tail ? tail->position().z - Controller::characterPosition.z : 0.0f;
    };
    LevelData::headstarting = [] { return Controller::headstarting; };
    FeaturePieceHooks::headstartDistance = [] { return Controller::headstartDistance; };
    FeaturePieceHooks::yetiFollowTarget = []() -> const engine::Transform* { return Controller::YetiFollowTarget; };
    // The address of this static serves as the subscription's owner. It is the same on each call,
    // so removeOwner() drops the earlier forwarder and a second install does not pass the event on
    // twice.
    static const char headStartToken = 0;
    Controller::headStartEnd.removeOwner(&headStartToken);
    Controller::headStartEnd.add(&headStartToken, [] { FeaturePieceHooks::headStartEnd.invoke(); });
    Follower::onPlayerHit = [] { CameraShake::shake(); };
}

// Needs the current engine world to exist, since the looks and the follower template are
// registered in it.
void installSkier() {
    engine::World& w = engine::world();
    registerCharacterLooks(w);
    registerFollowerTemplate(w, addBodyAnimation);
    installSkierHooks();
    flow::addSceneContents(InitSceneLoader::SCENE_GAME, buildSkierScene);
}

GameObject* buildSkier(engine::World& w) {
    GameObject* skier = w.createObject("Skier");
    // Stays inactive until every component is attached and the shield and audio are wired, so
    // nothing starts on a half-built skier.
    skier->setActive(false);
    // Down the slope is -Z, so the skier's z falls as it travels.
    skier->transform().setRotation(engine::lookRotation(Vec3(0, 0, -1)));
    skier->addComponent<FollowPath>();
    auto* chain = skier->addComponent<TargetToFollow>();
    chain->magnitude = 1.5f;
    buildShield(w, *skier);
    skier->addComponent<Controller>();
    addSkiAudio(w, *skier);
    skier->setActive(true);
    return skier;
}

GameObject* buildCameraRig(engine::World& w, engine::Transform& skier) {
    GameObject* rig = w.createObject("CameraRig");
    rig->setActive(false);
    rig->transform().setPosition(Vec3(0, 0, CameraFollow::START_Z));
    auto* follow = rig->addComponent<CameraFollow>();
    follow->target = &skier;
    // Found on the skier itself, so buildSkier() must have added the Controller before the rig is
    // built.
    follow->controller = skier.gameObject().getComponent<Controller>();

    // Follow, framing and shake sit on three nested objects, so each has its own transform and the
    // camera's final place combines them.
    GameObject* aspect = w.createObject("CameraAspect", &rig->transform());
    aspect->transform().setLocalEulerAngles(Vec3(CAMERA_PITCH, 0, 0));
    auto* setup = aspect->addComponent<CameraAspectSetup>();
    setup->minPosition = Vec3(0, CAMERA_HEIGHT, 0);
    // The other end of the framing range is 1.5 lower, at 10.5, and 1.5 further along z. The
    // object starts at the first end.
    setup->maxPosition = Vec3(0, CAMERA_HEIGHT - 1.5f, 1.5f);
    aspect->transform().setLocalPosition(setup->minPosition);

    GameObject* cameraObject = w.createObject("Main Camera", &aspect->transform());
    auto* camera = cameraObject->addComponent<engine::Camera>();
    camera->fieldOfView = CAMERA_FOV;
    camera->farClip = 250;
    cameraObject->addComponent<CameraShake>();
    // Must happen before buildSteeringInput(), which copies the main camera into the tracker.
    engine::Camera::setMain(camera);
    rig->setActive(true);
    return rig;
}

GameObject* buildSteeringInput(engine::World& w) {
    GameObject* o = w.createObject("SteeringInput");
    // Inactive while the two cameras are assigned, so the tracker wakes with them in place.
    o->setActive(false);
    auto* tracker = o->addComponent<InputPositionTracker>();
    // Should this be null, the tracker falls back to whichever camera is main at the time of use.
    tracker->targetCamera = engine::Camera::main();
    // The screens' root, which lives as long as the game (the splash's goes early).
    if (GameObject* screens = w.find("UIRoot")) tracker->uiCamera = screens->getComponent<ui::UIRoot>();
    o->setActive(true);
    return o;
}

void buildSkierScene(engine::World& w) {
    GameObject* skier = buildSkier(w);
    buildCameraRig(w, skier->transform());
    buildSteeringInput(w);
}

}  // namespace slopes
