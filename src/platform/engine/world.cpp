/*
 * Owns the scene objects and drives their lives: creation, enabling, starting, per-frame calls and
 * destruction. New objects are appended to one vector sorted by id; components sit in three lists
 * sorted by registration order, which enabling and disabling update and step() sweeps. Destruction
 * has two halves: an object is marked and queued at once, then flushDestroyed() sends its
 * callbacks and frees it, at the end of step() or from destroyImmediate(). Until that flush its
 * memory stays valid. Template and scene instantiation hand parent, pose and scene to
 * createObject() through member fields.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <new>

#include "platform/engine/animation.h"
#include "platform/engine/log.h"
#include "platform/engine/particles.h"
#include "platform/engine/physics.h"
#include "platform/engine/visibility.h"

namespace engine {

namespace {
std::unique_ptr<World>& instance() {
    static std::unique_ptr<World> w;
    return w;
}
// Lives outside World so that it keeps counting across reset(): object ids restart at 1 in a new
// world, and the serial tells an old world's id 5 from the new one's.
uint64_t worldsMade = 0;

// Binary search for the first object whose id is not below `id`. With ids 1, 2 and 5, a search for
// 3 gives 5, and one for 6 gives the end, so callers must check the result.
auto byId(const std::vector<std::unique_ptr<GameObject>>& objects, uint32_t id) {
    return std::lower_bound(objects.begin(), objects.end(), id,
                            [](const std::unique_ptr<GameObject>& o, uint32_t i) { return o->id() < i; });
}
}  // namespace

World::World()
    : physics_(std::make_unique<Physics>()),
      visibility_(std::make_unique<Visibility>()),
      animators_(std::make_unique<Animators>()),
      particles_(std::make_unique<ParticleSystems>()) {
    serial_ = ++worldsMade;
    loadedScenes_.push_back(0);
    // Room for what a busy run switches on: a component enabled mid-run does not allocate.
    for (FrameList* l : {&waitingToStart_, &updaters_, &lateUpdaters_}) l->entries.reserve(1024);
    routines_.setClock(&time_);
}

World::~World() {
    // Tear down without lifecycle callbacks into half-destroyed state.
    routines_.stopAll();
    for (auto& o : objects_) o->destroyed_ = true;
    // Cleared by hand because members die in reverse order of declaration: otherwise physics,
    // visibility and the routine scheduler would be gone before the objects are.
    objects_.clear();
}

World& World::get() {
    auto& w = instance();
    if (!w) w = std::make_unique<World>();
    return *w;
}

void World::reset() {
    auto& w = instance();
    if (!w) {
        w = std::make_unique<World>();
        return;
    }
    // A fresh world in the same place, so references to World::get() stay good.
    World* p = w.get();
    // The unique_ptr keeps owning the same storage while the object inside is ended and rebuilt.
    // Pointers to the old world's objects and components are dead after this.
    p->~World();
    new (p) World();
}

GameObject* World::createObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(this, std::move(name));
    GameObject* raw = obj.get();
    raw->id_ = nextObjectId_++;
    // The flag is dropped as soon as one parentless object has been made, so further parentless
    // objects from the same builder do not take the template's parent and pose.
    bool templateRoot = instantiating_ && !parent;
    if (templateRoot) {
        // The root of the template being instantiated: place it before it gets components.
        instantiating_ = false;
        parent = instantiateParent_;
    }
    // A child takes its parent's scene, so one created under a kept-alive object (scene -1) is
    // kept alive too.
    raw->scene_ = parent ? parent->gameObject().scene_ : buildingScene_;
    objects_.push_back(std::move(obj));
    if (parent) raw->transform_.setParent(parent, false);
    if (templateRoot && instantiatePosition_) raw->transform_.setPositionAndRotation(*instantiatePosition_, *instantiateRotation_);
    return raw;
}

// Queues a parent before its children, which flushDestroyed() relies on. The early return keeps an
// object from being queued, and so freed, twice.
void World::markDestroyed(GameObject* o) {
    if (o->destroyed_) return;
    o->destroyed_ = true;
    destroyQueue_.push_back(o);
    for (Transform* c : o->transform_.children()) markDestroyed(&c->gameObject());
}

void World::destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    // Callbacks run at the end of the frame; from now on queries no longer see it, and
    // its routines (and its children's) never resume.
    std::vector<GameObject*>& subtree = destroyScratch_;
    subtree.clear();
    subtree.push_back(object);
    // The vector grows while it is walked, hence the index: push_back may move its buffer.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform_.children()) subtree.push_back(&c->gameObject());
    for (GameObject* o : subtree)
        for (auto& c : o->components_) routines_.stopOwnedBy(c.get());
    subtree.clear();
    markDestroyed(object);
}

void World::destroyImmediate(GameObject* object) {
    if (!object) return;
    // An object that is already queued is not marked again, but the flush still runs. It finishes
    // all pending destruction, not just this object's.
    if (!object->destroyed_) markDestroyed(object);
    flushDestroyed();
}

void World::eraseObject(GameObject* o) {
    auto it = byId(objects_, o->id_);
    if (it != objects_.end() && it->get() == o) objects_.erase(it);
}

GameObject* World::findObject(uint32_t id) const {
    auto it = byId(objects_, id);
    if (it == objects_.end() || (*it)->id_ != id || (*it)->destroyed_) return nullptr;
    return it->get();
}

void World::flushDestroyed() {
    // Children were queued after their parents; send callbacks children first. Handlers
    // may destroy more objects (or add components): loop by index until nothing is left.
    while (!destroyQueue_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(destroyBatch_);
        batch.swap(destroyQueue_);  // the queue takes the spare buffer, the batch the work
        // A tree A with children B and C is queued as A, B, C, so walking backwards visits C, B,
        // A. Nothing is freed until the whole batch has had its callbacks, so a handler can still
        // reach other objects of the batch.
        for (size_t b = batch.size(); b-- > 0;) {
            GameObject* o = batch[b];
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                routines_.stopOwnedBy(c);
                if (c->liveEnabled_) {
                    // Cleared before the callback, so a disable sent from inside onDisable finds
                    // nothing to do and the callback is not repeated.
                    c->liveEnabled_ = false;
                    refreshFrameLists(*c);
                    c->onDisable();
                }
            }
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                // A component that never woke, for instance under an inactive parent, gets no
                // onDestroy.
                if (c->awoken_) c->onDestroy();
            }
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                // Stopped a second time because onDisable or onDestroy may have started new
                // routines on a component about to be freed.
                routines_.stopOwnedBy(c);
                unregisterComponent(c);
            }
        }
        // Detach roots of the batch, then free children before parents.
        for (size_t b = batch.size(); b-- > 0;) {
            GameObject* o = batch[b];
            if (Transform* p = o->transform_.parent()) std::erase(p->children_, &o->transform_);
            for (size_t i = 0; i < o->transform_.children_.size(); ++i) {
                // A child that outlives its parent (put under it after the destroy) becomes
                // a root where its local values say, and wakes if the parent held it inactive.
                Transform* c = o->transform_.children_[i];
                GameObject& child = c->gameObject();
                // Must be read before the parent link is cut, since the comparison below needs the
                // state the child had under its old parent.
                bool wasActive = child.activeInHierarchy();
                c->parent_ = nullptr;
                c->markDirty();
                child.refreshActiveInHierarchy();
                if (!wasActive && child.activeInHierarchy()) child.propagateActivation(true);
            }
            o->transform_.children_.clear();
            o->transform_.parent_ = nullptr;
        }
        // Parent and child links were cut in both directions above, so no remaining transform
        // points at one freed here.
        for (GameObject* o : batch) eraseObject(o);
        batch.clear();
        // Hands the emptied buffer back as the spare for the next flush, unless a nested flush
        // already left one at least as large.
        if (destroyBatch_.capacity() < batch.capacity()) batch.swap(destroyBatch_);
    }
}

GameObject* World::find(std::string_view name) const {
    // Objects are kept in creation order, so among equal names the oldest active one wins.
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void World::registerTemplate(std::string path, TemplateBuilder builder) { templates_[std::move(path)] = std::move(builder); }

bool World::hasTemplate(std::string_view path) const { return templates_.find(path) != templates_.end(); }

namespace {
// Restores the instantiation hand-over on every way out, nested instantiation included.
struct InstantiateScope {
    // References to the world's own hand-over fields; the saved copies below hold what they
    // contained before. If a builder instantiates another template before making its own root, the
    // restored flag is true again and its next parentless object still becomes the root.
    bool& active;
    Transform*& parent;
    const Vec3*& position;
    const Quat*& rotation;
    bool savedActive;
    Transform* savedParent;
    const Vec3* savedPosition;
    const Quat* savedRotation;
    InstantiateScope(bool& a, Transform*& p, const Vec3*& pos, const Quat*& rot, Transform* newParent,
                     const Vec3* newPosition, const Quat* newRotation)
        : active(a), parent(p), position(pos), rotation(rot), savedActive(a), savedParent(p), savedPosition(pos),
          savedRotation(rot) {
        active = true;
        parent = newParent;
        position = newPosition;
        rotation = newRotation;
    }
    ~InstantiateScope() {
        active = savedActive;
        parent = savedParent;
        position = savedPosition;
        rotation = savedRotation;
    }
};
}  // namespace

GameObject* World::instantiate(std::string_view path, Transform* parent) {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        log::error("no template at \"" + std::string(path) + "\"");
        return nullptr;
    }
    GameObject* o;
    {
        InstantiateScope scope(instantiating_, instantiateParent_, instantiatePosition_, instantiateRotation_, parent,
                               nullptr, nullptr);
        o = it->second(*this);
    }
    // A builder that made its root with an explicit parent (or returned another object).
    if (o && parent && o->transform().parent() != parent && !o->transform().isChildOf(parent))
        o->transform().setParent(parent, false);
    return o;
}

GameObject* World::instantiate(std::string_view path, const Vec3& position, const Quat& rotation, Transform* parent) {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        log::error("no template at \"" + std::string(path) + "\"");
        return nullptr;
    }
    GameObject* o;
    {
        InstantiateScope scope(instantiating_, instantiateParent_, instantiatePosition_, instantiateRotation_, parent,
                               &position, &rotation);
        o = it->second(*this);
    }
    if (o && parent && o->transform().parent() != parent && !o->transform().isChildOf(parent))
        o->transform().setParent(parent, false);
    // Set again after the builder has run, because it may have moved the root, returned another
    // object or been reparented just above.
    if (o) o->transform().setPositionAndRotation(position, rotation);
    return o;
}

void World::registerScene(int index, SceneBuilder builder) { sceneBuilders_[index] = std::move(builder); }

void World::loadScene(int index, SceneLoadMode mode) {
    if (mode == SceneLoadMode::Single) {
        // Marking the roots is enough, as markDestroyed() descends to the children. The old
        // objects are freed at the next flush, so they still exist, hidden from find(), while the
        // new scene is built.
        for (auto& o : objects_)
            if (!o->destroyed_ && o->scene_ != -1 && !o->transform_.parent()) markDestroyed(o.get());
        loadedScenes_.clear();
        activeScene_ = index;
    }
    if (std::find(loadedScenes_.begin(), loadedScenes_.end(), index) == loadedScenes_.end())
        loadedScenes_.push_back(index);
    auto it = sceneBuilders_.find(index);
    if (it == sceneBuilders_.end()) {
        log::error("no scene with index " + std::to_string(index));
        return;
    }
    // Saved because a scene builder may load another scene: objects it makes after the inner load
    // must carry its own index again.
    int previous = buildingScene_;
    buildingScene_ = index;
    it->second(*this);
    buildingScene_ = previous;
}

void World::mergeScenes(int from, int into) {
    for (auto& o : objects_)
        if (o->scene_ == from) o->scene_ = into;
    std::erase(loadedScenes_, from);
}

void World::keepAlive(GameObject* object) {
    if (!object) return;
    // Only a root can outlive its scene; keeping a child keeps its root.
    Transform* root = &object->transform();
    while (root->parent()) root = root->parent();
    std::vector<GameObject*> stack{&root->gameObject()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = -1;
        for (Transform* c : o->transform_.children()) stack.push_back(&c->gameObject());
    }
}

bool World::isLoaded(int index) const {
    return std::find(loadedScenes_.begin(), loadedScenes_.end(), index) != loadedScenes_.end();
}

// Orders start at 1 and only grow, which lets sweep() use 0 as a position before every component.
void World::registerComponent(Component* c) { c->order_ = nextComponentOrder_++; }

void World::unregisterComponent(Component* c) {
    // Destroyed components left the lists with their onDisable; this is the backstop.
    c->liveEnabled_ = false;
    refreshFrameLists(*c);
}

void World::FrameList::insert(Component* c) {
    // A component enabled late goes to its registration place, not to the end: order 5 lands
    // between 3 and 7.
    auto at = std::lower_bound(entries.begin(), entries.end(), c->order_,
                               [](const Entry& e, uint64_t order) { return e.order < order; });
    entries.insert(at, Entry{c->order_, c});
    ++changes;
}

void World::FrameList::erase(const Component* c) {
    auto at = std::lower_bound(entries.begin(), entries.end(), c->order_,
                               [](const Entry& e, uint64_t order) { return e.order < order; });
    if (at != entries.end() && at->component == c) {
        entries.erase(at);
        ++changes;
    }
}

void World::refreshFrameLists(Component& c) {
    auto keep = [&c](FrameList& list, bool& member, bool wanted) {
        // The member flag mirrors presence in the list, so repeated calls neither insert twice nor
        // raise the change count, which would make a running sweep search again.
        if (member == wanted) return;
        member = wanted;
        if (wanted)
            list.insert(&c);
        else
            list.erase(&c);
    };
    const bool live = c.liveEnabled_;
    // The started flag keeps this list and the two below apart. A started component that is
    // enabled again goes straight back to its update lists without another start.
    keep(waitingToStart_, c.inPending_, live && !c.started_);
    keep(updaters_, c.inUpdate_, live && c.started_ && (c.hooks_ & Component::kHookUpdate));
    keep(lateUpdaters_, c.inLateUpdate_, live && c.started_ && (c.hooks_ & Component::kHookLateUpdate));
}

void World::sendEnable(Component& c) {
    if (c.liveEnabled_) return;
    // State and lists are settled before the callback, so an onEnable that disables its own
    // component takes the normal path through sendDisable().
    c.liveEnabled_ = true;
    refreshFrameLists(c);
    c.onEnable();
}

void World::sendDisable(Component& c) {
    if (!c.liveEnabled_) return;
    c.liveEnabled_ = false;
    refreshFrameLists(c);
    c.onDisable();
}

template <class Visit>
void World::sweep(FrameList& list, Visit visit) {
    // Resume after the last component called: one that a callback enabled further on is
    // still called this frame, one enabled behind the cursor waits for the next.
    uint64_t last = 0;
    size_t i = 0;
    uint64_t seen = list.changes;
    for (;;) {
        // A callback changed the list, so the index may be off. With orders 2, 5, 9 and the
        // component at 5 removing itself, the next index 2 would be past the end of 2, 9;
        // searching for the first order above 5 finds 9 again.
        if (list.changes != seen) {
            seen = list.changes;
            i = static_cast<size_t>(std::upper_bound(list.entries.begin(), list.entries.end(), last,
                                                     [](uint64_t order, const FrameList::Entry& e) {
                                                         return order < e.order;
                                                     }) -
                                    list.entries.begin());
        }
        if (i >= list.entries.size()) break;
        Component* c = list.entries[i].component;
        // Copied before the call, because the entry may be gone or moved afterwards.
        last = list.entries[i].order;
        ++i;
        // Destroyed this frame: it keeps its place until the end of the frame, silent.
        if (!c->isActiveAndEnabled()) continue;
        visit(c);
    }
}

void World::step(float deltaSeconds, float unscaledDeltaSeconds) {
    time_.frameCount += 1;
    time_.unscaledDeltaTime = unscaledDeltaSeconds;
    // Computed once per frame, so a time scale changed by a callback takes effect on the next
    // step. A delta of 0.02 at scale 0.5 gives 0.01.
    time_.deltaTime = deltaSeconds * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaledDeltaSeconds;
    const int64_t frame = time_.frameCount;

    // 2. contacts
    physics_->dispatchContacts();

    // 3 and 4. start, then update. Components added during this phase wait for the next frame.
    sweep(waitingToStart_, [this, frame](Component* c) {
        // In frame 10 a component created in frame 9 starts, while one created in frame 10 stays
        // in the list until frame 11.
        if (c->started_ || c->createdFrame_ >= frame) return;
        c->started_ = true;
        // Moves the component to the update lists before start() runs, so its first update follows
        // in this same frame unless it gets disabled.
        refreshFrameLists(*c);
        c->start();
    });
    sweep(updaters_, [](Component* c) { c->update(); });

    // 5. routines
    routines_.resumeDue(frame, time_.time, time_.unscaledTime);

    // 6. animation
    animators_->update(time_.deltaTime, time_.unscaledDeltaTime);
    particles_->update(time_.deltaTime, time_.unscaledDeltaTime);

    // 7. late update
    sweep(lateUpdaters_, [](Component* c) { c->lateUpdate(); });

    // 8. visibility
    visibility_->update();

    // 9. end of frame
    routines_.resumeEndOfFrame(frame);
    if (!afterFrame_.empty()) {
        // Callbacks run from a separate vector, so one that calls callAfterFrame() queues for the
        // next frame instead of growing the vector being walked.
        afterFrameRunning_.swap(afterFrame_);
        for (auto& fn : afterFrameRunning_) fn();
        afterFrameRunning_.clear();
    }
    frameEnded.invoke();
    // Last, so objects destroyed by any earlier phase, frameEnded handlers included, are freed
    // within this frame.
    flushDestroyed();
}

}  // namespace engine
