// The yeti: the yeti piece lets it out behind the chain. It runs the chain down (towards
// the invisible last slot), keeps pace and strikes, falls back, and closes in again
// while it has strikes left; out of view after its last strike it stops, and when it is
// given back (the disposer behind the skier, a level reset) or destroyed it is done.
//
// One yeti is kept in a pool of its own, since only one is ever out (its piece holds the
// course until it is done): letting it out in play then costs no allocation. Made as a
// one-off object instead, it works the same and is destroyed when given back.
//
// Its animator plays "Run" and, on the trigger "Attack", "Attack", whose events "strike"
// (the blow) and "attackComplete" (the end) drive the cycle.
#pragma once

#include <vector>

#include "course/pooled_item.h"
#include "hazards/moving_obstacle.h"
#include "platform/engine/animation.h"
#include "platform/engine/event.h"
#include "platform/engine/physics.h"

namespace slopes {

class YetiFollow;

// The yeti's pooled item: taking it from its pool starts a new chase.
class YetiItem : public PooledItem {
public:
    YetiFollow* yeti = nullptr;
    void resetItem() override;
};

class YetiFollow : public MovingObstacle {
public:
    // The engine may tear a world down without onDestroy: leave no handler behind.
    ~YetiFollow() override { unsubscribe(); }
    // The yeti is gone (raised once, when its object is destroyed).
    static inline engine::Event<> yetiCompleted;
    // The yeti's strike found a skier.
    static inline engine::Event<> characterHitEvent;

    static constexpr float CHASE_FACTOR = 1.5f;
    static constexpr float FALL_BACK_FACTOR = 0.75f;
    static constexpr float GIVE_UP_FACTOR = 0.5f;
    static constexpr float TURN_DEGREES_PER_SECOND = 800;
    static constexpr float STRIKE_RANGE_Z = 0.1f;
    static constexpr float CHASE_AGAIN_Z = 3.6f;
    static constexpr float STRIKE_RADIUS = 1;
    // Out of sight this far behind the chain's end, it is out of play.
    static constexpr float LOST_BEHIND = 60;

    float moveSpeed = 0;
    engine::Animator* animator = nullptr;
    engine::LayerMask target = engine::layerBit(engine::kLayerDefault);
    int attackCount = 1;
    engine::MeshRenderer* r = nullptr;
    engine::Transform* attackPoint = nullptr;
    // Its collider's link to its pooled item: the disposer behind the skier gives back
    // what it finds through it, so the yeti offers it only once it has given up and gone
    // out of sight (until then the sweep of a new run or a continue takes it).
    PoolableReference* disposable = nullptr;
    bool follow = false;
    int attacks = 0;
    bool isDestroyed = false;
    bool deactivated = false;

    void awake() override;
    void start() override;
    void onDisable() override;
    // A new chase: every count back to its start. Called each time the yeti is let out.
    void beginChase();
    void update() override;
    void onDestroy() override;
    void onEnable() override;
    void onFreeze() override;
    void onAnimationEvent(std::string_view name) override;
    void onTriggerEnter(engine::Collider& other) override;

    void strike();
    void attackComplete();
    // From the visibility relay on the renderer's object.
    void onHidden();
    void onGameEnded();
    void onLevelContinue();
    bool updating() const { return updating_; }

private:
    void stopUpdating() { updating_ = false; }
    // Out of play: it stops and the disposer may take it.
    void giveUp();
    // Raises the completion once per chase.
    void gone();
    bool chasing_ = false;
    bool updating_ = true;
    PooledItem* item_ = nullptr;
    std::vector<engine::Collider*> found_;
    void unsubscribe();
};

}  // namespace slopes
