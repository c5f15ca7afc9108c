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
    // The flow's current (leaf) state id: a dialog belongs to the state it was opened in
    // and closes, unanswered, when that state is left (closeDialogsOpenedIn). Unset: -1,
    // and dialogs stay until answered.
    static inline std::function<int()> currentStateId;
};

}  // namespace slopes
