// Trigger physics: colliders, the layer collision matrix and contact events between
// trigger colliders and body colliders (the skiers), plus overlap and ray queries.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {

class Physics;

class Collider : public Component {
public:
    bool isTrigger = true;
    // Body colliders (the skiers) are the ones contacts are found against.
    bool isBody = false;
    Vec3 center{0};

    int layer() const { return gameObject().layer; }
    virtual Bounds worldBounds() const = 0;
    virtual Vec3 closestPoint(const Vec3& point) const = 0;

    void onEnable() override;
    void onDisable() override;
};

class Physics {
public:
    Physics();
    ~Physics();
    void add(Collider* c);
    void remove(Collider* c);
    // Raises enter, stay and exit contacts; called by the frame loop.
    void dispatchContacts();

private:
    std::vector<Collider*> colliders_;
};

}  // namespace engine
