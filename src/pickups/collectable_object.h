// Everything the skier can pick up on the slope: a pooled course object with a kind and
// a collect operation. Collecting an object that is no longer out of its pool does
// nothing, so two contacts in one step never count one pickup twice.
#pragma once

#include "course/pooled_item.h"

namespace engine {
class Collider;
}

namespace slopes {

class CollectableObject : public BaseObject {
public:
    enum class CollectablType { DEFAULT = 0, coin = 1, powerup = 2, letter = 3 };  // spelled so

    virtual CollectablType getCollectableType() const { return CollectablType::DEFAULT; }
    // The base shows the pickup burst at the object's position and gives it back.
    virtual void collect();

    // The collectable a collider belongs to, or null.
    static CollectableObject* on(engine::Collider& collider);

protected:
    // Still placed on the slope (out of its pool): only such an object may be collected.
    bool collectable() const { return isActive && !gameObject().destroyed(); }
};

}  // namespace slopes
