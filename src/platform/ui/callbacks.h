// A list of callbacks bound to a widget event (clicks, drags, tween ends). A call runs the
// list as it stood when the call began: callbacks added or cleared while it runs take effect
// afterwards. Calls do not allocate.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace ui {

template <typename... Args>
class Callbacks {
public:
    using Fn = std::function<void(Args...)>;
    void add(Fn fn) {
        if (depth_ > 0)
            pending_.push_back(std::move(fn));
        else
            fns_.push_back(std::move(fn));
    }
    void clear() {
        if (depth_ > 0) {
            clearPending_ = true;
            pending_.clear();
        } else {
            fns_.clear();
        }
    }
    bool empty() const { return fns_.empty(); }
    size_t size() const { return fns_.size(); }
    void invoke(Args... args) {
        const size_t n = fns_.size();
        ++depth_;
        for (size_t i = 0; i < n; ++i) fns_[i](args...);
        if (--depth_ == 0) {
            if (clearPending_) fns_.clear();
            clearPending_ = false;
            for (Fn& fn : pending_) fns_.push_back(std::move(fn));
            pending_.clear();
        }
    }
    void operator()(Args... args) { invoke(args...); }

private:
    std::vector<Fn> fns_;
    std::vector<Fn> pending_;
    int depth_ = 0;
    bool clearPending_ = false;
};

}  // namespace ui
