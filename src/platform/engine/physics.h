// Trigger physics: colliders, the layer collision matrix and contact events between
// trigger colliders and body colliders (the skiers), plus overlap and ray queries.
//
// Contacts: a pair is one body collider and one non-body collider on another object,
// at least one of them a trigger, on layers that collide, whose shapes overlap. Every
// frame's contact phase compares the pairs of the positions as they stand (the end of
// the last frame) with those of the frame before and raises, in this order, every exit,
// every enter, then every stay, each group ordered by collider creation. Each is sent to
// every component of both objects (disabled components too, so a component can decide
// for itself): onTriggerEnter/Stay/Exit(the collider on the other side). A collider that
// is disabled, deactivated or destroyed leaves its pairs silently: no exit is raised.
// Everything that moves with a skier and should meet obstacles (its zones too) is a body.
//
// A uniform grid over the slope's X/Z keeps contact and overlap work proportional to
// the colliders near the bodies; steady-state frames do not allocate.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/mesh.h"
#include "platform/engine/object.h"

namespace engine {

class Physics;

// Layers with a fixed meaning.
constexpr int kLayerDefault = 0;
constexpr int kLayerCollectables = 10;
constexpr int kLayerStaticObstacles = 12;
constexpr int kLayerMovingObstacles = 15;
constexpr int kLayerDeadSkiers = 16;

using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask layerBit(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }

// A collider's shape in world space, as the queries see it.
struct WorldShape {
    enum class Kind : uint8_t { Sphere, Box, Capsule } kind = Kind::Sphere;
    Vec3 center{0};
    float radius = 0;        // sphere, capsule
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit axes
    Vec3 halfExtents{0};     // box
    Vec3 segmentA{0}, segmentB{0};  // capsule: the inner segment
    Bounds bounds() const;
};

struct RaycastHit {
    class Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

// Subclasses that override onEnable or onDisable must call the Collider versions.
class Collider : public Component {
public:
    bool isTrigger = true;
    // Body colliders (the skiers) are the ones contacts are found against.
    bool isBody = false;
    Vec3 center{0};  // local offset of the shape

    int layer() const { return gameObject().layer; }
    // The shape under the transform's position, rotation and scale.
    virtual WorldShape worldShape() const = 0;
    virtual Bounds worldBounds() const { return worldShape().bounds(); }
    // The point of the shape nearest to `point`; a point inside is its own answer.
    virtual Vec3 closestPoint(const Vec3& point) const;
    // The point of the world bounds (an axis-aligned box) nearest to `point`.
    Vec3 closestPointOnBounds(const Vec3& point) const { return worldBounds().closestPoint(point); }
    // The first hit along the ray within maxDistance; a ray starting inside never hits.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) const;

    void onEnable() override;
    void onDisable() override;

protected:
    friend class Physics;
    // The local shape numbers, so the physics can tell when a shape was edited.
    virtual int shapeParams(float* out) const = 0;

private:
    int slot_ = -1;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // scaled by the largest axis of the transform's scale
    WorldShape worldShape() const override;

protected:
    int shapeParams(float* out) const override;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1};  // full edge lengths, scaled by the transform's scale
    WorldShape worldShape() const override;

protected:
    int shapeParams(float* out) const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // the long axis: 0 X, 1 Y, 2 Z
    WorldShape worldShape() const override;

protected:
    int shapeParams(float* out) const override;
};

class Physics {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    void add(Collider* c);
    void remove(Collider* c);
    // Raises enter, stay and exit contacts; called by the frame loop.
    void dispatchContacts();

    // The layer collision matrix: all layers collide until told otherwise. Symmetric.
    void setLayerCollision(int a, int b, bool collide);
    void ignoreLayerCollision(int a, int b, bool ignore = true) { setLayerCollision(a, b, !ignore); }
    bool layersCollide(int a, int b) const;
    // The layers that `layer` collides with.
    LayerMask collisionMask(int layer) const;

    // Active colliders on the mask's layers whose shapes meet the sphere, in creation order.
    // `out` is cleared first; returns its size.
    int overlapSphere(const Vec3& center, float radius, LayerMask layerMask, std::vector<Collider*>& out,
                      bool includeTriggers = true);
    // The nearest collider hit along the ray within maxDistance.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                 bool includeTriggers = true);
    bool raycast(const Camera::Ray& ray, float maxDistance, LayerMask layerMask, RaycastHit& hit,
                 bool includeTriggers = true) {
        return raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, includeTriggers);
    }

    // Ray against the plane dot(normal, p) = distanceFromOrigin; `enter` is the distance
    // along the ray. False when parallel or behind the origin.
    static bool raycastPlane(const Vec3& origin, const Vec3& direction, const Vec3& planeNormal,
                             float distanceFromOrigin, float& enter);
    // Where a ray (a camera ray, say) meets the ground y = groundHeight.
    static bool groundPoint(const Camera::Ray& ray, Vec3& point, float groundHeight = 0);

    size_t colliderCount() const { return liveCount_; }
    // Pairs touching as of the last contact phase.
    size_t contactCount() const;

private:
    struct Slot;
    struct Pair;
    struct Contact;
    struct GridEntry;

    void refresh();
    void refreshSlot(int index);
    void insertGrid(int index);
    void eraseGrid(int index);
    // Candidate slots whose bounds may meet `b` (deduplicated, unordered); bodies only
    // when asked (bodies never meet bodies, and many in one place would meet each other).
    void gather(const Bounds& b, std::vector<int>& out, bool withBodies = true);
    void send(int kind, Collider* a, Collider* b);

    std::vector<Slot> slots_;
    std::vector<int> freeSlots_;
    std::vector<int> bodies_;
    std::vector<int> large_;  // colliders too big for the grid, tested against everything
    std::vector<int> buckets_;
    std::vector<int> bodyBuckets_;  // the bodies' grid entries, chained apart
    std::vector<GridEntry> entries_;
    int freeEntry_ = -1;
    std::vector<uint32_t> stamps_;
    uint32_t stamp_ = 0;
    std::vector<int> candidates_;
    std::vector<Pair> current_, next_;
    std::vector<Contact> events_;
    uint32_t nextSerial_ = 1;
    size_t liveCount_ = 0;
    bool bodiesDirty_ = false;
    bool dispatching_ = false;
    uint32_t matrix_[32];
};

}  // namespace engine
