// Shows the head of the buddy kind that will be offered next (on the pickup).
//
// Hook: `nextBuddyKind` returns the index of the buddy kind the next pickup gives; the
// buddy rules fill it. Unset means kind 0.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/object.h"

namespace slopes {

class HeadVisuals : public engine::Component {
public:
    static inline std::function<int()> nextBuddyKind;

    void onEnable() override;

    std::vector<engine::GameObject*> heads;
    int enabledIndex = 0;
};

}  // namespace slopes
