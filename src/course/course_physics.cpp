#include "course/course_physics.h"

#include <algorithm>

#include "platform/engine/world.h"

namespace slopes {

using engine::Bounds;
using engine::Vec3;

engine::Bounds colliderBounds(const ColliderSpec& spec, const engine::Mat4& m) {
    Vec3 c = Vec3(m * engine::Vec4(spec.center, 1));
    if (spec.shape == ColliderShape::Sphere) return Bounds{c, Vec3(spec.size.x)};
    if (spec.shape == ColliderShape::Capsule) {
        // The inner segment along local Y, turned, then the radius all round.
        float inner = std::max(spec.size.y * 0.5f - spec.size.x, 0.0f);
        Vec3 axis = glm::abs(Vec3(m[1])) * inner;
        return Bounds{c, axis + Vec3(spec.size.x)};
    }
    Vec3 half = spec.shape == ColliderShape::Box       ? spec.size * 0.5f
                : spec.shape == ColliderShape::Capsule ? Vec3(spec.size.x, std::max(spec.size.y * 0.5f, spec.size.x), spec.size.x)
                                                       : Vec3(spec.size.x);
    Vec3 e(0);
    for (int axis = 0; axis < 3; ++axis) e += glm::abs(Vec3(m[axis])) * half[axis];
    return Bounds{c, e};
}

engine::Collider* addCollider(engine::GameObject& object, const ColliderSpec& spec) {
    engine::Collider* c = nullptr;
    switch (spec.shape) {
    case ColliderShape::None: return nullptr;
    case ColliderShape::Sphere: {
        auto* s = object.addComponent<engine::SphereCollider>();
        s->radius = spec.size.x;
        c = s;
        break;
    }
    case ColliderShape::Box: {
        auto* b = object.addComponent<engine::BoxCollider>();
        b->size = spec.size;
        c = b;
        break;
    }
    case ColliderShape::Capsule: {
        auto* k = object.addComponent<engine::CapsuleCollider>();
        k->radius = spec.size.x;
        k->height = spec.size.y;
        k->direction = 1;
        c = k;
        break;
    }
    }
    c->center = spec.center;
    c->isTrigger = spec.isTrigger;
    return c;
}

void overlapSphere(const Vec3& center, float radius, uint32_t mask, std::vector<engine::Collider*>& out) {
    engine::world().physics().overlapSphere(center, radius, mask, out);
}

}  // namespace slopes
