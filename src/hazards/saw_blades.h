// The coin converter's saw blades: spinning blades around the chain skier that fly out to
// each tree entering their reach, cut it down and leave a coin where it stood.
#pragma once

#include <vector>

#include "course/pooled_item.h"
#include "course/ring_queue.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/physics.h"

namespace slopes {

class SawBladeRotate : public engine::Component {
public:
    static constexpr float slowSpeed = 150;
    static constexpr float fastSpeed = 600;
    static constexpr float speedChange = 300;
    float currentSpeed = 0;
    float targetSpeed = slowSpeed;
    bool cut = false;

    void onEnable() override {
        currentSpeed = 0;
        firstSlowFrame_ = true;
    }
    void update() override;

private:
    float changeRate_ = speedChange;
    bool firstSlowFrame_ = true;
};

class SawBladeAnimator : public engine::Component {
public:
    // A tree became a coin, there.
    static inline engine::Event<engine::Vec3> treeTransmutedEvent;
    static constexpr int QUEUE_CAPACITY = 32;

    engine::Quat cutRotation = engine::kQuatIdentity;
    engine::Quat restRotation = engine::kQuatIdentity;
    engine::Transform* moveTransform = nullptr;
    SawBladeRotate* rotator = nullptr;
    engine::Vec3 localRestPosition{0};
    float moveSpeed = 0;
    engine::Transform* currentTarget = nullptr;
    PooledItem* currentItem = nullptr;
    static constexpr float rotatSpeed = 800;
    static constexpr float minCutDistance = 0.2f;
    float cutSqrDistance = minCutDistance * minCutDistance;

    void awake() override { targets.reserve(QUEUE_CAPACITY); }
    void lateUpdate() override;
    void addTarget(PooledItem* item);
    void clear();
    size_t queued() const { return targets.size(); }

private:
    struct Queued {
        PooledItem* item = nullptr;
        uint32_t generation = 0;
    };
    RingQueue<Queued> targets;
    uint32_t currentGeneration_ = 0;
    void convert();
};

// A blade's reach: a trigger that moves with the chain (a body) and queues the trees
// it meets for its blade.
class SawBladeReach : public engine::Component {
public:
    SawBladeAnimator* blade = nullptr;
    void onTriggerEnter(engine::Collider& other) override;
};

class SawBlades : public engine::Component {
public:
    static constexpr float defaultRootScale = 0.3f;
    static constexpr float rootScaleStep = 0.05f;
    static constexpr float bladeTriggersDefault = 2;
    static constexpr float bladeTriggerStep = 0.1f;
    std::vector<engine::Transform*> bladeTriggers;
    engine::Transform* rootObject = nullptr;
    std::vector<SawBladeAnimator*> animators;

    void setLevel(int level);
    void clear();
};

// The blade assembly: two blades either side, each with its reach ahead of it. Made as a
// child of `parent` (the coin converter's object), active.
SawBlades* buildSawBlades(engine::World& world, engine::Transform& parent);

}  // namespace slopes
