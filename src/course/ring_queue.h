// First-in first-out queue over one contiguous buffer. Pushing and popping never touch
// the heap once the capacity covers the peak, unlike std::deque whose blocks come and go.
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

namespace slopes {

template <class T>
class RingQueue {
public:
    RingQueue() = default;
    explicit RingQueue(size_t capacity) { reserve(capacity); }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    size_t capacity() const { return buffer_.size(); }

    void reserve(size_t capacity) {
        if (capacity <= buffer_.size()) return;
        std::vector<T> grown(capacity);
        for (size_t i = 0; i < count_; ++i) grown[i] = buffer_[(head_ + i) % buffer_.size()];
        buffer_.swap(grown);
        head_ = 0;
    }

    // Grows (doubling) only when full.
    void push(const T& value) {
        if (count_ == buffer_.size()) reserve(buffer_.empty() ? 8 : buffer_.size() * 2);
        buffer_[(head_ + count_) % buffer_.size()] = value;
        ++count_;
    }

    T pop() {
        assert(count_ > 0);
        T value = buffer_[head_];
        buffer_[head_] = T{};
        head_ = (head_ + 1) % buffer_.size();
        --count_;
        return value;
    }

    const T& front() const { return buffer_[head_]; }
    // i = 0 is the oldest entry.
    const T& at(size_t i) const { return buffer_[(head_ + i) % buffer_.size()]; }

    bool contains(const T& value) const {
        for (size_t i = 0; i < count_; ++i)
            if (at(i) == value) return true;
        return false;
    }

    void clear() {
        while (count_ > 0) pop();
        head_ = 0;
    }

private:
    std::vector<T> buffer_;
    size_t head_ = 0;
    size_t count_ = 0;
};

}  // namespace slopes
