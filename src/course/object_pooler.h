// One pool: makes `itemCount` objects from its template when it loads and hands them
// out oldest-returned first. Demand beyond the count is met by temporary objects, which
// are destroyed when given back, so a pool never grows. A pool whose template has a spare
// recipe keeps two such objects made ahead, parked, and hands them out instead of making
// them in play; it makes new ones at the following level reset.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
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

    // How to make a template's object ahead: `prepare` builds it while the world is parking
    // (inactive, drawing nothing, listening to nothing); `finish`, at hand-out, does what the
    // template does after that, so the spare wakes exactly as a new one would.
    struct SpareRecipe {
        std::function<engine::GameObject*(engine::World&)> prepare;
        std::function<void(engine::GameObject&)> finish;
    };
    static void setSpareRecipe(const std::string& path, SpareRecipe recipe) { spareRecipes_[path] = std::move(recipe); }
    static void clearSpareRecipe(const std::string& path) { spareRecipes_.erase(path); }

    ~ObjectPooler() override;
    void onDestroy() override;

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

    // Spares kept ready: a long run meets a kind beyond its pool once, now and then twice.
    static constexpr int kSpares = 2;
    // The parked spare handed out next, if one is ready.
    engine::GameObject* spare() const { return spareCount_ > 0 ? spares_[spareCount_ - 1] : nullptr; }
    int sparesReady() const { return spareCount_; }
    // Makes spares up to kSpares if the template has a recipe.
    void makeSpares();

    // Temporary objects this pool had to make because it was empty (spares included).
    int64_t temporaryMade() const { return temporaryMade_; }
    // Most of this pool's own objects in use at once (temporary ones are counted apart).
    int peakInUse() const { return peakInUse_; }
    int inUse() const { return inUse_; }
    // Across every pool since start (the benchmark's pool misses).
    static int64_t temporaryMadeTotal() { return totalTemporary_; }

private:
    PooledItem* itemOf(engine::GameObject* object);
    PooledItem* handOutSpare();
    void onLevelReset();

    static inline std::map<std::string, SpareRecipe, std::less<>> spareRecipes_;
    const SpareRecipe* recipe_ = nullptr;
    engine::GameObject* spares_[kSpares] = {};
    int spareCount_ = 0;
    int64_t temporaryMade_ = 0;
    std::vector<PooledItem*> loaded_;
    int inUse_ = 0;
    int peakInUse_ = 0;
    static inline int64_t totalTemporary_ = 0;
};

}  // namespace slopes
