// The templates of the self-moving obstacles, registered before the course's own plain
// ones so the pools make the moving kinds: "SnowCat" (pooled as Snowcat), "SkiierEnemy"
// and the one-off "Yeti"; and the near-miss burst "NearmissEffect".
#pragma once

namespace engine {
class World;
}

namespace slopes {

void registerHazardTemplates(engine::World& world);

}  // namespace slopes
