// The pooled-object contract: every course object (and every buddy skier) is made once
// from a template, then taken, placed, used and given back to its pool.
//
// An object that is disposed twice is given back once. An object with no pooler is
// temporary: disposing it destroys it.
#pragma once

#include <cstdint>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace slopes {

class ObjectPooler;

class PooledItem : public engine::Component {
public:
    ObjectPooler* m_pooler = nullptr;
    // Out of its pool and in use.
    bool isActive = true;
    // Counts the times the object was taken from its pool: whoever keeps a pooled object
    // across frames keeps this with it and knows the object is no longer theirs when it
    // has moved on.
    uint32_t generation = 0;

    ~PooledItem() override;

    // Called each time the object is taken, after it is placed and before it is activated.
    virtual void resetItem() = 0;
    // Subscribes dispose to Level::levelReset exactly once.
    virtual void setupListeners();
    virtual void removeListeners();
    virtual void activate();
    virtual void setPooler(ObjectPooler* pooler) { m_pooler = pooler; }
    virtual void dispose();
};

// The plain course object.
class BaseObject : public PooledItem {
public:
    void resetItem() override {}
};

// Template markers with nothing added.
class LeveledItem : public BaseObject {};
class LeveledItemALternativeVisual : public BaseObject {};

// On a template root that has no PooledItem: builds the pooled object (e.g. a buddy).
class PooledItemSubloader : public engine::Component {
public:
    virtual PooledItem* load(const engine::Vec3& /*position*/, const engine::Quat& /*rotation*/) { return nullptr; }
};

// On a collider-bearing object of a pooled object, so code that finds the collider can
// dispose the whole object.
class PoolableReference : public engine::Component {
public:
    PooledItem* reference = nullptr;
};

}  // namespace slopes
