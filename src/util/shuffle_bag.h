// A bag that deals each of its entries once per cycle, in random order, drawing from
// the shared random source. Entries may repeat; each copy is dealt once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/engine/log.h"
#include "util/shared_random.h"

namespace slopes {

template <typename T>
class ShuffleBag {
public:
    explicit ShuffleBag(int capacity = 0) {
        if (capacity > 0) types.reserve(static_cast<size_t>(capacity));
    }
    explicit ShuffleBag(std::vector<T> entries) : types(std::move(entries)) { shuffleAll(); }
    ShuffleBag(std::initializer_list<T> entries) : types(entries) { shuffleAll(); }

    // Index of the last entry not yet dealt in this cycle.
    int32_t cursorCurrent = 0;

    void shuffleAll() {
        // Fisher-Yates from the end.
        std::vector<T> shuffled = types;
        for (size_t i = shuffled.size(); i >= 2; --i) {
            size_t j = static_cast<size_t>(sharedRange(0, static_cast<int>(i)));
            swapAt(shuffled, j, i - 1);
        }
        types = std::move(shuffled);
        ResetCursor();
    }

    bool Contains(const T& x) const { return std::find(types.begin(), types.end(), x) != types.end(); }

    void remove(const T& x) {
        auto it = std::find(types.begin(), types.end(), x);
        if (it == types.end()) return;
        types.erase(it);
        ResetCursor();
    }

    void Add(const T& x, int quantity = 1) {
        for (int i = 0; i < quantity; ++i) types.push_back(x);
        ResetCursor();
    }

    // Takes the entries, shuffles them and starts a new cycle.
    void setData(std::vector<T> list) {
        types = std::move(list);
        shuffleAll();
    }
    // Takes the entries as they are; the cursor is kept (clamped if the list is shorter).
    void setDataNoShuffle(std::vector<T> list) { types = std::move(list); }
    std::vector<T>& getData() { return types; }
    const std::vector<T>& getData() const { return types; }
    int count() const { return static_cast<int>(types.size()); }

    // Deals the next entry. An empty bag logs an error and returns T's default value.
    T getNext() {
        if (types.empty()) {
            engine::log::error("ShuffleBag: getNext on an empty bag");
            return T{};
        }
        // A list that shrank under the cursor starts a new cycle.
        if (cursorCurrent >= count()) ResetCursor();
        const size_t cur = static_cast<size_t>(cursorCurrent);
        if (cursorCurrent <= 0 || cur >= types.size()) {
            ResetCursor();
            return types[0];
        }
        const size_t j = static_cast<size_t>(sharedRange(0, cursorCurrent));
        if (j < cur) swapAt(types, j, cur);
        --cursorCurrent;
        return types[cur];
    }

    void ResetCursor() {
        cursorMax = count() - 1;
        cursorCurrent = cursorMax;
    }

private:
    static void swapAt(std::vector<T>& v, size_t a, size_t b) {
        T tmp = v[a];
        v[a] = v[b];
        v[b] = tmp;
    }

    std::vector<T> types;
    int32_t cursorMax = 0;
};

}  // namespace slopes
