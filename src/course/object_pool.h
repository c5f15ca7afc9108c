// The registry of pools: static pools indexed by ObjectId (loaded from "Pools"), pools
// of spline movers mapped by MovingObstacleID + 1024, dynamic pools by name, and
// templates for one-off objects.
//
// "Pools" format: {"pools": [{"id": "tree1", "template": "Tree1", "itemCount": 90}, ...,
//   {"id": 9, "template": "", "itemCount": 0}, ..., {"moving": "SkiDude", "template": "SkiDude",
//   "itemCount": 8}]}; entry i < 17 must make objects of ObjectId i.
//
// Templates are engine templates by path. The course registers its own for every slot
// at InitPools, but only under paths nobody registered before: a folder that owns a
// richer object (the pickups' "Coin", the buddies' loaders) registers it first.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "course/content.h"
#include "course/object_id.h"
#include "course/object_pooler.h"
#include "course/pooled_item.h"

namespace slopes {

class ObjectPool : public engine::Component {
public:
    static inline ObjectPool* Instance = nullptr;

    std::vector<ObjectPooler*> poolers;
    static inline std::map<int, ObjectPooler*> mapping;
    std::map<std::string, ObjectPooler*, std::less<>> dynamicPools;
    static inline std::map<std::string, std::string, std::less<>> templateList;
    static inline const std::vector<std::string> cachedTemplateNames{"Yeti", "CollectableCharacterSpawner"};

    struct DynamicPool {
        const char* name;
        int count;
    };
    static constexpr DynamicPool DYNAMIC_POOLS[] = {{"CoinMultiplier", 2}, {"ScoreMultiplier", 2}, {"CoinMagnet", 2},
                                                    {"CoinConverter", 2},  {"Freeze", 2},          {"CollectableCharacterSpawner", 2},
                                                    {"LetterObject", 2},   {"Yeti", 1}};

    ObjectPool();
    ~ObjectPool() override;

    // Makes and fills the registry from "Pools" unless one exists. The course calls it
    // when it is created.
    static void InitPools();
    // The same from a parsed registry description (tests, tools).
    static void InitPools(const Json& pools, std::string_view file);

    static PooledItem* getObject(ObjectId id, const engine::Vec3& position, const engine::Quat& rotation);
    static PooledItem* getObject(MovingObstacleID id, const engine::Vec3& position, const engine::Quat& rotation);
    static PooledItem* getDynamic(std::string_view name);
    static PooledItem* getDynamic(std::string_view name, const engine::Vec3& position, const engine::Quat& rotation);
    // A one-off object (the yeti): listeners set up and active; destroyed when disposed.
    static PooledItem* instantiateCached(std::string_view name, const engine::Vec3& position, const engine::Quat& rotation);

    // Rebuilds mapping from the static pools.
    void setInstance();
    // The static slots a `random` draw picks from: never the unnamed slot, an empty
    // slot, a pool of spline movers, the flying coins and head-start trees (which only
    // their own mechanisms give back), or the groomers and enemy skiers (which only their
    // pieces place).
    const std::vector<int>& randomSlots() const { return randomSlots_; }

private:
    void init();
    void buildMapping();
    std::vector<int> randomSlots_;
};

}  // namespace slopes
