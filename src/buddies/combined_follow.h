// One member of the buddy chain. Each member keeps its spacing behind the one before
// it: a blend of the point at its distance behind the head on the recorded path and
// the point on a straight rope from its predecessor. A dead member slides out by
// shrinking its spacing to zero before the chain unlinks it.
#pragma once

#include "buddies/follow_path.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace slopes {

class Follower;

class CombinedFollow : public engine::Component {
public:
    // A dead member has slid out and can be unlinked.
    static inline engine::Event<CombinedFollow*> combinedFollowReadyToCleanup;
    // Shared smoothing time; the skier sets it every frame from its speed.
    static inline float smoothingDuration = 0.05f;

    void awake() override;
    void onDestroy() override;

    void setPath(FollowPath* p) { path = p; }
    // Follows another member at spacing m.
    void setPrevious(CombinedFollow* predecessor, float m);
    // First member, behind a transform (the skier's object).
    void setPrevious(engine::Transform* head, float m);
    void updatePrevious(CombinedFollow* predecessor);
    void reset();
    void updatePosition(bool forceZeroWeight);
    // Distance behind the head along the path: the sum of the spacings up to here.
    float getMagnitudeAtPath() const;
    // Called by the dying buddy; the first member never slides out.
    void destroyed();
    bool readyForCleanup() const { return !isAlive && !isLerping; }
    bool isHead() const { return isHead_; }

    Follower* follower = nullptr;
    FollowPath* path = nullptr;
    float followMagnitude = 1;
    float magnitude = 1;
    engine::Transform* target = nullptr;
    CombinedFollow* previous = nullptr;
    float weight = 0.5f;
    bool debug = false;
    bool isAlive = true;
    float currentPointAtPath = 0;
    bool isLerping = false;
    engine::Vec3 smoothingVelocity{0};
    engine::Transform* m_transform = nullptr;

private:
    engine::Routine slideOut();
    bool isHead_ = true;
    engine::RoutineId slideOutRoutine_ = 0;
};

}  // namespace slopes
