// Every skier of the chain, the player's own character included: a pooled object with a
// live body, a death body, a body collider and the abilities its character brought.
//
// The hit rules, for every contact of the skier's collider while a round runs:
//   - a collectable (layer 10) is collected;
//   - a static (12) or moving (15) obstacle, or the yeti's strike (strike(), no collider),
//     is a hit; other layers do nothing, and a dead skier (layer 16) meets nothing;
//   - a hit is ignored while the skier is invulnerable (head start, developer option),
//     already dead, or within followerDeathCooldown seconds of the last accepted hit on
//     any skier of the chain (the pause starts before the shield is asked);
//   - an accepted hit on the player's shielded skier breaks the shield and nothing dies;
//   - any other accepted hit kills: a buddy slides out of the chain, the player's skier
//     ends the run (followerDeathEvent, which the skier controller answers).
// Hazards reach these rules through the contacts of their colliders on layers 12 and 15,
// and the yeti through strike().
//
// Hook, for what a higher layer owns (unset does nothing):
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
    // The yeti's strike on this skier: a hit without a collider.
    void strike() { handelTrigger(nullptr); }
    // The abilities a (re)load brought; applied at once when the old ones were applied.
    void setAbilities(const std::vector<Ability*>& found);

    CombinedFollow* _follower = nullptr;
    const ChainCharacter* character = nullptr;
    engine::Collider* mCollider = nullptr;
    engine::Transform* deathBody = nullptr;
    engine::Transform* realBody = nullptr;
    std::vector<Ability*> abilities;
    bool alive = true;
    bool isCharacter = false;
    int defaultLayer = 0;
    // Where the last accepted hit happened, for the death's trace: the skier's position and
    // the obstacle's (none for the yeti's strike, which comes without a collider).
    engine::Vec3 lastHitSkierPosition{0};
    engine::Vec3 lastHitObstaclePosition{0};
    bool lastHitHadObstacle = false;

private:
    void resetDefaultState();
    bool abilitiesApplied_ = false;
};

}  // namespace slopes
