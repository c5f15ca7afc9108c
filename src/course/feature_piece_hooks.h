// What the special pieces need from folders above the course: the moving obstacles they
// place belong to the hazards, the head start to the skier. Filled at start-up by those
// folders; unset hooks fall back as noted.
#pragma once

#include <functional>

#include "platform/engine/curve.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class PooledItem;

struct FeaturePieceHooks {
    // hazards: SnowCat.speed of a groomer just taken from its pool. Unset: it keeps its own.
    static inline std::function<void(PooledItem& groomer, float speed)> setSnowCatSpeed;
    // hazards: the path of an enemy skier just taken from its pool (FollowPathObject's
    // curve, xSpeed, relativeSpeed and timeElapsed). Unset: it keeps its own.
    static inline std::function<void(PooledItem& enemy, const engine::AnimationCurve& curve, float xSpeed,
                                      float relativeSpeed, float timeElapsed)>
        setEnemyPath;
    // hazards: YetiFollow.attackCount of the yeti a yeti piece has just made.
    static inline std::function<void(PooledItem& yeti, int attackCount)> setYetiAttackCount;
    // skier: Controller.YetiFollowTarget, the chain slot the yeti follows. Unset: none,
    // and a yeti piece never lets its yeti out.
    static inline std::function<const engine::Transform*()> yetiFollowTarget;
    // skier: Controller.headstartDistance. Unset: 1000.
    static inline std::function<float()> headstartDistance;
    // skier: raised when a head start ends (the skier forwards Controller.headStartEnd).
    static inline engine::Event<> headStartEnd;
    // hazards: raised by a yeti when its object goes (YetiFollow.yetiCompleted), with the
    // yeti's pooled item, so only the piece that made it lets the course go on.
    static inline engine::Event<const PooledItem*> yetiGone;

    static float headstartDistanceOr1000() { return headstartDistance ? headstartDistance() : 1000.0f; }
    static void resetForTests() {
        setSnowCatSpeed = nullptr;
        setEnemyPath = nullptr;
        setYetiAttackCount = nullptr;
        headstartDistance = nullptr;
        yetiFollowTarget = nullptr;
    }
};

}  // namespace slopes
