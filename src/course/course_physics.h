// The course's use of trigger physics, in one place: the collider shapes its templates
// carry, the collision layers, and the overlap queries of the continue sweep and the
// disposer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/physics.h"

namespace slopes {

constexpr int LAYER_COLLECTABLES = engine::kLayerCollectables;
constexpr int LAYER_STATIC_OBSTACLES = engine::kLayerStaticObstacles;
constexpr int LAYER_MOVING_OBSTACLES = engine::kLayerMovingObstacles;
constexpr int LAYER_DEAD_SKIERS = engine::kLayerDeadSkiers;
using engine::layerBit;

enum class ColliderShape : uint8_t { None, Sphere, Box, Capsule };

// A collider as a template describes it. Sphere: size.x is the radius. Box: size is the
// full size. Capsule: size.x is the radius, size.y the height, along local Y.
struct ColliderShapeInfo {
    ColliderShape shape = ColliderShape::None;
    engine::Vec3 center{0};
    engine::Vec3 size{0};
    bool isTrigger = true;
};

// Bounds that hold a collider of this shape under a transform (exact for spheres and
// capsules, the turned box's bounds for boxes): the content checker measures layouts
// with them, so it never under-counts.
engine::Bounds colliderBounds(const ColliderShapeInfo& info, const engine::Mat4& localToWorld);

// Adds the collider to `object` (on the object's layer); null for ColliderShape::None.
engine::Collider* addCollider(engine::GameObject& object, const ColliderShapeInfo& info);

// Active colliders on the layers of `mask` that meet the sphere. `out` is cleared first;
// reserve it to keep queries free of allocation.
void overlapSphere(const engine::Vec3& center, float radius, uint32_t mask, std::vector<engine::Collider*>& out);

}  // namespace slopes
