#include "skier/skier_scene.h"

#include "buddies/follow_path.h"
#include "buddies/follower.h"
#include "buddies/follower_template.h"
#include "buddies/target_to_follow.h"
#include "characters/animal_looks.h"
#include "course/level.h"
#include "flow/flow_hooks.h"
#include "flow/startup.h"
#include "platform/engine/mesh.h"
#include "platform/engine/world.h"
#include "skier/camera_rig.h"
#include "skier/controller.h"
#include "skier/input_position_tracker.h"
#include "skier/input_select_view.h"
#include "skier/slider_visuals.h"

namespace slopes {

using engine::GameObject;
using engine::Vec3;

namespace {
// The rig: 26.5 units down the slope from the skier, high up and pitched down, so the
// skier sits in the upper third with the slope it skis into below it.
constexpr float CAMERA_HEIGHT = 12;
constexpr float CAMERA_PITCH = 34;
constexpr float CAMERA_FOV = 50;
}  // namespace

void installSkierHooks() {
    FlowHooks::alivePlayers = [] { return Controller::alivePlayers(); };
    FlowHooks::inputIntroduced = [] { return InputPositionTracker::inputIntroduced(); };
    FlowHooks::chooseInput = [](bool useSlider) {
        InputPositionTracker::setUseSlider(useSlider);
        InputPositionTracker::setInputIntroduced(true);
    };
    FlowHooks::buildInputSelectionToggle = [](GameObject& parent, engine::Vec2 position) {
        return buildInputSelectionToggle(parent, position);
    };
    FlowHooks::buildSliderWidget = [](GameObject& parent) { return buildSliderWidget(parent); };
    LevelHooks::characterPosition = [] { return Controller::characterPosition; };
    Follower::onPlayerHit = [] { CameraShake::shake(); };
}

void installSkier() {
    engine::World& w = engine::world();
    registerCharacterLooks(w);
    registerFollowerTemplate(w);
    installSkierHooks();
    flow::addSceneContents(InitSceneLoader::SCENE_GAME, buildSkierScene);
}

GameObject* buildSkier(engine::World& w) {
    GameObject* skier = w.createObject("Skier");
    skier->setActive(false);
    skier->transform().setRotation(engine::lookRotation(Vec3(0, 0, -1)));
    skier->addComponent<FollowPath>();
    auto* chain = skier->addComponent<TargetToFollow>();
    chain->magnitude = 1.5f;
    skier->addComponent<Controller>();
    skier->setActive(true);
    return skier;
}

GameObject* buildCameraRig(engine::World& w, engine::Transform& skier) {
    GameObject* rig = w.createObject("CameraRig");
    rig->setActive(false);
    rig->transform().setPosition(Vec3(0, 0, CameraFollow::START_Z));
    auto* follow = rig->addComponent<CameraFollow>();
    follow->target = &skier;
    follow->controller = skier.gameObject().getComponent<Controller>();

    GameObject* aspect = w.createObject("CameraAspect", &rig->transform());
    aspect->transform().setLocalEulerAngles(Vec3(CAMERA_PITCH, 0, 0));
    auto* setup = aspect->addComponent<CameraAspectSetup>();
    setup->minPosition = Vec3(0, CAMERA_HEIGHT, 0);
    setup->maxPosition = Vec3(0, CAMERA_HEIGHT - 1.5f, 1.5f);
    aspect->transform().setLocalPosition(setup->minPosition);

    GameObject* cameraObject = w.createObject("Main Camera", &aspect->transform());
    auto* camera = cameraObject->addComponent<engine::Camera>();
    camera->fieldOfView = CAMERA_FOV;
    camera->farClip = 250;
    cameraObject->addComponent<CameraShake>();
    engine::Camera::setMain(camera);
    rig->setActive(true);
    return rig;
}

GameObject* buildSteeringInput(engine::World& w) {
    GameObject* o = w.createObject("SteeringInput");
    o->setActive(false);
    auto* tracker = o->addComponent<InputPositionTracker>();
    tracker->targetCamera = engine::Camera::main();
    o->setActive(true);
    return o;
}

void buildSkierScene(engine::World& w) {
    GameObject* skier = buildSkier(w);
    buildCameraRig(w, skier->transform());
    buildSteeringInput(w);
}

}  // namespace slopes
