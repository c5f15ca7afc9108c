// Near misses: an obstacle that leaves the zone around the player's skier while the skier
// is still alive a moment later. The detector sits on the zone's trigger object, a child
// of the skier; each near miss shows a burst at the obstacle, plays a sound and is
// announced with the obstacle's object id.
#pragma once

#include "course/object_id.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/physics.h"

namespace slopes {

class NearMissDetector : public engine::Component {
public:
    // The engine may tear a world down without onDestroy: leave no handler behind.
    ~NearMissDetector() override { unsubscribe(); }
    // A confirmed near miss and the obstacle's kind.
    static inline engine::Event<ObjectId> nearMissObstacleEvent;
    static constexpr float nearMissDuration = 0.5f;
    static constexpr float CONFIRM_SECONDS = 0.07f;

    ObjectId pendingNearMiss = ObjectId::random;
    const engine::Collider* previousSendTarget = nullptr;
    double nextAllowed = 0;

    void awake() override;
    void onDestroy() override;
    void onDisable() override;
    void onTriggerExit(engine::Collider& other) override;

    void onLevelStart() { setEnabled(true); }
    void onPlayerDead();
    bool confirming() const { return confirm_ != 0; }

private:
    engine::Routine confirm();
    engine::RoutineId confirm_ = 0;
    void unsubscribe();
};

}  // namespace slopes
