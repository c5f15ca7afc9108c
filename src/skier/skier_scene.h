// The skier's part of the game scene: the skier object with its chain, the steering
// input and the camera rig; and the hooks that folders below the skier declare.
//
// installSkier() is called once at boot, before the scenes load: it registers the
// character looks and the "Follower" template, fills the hooks, and adds
// buildSkierScene to the game scene's contents.
#pragma once

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace slopes {

void installSkier();
// Fills the hooks of the flow, the course and the chain (part of installSkier).
void installSkierHooks();

void buildSkierScene(engine::World& world);
// "Skier": FollowPath, TargetToFollow, Controller, at the origin facing down the slope.
engine::GameObject* buildSkier(engine::World& world);
// "CameraRig" (CameraFollow) > "CameraAspect" (CameraAspectSetup, the pitch) >
// "Main Camera" (Camera, CameraShake); the camera becomes the main one.
engine::GameObject* buildCameraRig(engine::World& world, engine::Transform& skier);
// "SteeringInput": InputPositionTracker through the main camera.
engine::GameObject* buildSteeringInput(engine::World& world);

}  // namespace slopes
