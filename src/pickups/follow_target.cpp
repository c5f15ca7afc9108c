/*
 * Hands out numbered handles to transforms from a fixed table, so that a holder can tell when its
 * target is gone. The table stores plain pointers and owns nothing.
 */
#include "pickups/follow_target.h"

namespace slopes {

namespace {
struct Slot {
    engine::Transform* transform = nullptr;
    uint32_t generation = 1;
};
Slot slots[FollowTargets::CAPACITY];
}  // namespace

FollowTargetHandle FollowTargets::acquire(engine::Transform* t) {
    // A null transform or a full table yields an empty handle.
    if (!t) return {};
    for (int i = 0; i < CAPACITY; ++i)
        if (!slots[i].transform) {
            slots[i].transform = t;
            return {i, slots[i].generation};
        }
    return {};
}

void FollowTargets::release(FollowTargetHandle& h) {
    // Only a current handle frees its slot. After {0, 1} is released the slot is at generation 2,
    // so an old copy of {0, 1} neither resolves nor frees the next user's slot.
    if (h.slot >= 0 && h.slot < CAPACITY && slots[h.slot].generation == h.generation) {
        slots[h.slot].transform = nullptr;
        ++slots[h.slot].generation;
    }
    h = {};
}

engine::Transform* FollowTargets::resolve(const FollowTargetHandle& h) {
    if (h.slot < 0 || h.slot >= CAPACITY) return nullptr;
    const Slot& s = slots[h.slot];
    return s.generation == h.generation ? s.transform : nullptr;
}

void FollowTargets::resetForTests() {
    for (Slot& s : slots) {
        s.transform = nullptr;
        // Raised for free slots too, so no handle from before the reset resolves.
        ++s.generation;
    }
}

}  // namespace slopes
