/*
 * Turns a ColliderShapeInfo into either the world-space bounds of its shape or a live engine
 * collider, and forwards sphere overlap queries to the world's physics.
 */
#include "course/course_physics.h"

#include <algorithm>

#include "platform/engine/world.h"

namespace slopes {

using engine::Bounds;
using engine::Vec3;

// The second Bounds value is a half extent, so a sphere's is its radius whichever way it is
// turned.
engine::Bounds colliderBounds(const ColliderShapeInfo& info, const engine::Mat4& m) {
    Vec3 c = Vec3(m * engine::Vec4(info.center, 1));
    if (info.shape == ColliderShape::Sphere) return Bounds{c, Vec3(info.size.x)};
    if (info.shape == ColliderShape::Capsule) {
        // The inner segment along local Y, turned, then the radius all round.
        float inner = std::max(info.size.y * 0.5f - info.size.x, 0.0f);
        // m[1] is local Y in world space. An upright capsule of radius 0.45 and height 2.4 has
        // inner 0.75, giving extents 0.45, 1.2, 0.45.
        Vec3 axis = glm::abs(Vec3(m[1])) * inner;
        return Bounds{c, axis + Vec3(info.size.x)};
    }
    Vec3 half = info.shape == ColliderShape::Box       ? info.size * 0.5f
                : info.shape == ColliderShape::Capsule ? Vec3(info.size.x, std::max(info.size.y * 0.5f, info.size.x), info.size.x)
                                                       : Vec3(info.size.x);
    Vec3 e(0);
    // Each turned axis adds its absolute reach. A 2.0 x 1.1 x 0.3 box turned 90 degrees about Y
    // gets half extents 0.15, 0.55, 1.0.
    for (int axis = 0; axis < 3; ++axis) e += glm::abs(Vec3(m[axis])) * half[axis];
    return Bounds{c, e};
}

engine::Collider* addCollider(engine::GameObject& object, const ColliderShapeInfo& info) {
    engine::Collider* c = nullptr;
    switch (info.shape) {
    case ColliderShape::None: return nullptr;
    case ColliderShape::Sphere: {
        auto* s = object.addComponent<engine::SphereCollider>();
        s->radius = info.size.x;
        c = s;
        break;
    }
    case ColliderShape::Box: {
        auto* b = object.addComponent<engine::BoxCollider>();
        b->size = info.size;
        c = b;
        break;
    }
    case ColliderShape::Capsule: {
        auto* k = object.addComponent<engine::CapsuleCollider>();
        k->radius = info.size.x;
        k->height = info.size.y;
        k->direction = 1;
        c = k;
        break;
    }
    }
    // None has already returned, so c is set for the other three shapes.
    c->center = info.center;
    c->isTrigger = info.isTrigger;
    return c;
}

void overlapSphere(const Vec3& center, float radius, uint32_t mask, std::vector<engine::Collider*>& out) {
    engine::world().physics().overlapSphere(center, radius, mask, out);
}

}  // namespace slopes
