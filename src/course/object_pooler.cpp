/*
 * Fills a pool with objects from one template, lends them out and takes them back. Loading makes
 * the objects and disposes them to put them in the queue; getObject pops from it, or makes an
 * extra object when it is empty.
 */
#include "course/object_pooler.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace slopes {

void ObjectPooler::load(std::string name, int count) {
    templatePath = std::move(name);
    itemCount = count;
    load();
}

void ObjectPooler::load(bool giveBack) {
    items.clear();
    items.reserve(static_cast<size_t>(itemCount > 0 ? itemCount : 1));
    loaded_.clear();
    for (int i = 0; i < itemCount; ++i) {
        PooledItem* item = instantiate();
        // Stops at the first failure, so the pool may hold fewer than itemCount.
        if (!item) break;
        // Only objects made here get this pooler; extras made by getObject don't.
        item->setPooler(this);
        loaded_.push_back(item);
    }
    if (giveBack) disposeLoaded();
}

void ObjectPooler::disposeLoaded() {
    for (PooledItem* item : loaded_) item->dispose();
    loaded_.clear();
    loaded_.shrink_to_fit();
}

PooledItem* ObjectPooler::instantiate() {
    if (templatePath.empty()) return nullptr;
    engine::GameObject* object = world().instantiate(templatePath, POOL_POSITION, engine::kQuatIdentity);
    if (!object) return nullptr;
    PooledItem* item = object->getComponent<PooledItem>();
    if (!item) {
        if (auto* loader = object->getComponent<PooledItemSubloader>()) item = loader->load(POOL_POSITION, engine::kQuatIdentity);
    }
    if (!item) {
        engine::log::error("template \"" + templatePath + "\" makes no pooled item");
        world().destroy(object);
        return nullptr;
    }
    item->setupListeners();
    return item;
}

PooledItem* ObjectPooler::getObject(const engine::Vec3& position, const engine::Quat& rotation) {
    PooledItem* item = nullptr;
    if (!items.empty()) {
        item = items.pop();
        if (++inUse_ > peakInUse_) peakInUse_ = inUse_;
    } else {
        item = instantiate();
        if (!item) return nullptr;
        ++temporaryMade_;
        ++totalTemporary_;
    }
    ++item->generation;
    // Place and state are set before activation, so code run on enabling sees the new position.
    item->transform().setPositionAndRotation(position, rotation);
    item->resetItem();
    item->activate();
    return item;
}

void ObjectPooler::returnToPool(PooledItem* item) {
    items.push(item);
    // The first give-back after loading returns objects getObject never counted, so the guard
    // keeps the count at 0.
    if (inUse_ > 0) --inUse_;
}

}  // namespace slopes
