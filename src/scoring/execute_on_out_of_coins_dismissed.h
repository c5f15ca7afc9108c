// Runs its callbacks each time the player dismisses the out-of-coins note.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/object.h"

namespace slopes {

class ExecuteOnOutOfCoinsDismissed : public engine::Component {
public:
    std::vector<std::function<void()>> callbacks;

    void awake() override;
    void onDestroy() override;
    ~ExecuteOnOutOfCoinsDismissed() override;

private:
    void run();
};

}  // namespace slopes
