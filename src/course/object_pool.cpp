/*
 * Builds the registry of object pools from its description and serves objects from it. InitPools
 * creates one pooler per entry, then init fills them, maps them by the marker their objects carry
 * and adds the named dynamic pools. Static requests go by slot index, spline movers through the
 * static mapping and dynamic ones by name, each ending in ObjectPooler::getObject. Requests give
 * null when there is no registry or no fitting pool, so callers must check.
 */
#include "course/object_pool.h"

#include "course/content_limits.h"
#include "course/course_physics.h"
#include "course/course_templates.h"
#include "course/level_spawn_target.h"
#include "course/mesh_group.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "util/shared_random.h"

namespace slopes {

// Adding the component is enough to make it current, so Instance is already set while InitPools is
// still filling the poolers.
ObjectPool::ObjectPool() { Instance = this; }

// A registry that has been replaced leaves the static maps alone, since they then serve the
// current one.
ObjectPool::~ObjectPool() {
    if (Instance == this) {
        Instance = nullptr;
        mapping.clear();
        templateList.clear();
    }
}

void ObjectPool::InitPools() {
    if (Instance) return;
    std::string error;
    const Json* json = loadJson("Pools", &error);
    // Without a description the registry is still made, with no static pools; init goes on to make
    // the dynamic ones.
    if (!json) {
        engine::log::error("Pools: " + error);
        static const Json empty = Json::object();
        InitPools(empty, "Pools");
        return;
    }
    InitPools(*json, "Pools");
}

void ObjectPool::InitPools(const Json& pools, std::string_view file) {
    if (Instance) return;
    engine::World& w = engine::world();
    // Both steps come before any object is made: entries are checked against the registered
    // templates, and a ReplaceMesh enabled while its pool fills needs the groups loaded.
    registerCourseTemplates(w);
    MeshGroups::loadMeshGroups();

    SchemaReport report;
    engine::GameObject* root = w.createObject("Pools");
    auto* registry = root->addComponent<ObjectPool>();
    Field f(pools, std::string(file), "", report);
    Field list = f.child("pools");
    if (f.isObject() && list.isArray()) {
        for (size_t i = 0; i < list.size(); ++i) {
            Field e = list.at(i);
            if (!e.isObject()) {
                // The null holds the place, so later entries keep index equal to ObjectId.
                registry->poolers.push_back(nullptr);
                continue;
            }
            std::string path = e.text("template", "", false);
            int count = e.integer("itemCount", 0, 0, limits::kMaxPoolItems, true);
            if (i < OBJECT_ID_SLOTS) {
                Field id = e.child("id");
                bool matches = false;
                // An id may be a number or a name. Slot 9 has to use the number, as it has no
                // name. A mismatch is reported but the pool is made anyway.
                if (id.json().is_number_integer())
                    matches = id.json().get<int>() == static_cast<int>(i);
                else if (auto parsed = id.asObjectId(false))
                    matches = static_cast<int>(*parsed) == static_cast<int>(i);
                if (!matches) id.error("slot " + std::to_string(i) + " needs \"" +
                                       std::string(objectIdName(static_cast<ObjectId>(i))) + "\"");
            } else if (!e.has("moving")) {
                e.child("moving").error("entries after slot 16 are spline movers and need a moving obstacle name");
            }
            if (!path.empty() && !w.hasTemplate(path)) {
                // Clearing the path turns the entry into an empty pooler with a count of 0, which
                // keeps the slot order intact.
                e.child("template").error("no template \"" + path + "\"");
                path.clear();
            }
            engine::GameObject* o = w.createObject((path.empty() ? std::string("empty") : path) + " pooler", &root->transform());
            auto* pooler = o->addComponent<ObjectPooler>();
            pooler->templatePath = path;
            pooler->itemCount = path.empty() ? 0 : count;
            registry->poolers.push_back(pooler);
        }
    }
    if (registry->poolers.size() < OBJECT_ID_SLOTS) list.error("needs one entry for each of the 17 object ids");
    report.log();
    registry->init();
}

void ObjectPool::init() {
    templateList.clear();
    // Every object is made before any is given back, so the physics sizes its stores
    // for all of them in use at once now, not during play.
    for (ObjectPooler* p : poolers)
        if (p) p->load(false);
    {
        // One query meeting every object while all stand at the pool position sizes the
        // physics' query buffers for the whole course too.
        std::vector<engine::Collider*> all;
        overlapSphere(ObjectPooler::POOL_POSITION, 100, engine::kAllLayers, all);
    }
    // Giving back comes before buildMapping because that reads the front item of each pool, and
    // items is filled only by returns.
    for (ObjectPooler* p : poolers)
        if (p) p->disposeLoaded();
    if (mapping.empty()) buildMapping();

    engine::World& w = engine::world();
    for (const std::string& name : cachedTemplateNames) {
        if (w.hasTemplate(name))
            templateList[name] = name;
        else
            engine::log::info("Pools: no template \"" + name + "\" to keep for one-off objects");
    }
    // A dynamic pool whose template is missing gets no entry, so getDynamic answers null for its
    // name.
    for (const DynamicPool& d : DYNAMIC_POOLS) {
        if (!w.hasTemplate(d.name)) {
            engine::log::info(std::string("Pools: no template \"") + d.name + "\" for its dynamic pool");
            continue;
        }
        engine::GameObject* o = w.createObject(std::string(d.name) + "pooler", &transform());
        auto* pooler = o->addComponent<ObjectPooler>();
        pooler->load(d.name, d.count);
        dynamicPools[d.name] = pooler;
    }
}

// Finds what each pool makes by looking at the marker on its front waiting object, so a pool with
// none waiting is left out. Walking backwards lets the lowest index win: if pools 17 and 18 both
// make SkiDude, 18 writes key 1024 first and 17 then overwrites it.
void ObjectPool::buildMapping() {
    mapping.clear();
    randomSlots_.clear();
    for (size_t k = poolers.size(); k-- > 0;) {
        ObjectPooler* p = poolers[k];
        if (!p || p->items.empty()) continue;
        engine::GameObject& sample = p->items.front()->gameObject();
        // The spline marker is tried first, and its offset keeps the keys apart: SkiDude is 0 +
        // 1024 = 1024, while tree1 is 0.
        if (auto* spline = sample.getComponentInChildren<SplineSpawnTarget>(true)) {
            mapping[static_cast<int>(spline->target) + MAPPING_ID_ADDITION_MOVING_OBSTACLES] = p;
        } else if (auto* marker = sample.getComponentInChildren<LevelSpawnTarget>(true)) {
            mapping[static_cast<int>(marker->target)] = p;
            if (k < OBJECT_ID_SLOTS && static_cast<int>(marker->target) != static_cast<int>(k))
                engine::log::error("Pools: pools[" + std::to_string(k) + "]: template \"" + p->templatePath + "\" makes \"" +
                                   std::string(objectIdName(marker->target)) + "\" objects");
        } else {
            engine::log::error("Pools: template \"" + p->templatePath + "\" carries no spawn marker");
        }
    }
    // Here the pool's index decides, not the marker's target, because getObject uses the drawn
    // number as an index into poolers.
    for (size_t k = 0; k < poolers.size(); ++k) {
        ObjectPooler* p = poolers[k];
        if (!p || p->templatePath.empty() || p->itemCount <= 0 || static_cast<int>(k) == UNNAMED_OBJECT_SLOT) continue;
        // Flying coins and the head-start forest belong to the mechanisms that place and
        // take them back; strewn on the slope nothing would ever give them back.
        if (k == static_cast<size_t>(ObjectId::FakeCoin) || k == static_cast<size_t>(ObjectId::FakeTree)) continue;
        // Groomers and enemy skiers drive and ski by themselves: they come only from the
        // pieces made for them, never as a random draw's statue.
        if (k == static_cast<size_t>(ObjectId::Snowcat) || k == static_cast<size_t>(ObjectId::SkiierEnemy)) continue;
        if (!p->items.empty() && p->items.front()->gameObject().getComponentInChildren<SplineSpawnTarget>(true)) continue;
        if (k >= OBJECT_ID_SLOTS) continue;
        randomSlots_.push_back(static_cast<int>(k));
    }
}

void ObjectPool::setInstance() {
    Instance = this;
    buildMapping();
}

// A random request draws evenly among the eligible slots, whatever their item counts: with slots
// 0, 1 and 2 eligible, each has one chance in three. A specific id uses no draw.
PooledItem* ObjectPool::getObject(ObjectId id, const engine::Vec3& position, const engine::Quat& rotation) {
    ObjectPool* self = Instance;
    if (!self) return nullptr;
    int slot = static_cast<int>(id);
    if (id == ObjectId::random) {
        if (self->randomSlots_.empty()) return nullptr;
        slot = self->randomSlots_[static_cast<size_t>(sharedRange(0, static_cast<int>(self->randomSlots_.size())))];
    }
    // Catches ids cast from out-of-range integers as well as null placeholders.
    if (slot < 0 || static_cast<size_t>(slot) >= self->poolers.size() || !self->poolers[static_cast<size_t>(slot)]) return nullptr;
    return self->poolers[static_cast<size_t>(slot)]->getObject(position, rotation);
}

// Movers have no fixed slot, so they are found through mapping, not by index.
PooledItem* ObjectPool::getObject(MovingObstacleID id, const engine::Vec3& position, const engine::Quat& rotation) {
    if (!Instance) return nullptr;
    auto it = mapping.find(static_cast<int>(id) + MAPPING_ID_ADDITION_MOVING_OBSTACLES);
    if (it == mapping.end()) return nullptr;
    return it->second->getObject(position, rotation);
}

PooledItem* ObjectPool::getDynamic(std::string_view name) { return getDynamic(name, engine::Vec3(0), engine::kQuatIdentity); }

PooledItem* ObjectPool::getDynamic(std::string_view name, const engine::Vec3& position, const engine::Quat& rotation) {
    if (!Instance) return nullptr;
    auto it = Instance->dynamicPools.find(name);
    if (it == Instance->dynamicPools.end()) return nullptr;
    return it->second->getObject(position, rotation);
}

// A name not kept in templateList is used as the template path itself. The object gets no pooler,
// and neither generation nor resetItem is touched, unlike an object from a pool.
PooledItem* ObjectPool::instantiateCached(std::string_view name, const engine::Vec3& position, const engine::Quat& rotation) {
    engine::World& w = engine::world();
    auto it = templateList.find(name);
    std::string path = it != templateList.end() ? it->second : std::string(name);
    engine::GameObject* o = w.instantiate(path, position, rotation);
    if (!o) return nullptr;
    PooledItem* item = o->getComponent<PooledItem>();
    // A template may carry a loader in place of the item, which then supplies it.
    if (!item)
        if (auto* loader = o->getComponent<PooledItemSubloader>()) item = loader->load(position, rotation);
    if (!item) {
        engine::log::error("template \"" + path + "\" makes no pooled item");
        // Without an item nobody could dispose of the object, so it is removed at once.
        w.destroy(o);
        return nullptr;
    }
    item->setupListeners();
    item->activate();
    return item;
}

}  // namespace slopes
