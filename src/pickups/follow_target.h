// A checked reference to something a flying coin may fly to (a skier carrying the coin
// magnet). Skiers come and go with their pools, so a coin never keeps a raw pointer: it
// keeps a slot and the slot's generation, and a released slot answers nothing.
#pragma once

#include <cstdint>

namespace engine {
class Transform;
}

namespace slopes {

struct FollowTargetHandle {
    int32_t slot = -1;
    uint32_t generation = 0;
    bool valid() const { return slot >= 0; }
};

class FollowTargets {
public:
    static constexpr int CAPACITY = 32;
    // A handle for `t`; an invalid one when every slot is taken.
    static FollowTargetHandle acquire(engine::Transform* t);
    // Every handle of that slot stops answering.
    static void release(FollowTargetHandle& h);
    // The transform, or null when the handle is stale.
    static engine::Transform* resolve(const FollowTargetHandle& h);
    static void resetForTests();
};

}  // namespace slopes
