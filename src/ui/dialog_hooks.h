// How dialogs reach the back key, which lives in the flow above this folder. The flow's
// BackStack fills both hooks when it is created; unset, dialogs simply do not answer the
// back key.
#pragma once

#include <functional>

namespace slopes {

struct DialogHooks {
    // BackStack.addCallback: the back key calls this until it is cancelled.
    static inline std::function<void(std::function<void()>)> addBackCallback;
    // BackStack.cancelCurrentCallback: pops the top callback.
    static inline std::function<void()> cancelBackCallback;
};

}  // namespace slopes
