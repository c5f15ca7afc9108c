// Owns the buddy chain: the player's character first, the buddies picked up behind it
// and an invisible yeti target last. Records the skier object's path and places every
// member along it each frame when the skier controller calls UpdateFollow.
//
// Hooks, for what higher layers own:
//   character          filled by the skier controller at its creation
//   takeBuddy(i)       takes buddy object i from its pool and returns its chain member
//                      (null when there is none); the buddy rules fill it
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "buddies/combined_follow.h"
#include "buddies/follow_path.h"
#include "buddies/follower.h"
#include "buddies/skier_state.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class TargetToFollow : public engine::Component {
public:
    // The chain was rebuilt after a continue.
    static inline engine::Event<> softResetEvent;
    static constexpr float destroyCharactersDelay = 0.03f;
    static constexpr const char* YETI_TARGET_TEMPLATE = "YetiFollowTarget";

    static inline std::function<CombinedFollow*(int)> takeBuddy;

    void awake() override;
    void onDestroy() override;

    // Records the path, then places every member, first to last.
    void UpdateFollow();
    void AddFollower(CombinedFollow* member, bool setFollower, bool isCharacter);
    void setFollowers();
    void clearFollowers();
    // A new run: straight path, the selected character alone (with the yeti target).
    void resetFollowers();
    void resetPositions();
    // After a continue: everyone still listed skis again from x = 0.
    void softResetFollowers();

    // Handlers (subscribed at creation; public so the skier can wire its own events).
    void onPlayerDead();
    void onGameEnded();
    void onCharacterCollected(int index);
    void onReadyToCleanup(CombinedFollow* member);

    FollowPath* paht = nullptr;  // spelled so
    float magnitude = 1.2f;
    std::vector<CombinedFollow*> combinedFollowers;
    CombinedFollow* tail = nullptr;
    std::vector<Follower*> followerObjects;
    float startWeight = 0.7f;
    float weightStep = 0.05f;
    ChainCharacter character;
    engine::Transform* m_transform = nullptr;

    // The yeti target lives for the process; made on first use.
    static CombinedFollow* yetiTarget();
    static void forgetYetiTarget();

private:
    engine::Routine killSequence();
    float weightAt(size_t index) const { return startWeight + weightStep * static_cast<float>(index); }
    engine::RoutineId killRoutine_ = 0;
    static inline CombinedFollow* yetiTarget_ = nullptr;
};

}  // namespace slopes
