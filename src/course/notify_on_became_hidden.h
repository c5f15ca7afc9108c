// Relays its renderer leaving every camera's view, for the chasing yeti: the yeti's
// follower (a higher folder) fills `onHidden` when it sets the relay up.
#pragma once

#include <functional>

#include "platform/engine/object.h"

namespace slopes {

class NotifyOnBecameHidden : public engine::Component {
public:
    std::function<void()> onHidden;
    void onBecameInvisible() override {
        if (onHidden) onHidden();
    }
};

}  // namespace slopes
