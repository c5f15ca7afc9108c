#include "platform/services/scheduled_calls.h"

namespace services {

void ScheduledCalls::tick(float seconds) {
    if (pending_.empty()) return;
    due_.clear();
    for (size_t i = 0; i < pending_.size();) {
        pending_[i].secondsLeft -= seconds;
        if (pending_[i].secondsLeft <= 0) {
            due_.push_back(std::move(pending_[i]));
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // A call may schedule more; those wait for the next tick.
    std::vector<Call> running = std::move(due_);
    due_.clear();
    for (Call& c : running) c.fn();
}

}  // namespace services
