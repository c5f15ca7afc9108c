// A list stepped through cyclically, with a current value.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/engine/log.h"

namespace slopes {

template <typename T>
class ValueSeries {
public:
    explicit ValueSeries(int capacity = 0) {
        if (capacity > 0) types.reserve(static_cast<size_t>(capacity));
        resetIndex();
    }
    explicit ValueSeries(std::vector<T> values) : types(std::move(values)) { resetIndex(); }
    ValueSeries(std::initializer_list<T> values) : types(values) { resetIndex(); }

    // Index of the current value; -1 when the current value was set to one not in the list.
    int32_t currentIndex = 0;

    // The value at currentIndex, or T's default when there is none.
    T currentValue() const {
        if (currentIndex < 0 || currentIndex >= count()) return T{};
        return types[static_cast<size_t>(currentIndex)];
    }
    void setCurrentValue(const T& value) {
        auto it = std::find(types.begin(), types.end(), value);
        currentIndex = it == types.end() ? -1 : static_cast<int32_t>(it - types.begin());
    }

    bool Contains(const T& x) const { return std::find(types.begin(), types.end(), x) != types.end(); }
    void remove(const T& x) {
        auto it = std::find(types.begin(), types.end(), x);
        if (it == types.end()) return;
        types.erase(it);
        resetIndex();
    }
    void Add(const T& x, int quantity = 1) {
        for (int i = 0; i < quantity; ++i) types.push_back(x);
        resetIndex();
    }
    void setData(std::vector<T> list) {
        types = std::move(list);
        resetIndex();
    }
    void setDataNoReset(std::vector<T> list) { types = std::move(list); }
    std::vector<T>& getData() { return types; }
    const std::vector<T>& getData() const { return types; }
    int count() const { return static_cast<int>(types.size()); }

    // Steps to the next value, wrapping after the last. An empty series logs an error and
    // returns T's default value.
    T getNext() {
        if (types.empty()) {
            engine::log::error("ValueSeries: getNext on an empty series");
            return T{};
        }
        ++currentIndex;
        if (currentIndex > cursorMax || currentIndex >= count()) resetIndex();
        return types[static_cast<size_t>(currentIndex)];
    }

    void resetIndex() {
        cursorMax = count() - 1;
        currentIndex = 0;
    }

private:
    std::vector<T> types;
    int32_t cursorMax = 0;
};

}  // namespace slopes
