#include "course/course_physics.h"

#include <algorithm>

namespace slopes {

using engine::Bounds;
using engine::Vec3;

namespace {
// Live shape colliders, for the overlap queries.
std::vector<engine::Collider*>& live() {
    static std::vector<engine::Collider*> v = [] {
        std::vector<engine::Collider*> r;
        r.reserve(4096);
        return r;
    }();
    return v;
}

// World bounds of a local box under a transform.
Bounds boxBounds(const engine::Mat4& m, const Vec3& center, const Vec3& half) {
    Vec3 c = Vec3(m * engine::Vec4(center, 1));
    Vec3 e(0);
    for (int axis = 0; axis < 3; ++axis) {
        Vec3 col = Vec3(m[axis]);
        e += glm::abs(col) * half[axis];
    }
    return Bounds{c, e};
}

Vec3 halfSize(ColliderShape shape, const Vec3& size) {
    return shape == ColliderShape::Box       ? size * 0.5f
           : shape == ColliderShape::Capsule ? Vec3(size.x, std::max(size.y * 0.5f, size.x), size.x)
                                             : Vec3(size.x);
}

class ShapeCollider : public engine::Collider {
public:
    ColliderShape shape = ColliderShape::Sphere;
    Vec3 size{0.5f};

    Bounds worldBounds() const override { return boxBounds(transform().localToWorld(), center, halfSize(shape, size)); }
    Vec3 closestPoint(const Vec3& p) const override { return worldBounds().closestPoint(p); }
    void onEnable() override {
        engine::Collider::onEnable();
        auto& v = live();
        if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    }
    void onDisable() override {
        engine::Collider::onDisable();
        std::erase(live(), this);
    }
    ~ShapeCollider() override { std::erase(live(), this); }
};

template <class Test>
void query(uint32_t mask, std::vector<engine::Collider*>& out, Test test) {
    out.clear();
    for (engine::Collider* c : live()) {
        if (!(mask & layerBit(c->layer()))) continue;
        if (!c->gameObject().activeInHierarchy() || c->gameObject().destroyed()) continue;
        if (test(c->worldBounds())) out.push_back(c);
    }
}
}  // namespace

Bounds colliderBounds(const ColliderSpec& spec, const engine::Mat4& localToWorld) {
    return boxBounds(localToWorld, spec.center, halfSize(spec.shape, spec.size));
}

engine::Collider* addCollider(engine::GameObject& object, const ColliderSpec& spec) {
    if (spec.shape == ColliderShape::None) return nullptr;
    auto* c = object.addComponent<ShapeCollider>();
    c->shape = spec.shape;
    c->size = spec.size;
    c->center = spec.center;
    c->isTrigger = spec.isTrigger;
    return c;
}

void overlapSphere(const Vec3& center, float radius, uint32_t mask, std::vector<engine::Collider*>& out) {
    query(mask, out, [&](const Bounds& b) { return glm::length(b.closestPoint(center) - center) <= radius; });
}

void overlapBox(const Bounds& box, uint32_t mask, std::vector<engine::Collider*>& out) {
    query(mask, out, [&](const Bounds& b) { return b.intersects(box); });
}

}  // namespace slopes
