// Events of higher layers that the chain listens to, declared here so the chain can
// subscribe at creation. The buddy pickup (pickups) raises characterCollectionTriggeEvent
// with the buddy kind's index (negative: the kind drawn for the next pickup).
#pragma once

#include "platform/engine/event.h"

namespace slopes {

struct BuddyEvents {
    static inline engine::Event<int> characterCollectionTriggeEvent;  // spelled so
};

}  // namespace slopes
