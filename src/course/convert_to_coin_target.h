// On each tree the saw blades may cut: marks a tree already queued for a blade, so each
// placement is cut at most once.
#pragma once

#include "platform/engine/object.h"

namespace slopes {

class ConvertToCoinTarget : public engine::Component {
public:
    bool triggered = false;
    void onEnable() override { triggered = false; }
};

}  // namespace slopes
