// Every skier of the chain, the player's own character included: a pooled object with a
// live body, a death body, a body collider and the abilities its character brought.
// Touching an obstacle kills it unless the player's shield takes the hit; a dead buddy
// slides out of the chain and a dead character ends the run.
//
// Hooks, for what higher layers own (unset hooks do nothing):
//   collect       a collectable's collider touched this skier (pickups)
//   onPlayerHit   the player's own skier was hit by an obstacle (the camera shakes)
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "buddies/skier_state.h"
#include "course/pooled_item.h"
#include "platform/engine/event.h"
#include "platform/engine/physics.h"

namespace slopes {

class Ability;
class CombinedFollow;
enum class ObjectId : int;

class Follower : public PooledItem {
public:
    static constexpr int COLLECTABLE_LAYER = 10;
    static constexpr int DEAD_SKIER_LAYER = 16;

    // A skier died.
    static inline engine::Event<Follower*> followerDeathEvent;
    // A skier's hit was accepted; the obstacle's kind.
    static inline engine::Event<ObjectId> hitObstacleEvent;
    // Seconds after an accepted hit, on any skier, during which no hit is accepted.
    static inline float followerDeathCooldown = 2;
    static inline double lastHitTime = -1e9;

    static inline std::function<void(engine::Collider&)> collect;
    static inline std::function<void()> onPlayerHit;

    // The death pose was undone.
    engine::Event<> deathPoseReturnedEvent;

    void awake() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override { handelTrigger(&other); }
    void onTriggerStay(engine::Collider& other) override { handelTrigger(&other); }

    void resetItem() override { resetDefaultState(); }
    void activate() override;
    void dispose() override;

    // Default state, then the abilities.
    void reset();
    // The death pose: the death body stays on the slope, the abilities are removed. Does
    // not clear `alive`.
    void die();
    void destroyFollower() { dispose(); }
    void applyAbilities();
    void clearAbilities();
    // A contact, or the yeti's strike (no collider).
    void handelTrigger(engine::Collider* other);
    void setAbilities(const std::vector<Ability*>& found) { abilities = found; }

    CombinedFollow* _follower = nullptr;
    const ChainCharacter* character = nullptr;
    engine::Collider* mCollider = nullptr;
    engine::Transform* deathBody = nullptr;
    engine::Transform* realBody = nullptr;
    std::vector<Ability*> abilities;
    bool alive = true;
    bool isCharacter = false;
    int defaultLayer = 0;

private:
    void resetDefaultState();
    bool abilitiesApplied_ = false;
};

}  // namespace slopes
