/*
 * Fills a pool from one template at load and lends its items out, taking back whatever is
 * returned. When the pool runs dry, a request is served by a spare, an object prepared in advance
 * and kept parked, or failing that by a fresh instantiation. Spares are topped up at load and
 * again at each level reset once the first batch is complete.
 */
#include "course/object_pooler.h"

#include "course/level.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace slopes {

// Unsubscribes here as well as in onDestroy, so no handler is left pointing at a dead pooler if
// onDestroy was not run.
ObjectPooler::~ObjectPooler() { Level::levelReset.remove(this, &ObjectPooler::onLevelReset); }

void ObjectPooler::onDestroy() {
    Level::levelReset.remove(this, &ObjectPooler::onLevelReset);
    for (int i = 0; i < spareCount_; ++i) world().discardParked(spares_[i]);
    spareCount_ = 0;
}

void ObjectPooler::load(std::string name, int count) {
    templatePath = std::move(name);
    itemCount = count;
    load();
}

// With giveBack false the new items stay in loaded_, and the pool stays empty until disposeLoaded
// is called. The first failed instantiation ends the loop, so fewer than itemCount items may
// exist.
void ObjectPooler::load(bool giveBack) {
    items.clear();
    items.reserve(static_cast<size_t>(itemCount > 0 ? itemCount : 1));
    loaded_.clear();
    for (int i = 0; i < itemCount; ++i) {
        PooledItem* item = instantiate();
        if (!item) break;
        item->setPooler(this);
        loaded_.push_back(item);
    }
    if (giveBack) disposeLoaded();
    makeSpares();
}

void ObjectPooler::makeSpares() {
    if (spareCount_ >= kSpares || templatePath.empty()) return;
    auto it = spareRecipes_.find(templatePath);
    if (it == spareRecipes_.end() || !it->second.prepare || !it->second.finish) return;
    // handOutSpare finishes spares through this pointer, so the recipe entry must stay in place
    // while spares remain.
    recipe_ = &it->second;
    engine::World& w = world();
    while (spareCount_ < kSpares) {
        w.setParking(true);
        engine::GameObject* made = recipe_->prepare(w);
        w.setParking(false);
        if (!made || !made->parked() || made->activeSelf()) {
            engine::log::error("template \"" + templatePath + "\" makes no inactive spare");
            if (made && made->parked()) w.discardParked(made);
            return;
        }
        spares_[spareCount_++] = made;
    }
    // The next reset makes new ones after a run used these.
    Level::levelReset.remove(this, &ObjectPooler::onLevelReset);
    // Removing first keeps a single subscription however often spares are remade.
    Level::levelReset.add(this, &ObjectPooler::onLevelReset);
}

void ObjectPooler::onLevelReset() { makeSpares(); }

// The caller must check that spareCount_ is above zero.
PooledItem* ObjectPooler::handOutSpare() {
    engine::GameObject* spare = spares_[--spareCount_];
    engine::World& w = world();
    w.unpark(spare);
    // Finished inside an instantiation, at the pool position afterwards, as the template is.
    struct Finish {
        const SpareRecipe* recipe;
        engine::GameObject* spare;
    } finish{recipe_, spare};
    engine::GameObject* object = w.instantiate(
        [&finish](engine::World&) {
            finish.recipe->finish(*finish.spare);
            return finish.spare;
        },
        POOL_POSITION, engine::kQuatIdentity);
    return itemOf(object);
}

void ObjectPooler::disposeLoaded() {
    for (PooledItem* item : loaded_) item->dispose();
    loaded_.clear();
    loaded_.shrink_to_fit();
}

PooledItem* ObjectPooler::instantiate() {
    if (templatePath.empty()) return nullptr;
    return itemOf(world().instantiate(templatePath, POOL_POSITION, engine::kQuatIdentity));
}

PooledItem* ObjectPooler::itemOf(engine::GameObject* object) {
    if (!object) return nullptr;
    PooledItem* item = object->getComponent<PooledItem>();
    if (!item) {
        // A template without an item of its own may carry a subloader that supplies one.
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
        item = spareCount_ > 0 ? handOutSpare() : instantiate();
        if (!item) return nullptr;
        // Items made here get no setPooler call and are not counted in inUse_, so peakInUse_
        // covers pooled items only.
        ++temporaryMade_;
        ++totalTemporary_;
    }
    // Lets an earlier holder notice the reuse: a TreeSpawner record saved at generation 4 no
    // longer matches once the item goes out again as 5.
    ++item->generation;
    item->transform().setPositionAndRotation(position, rotation);
    item->resetItem();
    item->activate();
    return item;
}

void ObjectPooler::returnToPool(PooledItem* item) {
    items.push(item);
    // The guard keeps the count from going negative when an item arrives that getObject never
    // counted.
    if (inUse_ > 0) --inUse_;
}

}  // namespace slopes
