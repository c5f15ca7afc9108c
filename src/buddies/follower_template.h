// The "Follower" template every skier of the chain is made from (the player's character
// and each buddy), and the invisible yeti target's template "YetiFollowTarget".
//
// Follower (root, facing +Z like every model; the chain turns it down the slope):
//   CombinedFollow, Follower, CharacterLoader, a body capsule collider
//   RealBody  skis and poles; Body (a BodyPiece from "Bodies/", with a built-in default);
//             Head (a StringPiece from "Heads/")
//   DeathBody the crash pose left on the slope: scattered skis, the body (from "Bodies/",
//             in the live body's outfit) and the head (from "Heads/")
//   Abilities an AbilityPiece ("Abilities/<Name>_abilities", else the Default holder)
//   BubbleRoot where its speech bubble hangs (SpeechBubbleController on the root)
#pragma once

#include <functional>

namespace engine {
class World;
class GameObject;
}

namespace slopes {

constexpr float SKIER_COLLIDER_RADIUS = 0.3f;
constexpr float SKIER_COLLIDER_HEIGHT = 1.4f;

// `decorate` (the skier's body animation) runs on every model made, before it wakes.
void registerFollowerTemplate(engine::World& world, std::function<void(engine::World&, engine::GameObject&)> decorate = {});

}  // namespace slopes
