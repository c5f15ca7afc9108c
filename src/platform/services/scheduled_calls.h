// Callbacks due after a delay, run by tick() on the main thread: how the stand-in SDKs
// deliver their reports later, as a network SDK would from its own thread.
#pragma once

#include <functional>
#include <vector>

namespace services {

class ScheduledCalls {
public:
    void after(float seconds, std::function<void()> fn) { pending_.push_back({seconds, std::move(fn)}); }
    // Advances by unscaled seconds; calls due now run in the order they were scheduled.
    void tick(float seconds);
    void clear() { pending_.clear(); }
    bool empty() const { return pending_.empty(); }

private:
    struct Call {
        float secondsLeft;
        std::function<void()> fn;
    };
    std::vector<Call> pending_;
    std::vector<Call> due_;
};

}  // namespace services
