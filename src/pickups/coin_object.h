// The coin on the slope, the flying coin the magnet turns it into, the mover that flies
// it to its skier, and the magnet's sphere trigger.
#pragma once

#include <functional>

#include "pickups/collectable_object.h"
#include "pickups/follow_target.h"
#include "platform/engine/object.h"

namespace slopes {

class CoinObject : public CollectableObject {
public:
    static constexpr int SINGLE_COIN_OBJECT_VALUE = 1;
    static constexpr float SPAWN_ANGLE = 360.0f;
    static constexpr float SPAWN_ROTATION_DISTANCE = 40.0f;

    // Turns the mesh by its place along the slope: coins in a line stand at phases that
    // repeat every 40 units.
    void resetItem() override;
    CollectablType getCollectableType() const override { return CollectablType::coin; }
    void collect() override;

    engine::Transform* meshTransform = nullptr;
};

// |z mod 40| / 40 x 360: the turn about the up axis of a coin or powerup at z.
float spawnYawDegrees(float z);

// Flies its object straight at a target at 1.3 x the course speed. Without a live target
// it flies to the player's skier.
class MoveTowardsCharacter : public engine::Component {
public:
    static inline float minSqrMagnitude = 0.09f;
    static void setCollectDistance(float d) { minSqrMagnitude = d * d; }

    void awake() override;
    void update() override;
    void startFollow(FollowTargetHandle target, std::function<void()> completion);
    void clearTarget();

    engine::Transform* m_transform = nullptr;
    FollowTargetHandle target;
    std::function<void()> completed;
};

class FakeCoinObject : public BaseObject {
public:
    void awake() override;
    void resetItem() override;
    void dispose() override;
    void follow(FollowTargetHandle target);
    // Arrival: one coin counted, a burst, back to the pool.
    void collectCoin();

    MoveTowardsCharacter* movement = nullptr;
};

// On the coin magnet's sphere: a coin it touches is swapped for a flying coin that heads
// for `collectFollowTarget` (the skier carrying the magnet).
class CoinMagnetTrigger : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override { onTriggerEnter(other); }

    // Null: the topmost object above the trigger (the skier's root).
    engine::Transform* collectFollowTarget = nullptr;
    FollowTargetHandle handle() const { return handle_; }

private:
    FollowTargetHandle handle_;
};

}  // namespace slopes
