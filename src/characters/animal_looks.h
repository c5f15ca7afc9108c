// The 30 animals' looks, built procedurally: a parameterised head per animal (ears, muzzle,
// beak, horns, mane, markings) and a skiing body in a jacket whose colour varies. Each is
// registered as a template by the resource name its piece loads:
//   "Heads/<Name>_head"          the head, origin at the neck, facing +Z
//   "Bodies/<Name>_body"         the body with its outfit alternatives and tail
//   "Abilities/Default_abilities" an empty ability holder
// Meshes go to the engine's mesh library as "head_<Name>", "body_<Name>_<i>" and so on.
#pragma once

#include <span>
#include <string_view>

#include "platform/engine/math.h"

namespace engine {
class World;
}

namespace slopes {

// Height of the head piece's anchor above the skier's feet.
constexpr float HEAD_ANCHOR_HEIGHT = 1.05f;

// Builds every mesh (once) and registers the templates with the world.
void registerCharacterLooks(engine::World& world);

// The meshes alone (the heads sheet tool draws them without a world).
void buildCharacterMeshes();

}  // namespace slopes
