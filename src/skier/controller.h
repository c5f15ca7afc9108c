// The player's skier. Every frame of a round it runs down the slope at the course speed,
// steers towards the input's target across the slope, faces where it goes, publishes its
// position and moves the buddy chain behind it. It also owns the head start, the count
// of skiers alive in the chain and the events for the player's death and reset.
//
// The skier object carries, in this order: FollowPath, TargetToFollow, CharacterShield,
// Controller.
// At creation the controller hands the chain what it needs of it (TargetToFollow::character)
// and subscribes the chain's kill sequence to playerDead.
#pragma once

#include <functional>

#include "buddies/character_shield.h"
#include "buddies/skier_state.h"
#include "buddies/target_to_follow.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace slopes {

class Follower;

class Controller : public engine::Component {
public:
    // The skier is being reset for a new run; raised after it is back at its start.
    static inline engine::Event<> playerWillResetEvent;
    // The skier at the head of the chain (the player's) has died.
    static inline engine::Event<> playerDead;
    static inline engine::Event<> playersAliveChanged;
    // A head start has ended (distance reached, death or reset).
    static inline engine::Event<> headStartEnd;

    // Written once per frame after the skier moves, and at reset.
    static inline engine::Vec3 characterPosition{0};
    // The head start ends when z falls below -headstartDistance; the boost sets it.
    static inline float headstartDistance = 1000;
    // A head start is pending or running; set by the boost, cleared here.
    static inline bool headstarting = false;
    // Collisions do not harm the chain; true during a head start.
    static inline bool& isInvulnerable = SkierState::isInvulnerable;
    // The chain slot the yeti follows, made by the chain.
    static inline engine::Transform*& YetiFollowTarget = SkierState::yetiFollowTarget;

    static constexpr float MAX_STEER_X = 5;
    static constexpr float HEADSTART_SPEED = 250;
    static constexpr float HEADSTART_ACCELERATION = 90;
    static constexpr float ACCELERATION = 5;

    // Starts a head start of `distance` units from the start (the head-start boost, or a
    // developer's test): the course lays the head-start piece and its speed rises.
    static void startHeadStart(float distance);

    static int alivePlayers() { return alivePlayers_; }
    static void setPlayers(int count);
    static void addPlayer();
    // Whether the shield saves the skier from this hit: the skier's own CharacterShield,
    // else the savedByShield hook (unset: no shield).
    bool shielded() {
        if (shield) return shield->savedByShield();
        return savedByShield && savedByShield();
    }
    static inline std::function<bool()> savedByShield;

    void awake() override;
    void onDestroy() override;
    void update() override;

    float moveVelocity = 5;
    float followersTargetDistance = 0.5f;
    float headsTartYTarget = 3;  // spelled so
    engine::Vec3 origin{0};
    TargetToFollow* follow = nullptr;
    CharacterShield* shield = nullptr;

    // Handlers; public so tests and the wiring can reach them.
    void onLevelReset();
    void onLevelStart();
    void onDeath();
    void onFollowerDeath(Follower* follower);

    // Resets every process-wide value (tests, restarts).
    static void resetStatics();

private:
    void endHeadStart();
    static inline int alivePlayers_ = 1;
};

}  // namespace slopes
