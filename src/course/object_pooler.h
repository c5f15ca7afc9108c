// One pool: makes `itemCount` objects from its template when it loads and hands them
// out oldest-returned first. Demand beyond the count is met by temporary objects, which
// are destroyed when given back, so a pool never grows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "course/pooled_item.h"
#include "course/ring_queue.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace slopes {

class ObjectPooler : public engine::Component {
public:
    // Far above the slope, so a new object is never seen or touched before it is placed.
    static inline const engine::Vec3 POOL_POSITION{0, 10000, 0};

    std::string templatePath;
    int itemCount = 0;
    RingQueue<PooledItem*> items;

    void load(std::string name, int count);
    // Makes itemCount objects and gives them back; with giveBack false they stay in use
    // until disposeLoaded (the registry makes all pools' objects first).
    void load(bool giveBack = true);
    void disposeLoaded();

    PooledItem* getObject(const engine::Vec3& position, const engine::Quat& rotation);
    void returnToPool(PooledItem* item);

    // One object made from the template at the pool position, listeners set up, no pooler.
    PooledItem* instantiate();

    // Temporary objects this pool had to make because it was empty.
    int64_t temporaryMade() const { return temporaryMade_; }
    // Most of this pool's own objects in use at once (temporary ones are counted apart).
    int peakInUse() const { return peakInUse_; }
    int inUse() const { return inUse_; }
    // Across every pool since start (the benchmark's pool misses).
    static int64_t temporaryMadeTotal() { return totalTemporary_; }

private:
    int64_t temporaryMade_ = 0;
    std::vector<PooledItem*> loaded_;
    int inUse_ = 0;
    int peakInUse_ = 0;
    static inline int64_t totalTemporary_ = 0;
};

}  // namespace slopes
