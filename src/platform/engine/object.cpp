/*
 * Maintains the transform tree and the active state of objects, and turns changes of active state
 * into component callbacks. Local pose is what is stored: a setter marks the subtree dirty, and
 * world values are rebuilt on the next read, parent before child. The effective active flag is
 * cached per object and refreshed from the top down before callbacks go out, so handlers see the
 * subtree's new state. Reparenting and setActive both finish in propagateActivation, while attach
 * wakes the one new component itself.
 */
#include "platform/engine/object.h"

#include <algorithm>

#include "platform/engine/world.h"

namespace engine {

// ---- Transform ----

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(this)) return;  // would make a cycle
    Vec3 wp{0};
    Quat wr{1, 0, 0, 0};
    Vec3 ws{1};
    if (worldPositionStays) {
        // The world pose has to be read while the old parent is still linked; afterwards the same
        // calls would answer for the new one.
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    bool wasActive = owner_->activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    owner_->refreshActiveInHierarchy();
    if (worldPositionStays) {
        // The saved world pose is turned into local values under the new parent. World scale 6
        // under a parent scale of 2 becomes local 3; where the parent's scale is almost zero the
        // world value is used undivided.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        Quat pr = parent_ ? parent_->rotation() : Quat(1, 0, 0, 0);
        localRotation_ = glm::normalize(glm::inverse(pr) * wr);
        // Component by component, keeping the sign of a mirroring parent.
        for (int i = 0; i < 3; ++i) localScale_[i] = std::abs(ps[i]) > 1e-12f ? ws[i] / ps[i] : ws[i];
        markDirty();
        setPosition(wp);
    } else {
        markDirty();
    }
    // Callbacks come last, so handlers find the new parent and pose in place, and they are sent
    // only if the effective state really changed.
    bool isActive = owner_->activeInHierarchy();
    if (wasActive != isActive) owner_->propagateActivation(isActive);
}

// "arm/hand" looks for a child "arm", then for "hand" below it. The first live child with a
// matching name is taken without backtracking, so a second "arm" that does hold a "hand" is not
// tried. An empty path returns this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (!c->owner_->destroyed() && c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::markDirty() {
    ++version_;
    if (dirty_) {
        // Children may still be clean if they were read since; walk them anyway.
    }
    dirty_ = true;
    // Descendants are visited on each change because their versions must rise too: caches such as
    // MeshRenderer::worldBounds notice an ancestor's move only through their own transform's
    // version.
    for (Transform* c : children_) c->markDirty();
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = q;
    markDirty();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

Vec3 Transform::localEulerAngles() const { return engine::eulerAngles(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(euler(degrees)); }
Vec3 Transform::eulerAngles() const { return engine::eulerAngles(rotation()); }
void Transform::setEulerAngles(const Vec3& degrees) { setRotation(euler(degrees)); }

void Transform::updateWorld() const {
    if (!dirty_) return;
    // Read right to left: scale, then rotate, then translate.
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    if (parent_) {
        // Asking the parent for its matrix first brings the parent up to date, and so on up the
        // chain, so one read cleans the ancestors it depends on.
        world_ = parent_->localToWorld() * local;
        // Rotation is composed from the quaternions rather than taken out of the matrix, where
        // scale is mixed in.
        worldRotation_ = parent_->rotation() * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldPosition_ = Vec3(world_[3]);
    dirty_ = false;
}

const Mat4& Transform::localToWorld() const {
    updateWorld();
    return world_;
}

Vec3 Transform::position() const {
    updateWorld();
    return worldPosition_;
}

Quat Transform::rotation() const {
    updateWorld();
    return worldRotation_;
}

// A plain product of local scales that ignores rotation, so it is only approximate below a rotated
// parent with uneven scale. It is not cached: each call walks the ancestors.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::setPosition(const Vec3& p) {
    // Under an unrotated parent at x 10 with scale 2, world x 14 is stored as local x 2.
    if (parent_)
        localPosition_ = Vec3(glm::inverse(parent_->localToWorld()) * Vec4(p, 1));
    else
        localPosition_ = p;
    markDirty();
}

void Transform::setRotation(const Quat& q) {
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
    markDirty();
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setRotation(q);
    setPosition(p);
}

// ---- Component ----

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is kept even when no callback is due; propagateActivation reads it when the object
    // next becomes active.
    if (!owner_ || owner_->destroyed() || !owner_->activeInHierarchy()) return;
    if (on)
        world().sendEnable(*this);
    else
        world().sendDisable(*this);
}

RoutineId Component::startRoutine(Routine routine) {
    // An id of 0 means that nothing was started.
    if (!owner_ || owner_->destroyed() || !owner_->activeInHierarchy()) return 0;
    return world().routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { world().routines().stop(id); }
void Component::stopAllRoutines() { world().routines().stopOwnedBy(this); }

// ---- GameObject ----

GameObject::GameObject(World* world, std::string name_) : name(std::move(name_)), world_(world), transform_(this) {}

GameObject::~GameObject() = default;

// Reads the parent's cached flag, so the parent must be refreshed first; recursing downwards keeps
// that order.
void GameObject::refreshActiveInHierarchy() {
    const Transform* p = transform_.parent();
    activeInHierarchy_ = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    for (Transform* c : transform_.children()) c->gameObject().refreshActiveInHierarchy();
}

void GameObject::attach(std::unique_ptr<Component> component, uint8_t hooks) {
    Component* c = component.get();
    c->owner_ = this;
    // Set before registerComponent, so the world receives a component whose hooks and creation
    // frame are already filled in.
    c->hooks_ = hooks;
    c->createdFrame_ = world_->time().frameCount;
    components_.push_back(std::move(component));
    world_->registerComponent(c);
    // On an inactive object awake is left to propagateActivation, when the object first becomes
    // active.
    if (!destroyed_ && activeInHierarchy()) {
        // Marked before the call: if awake switches the object off and on again, the nested
        // activation must not run awake a second time.
        c->awoken_ = true;
        c->awake();
        // awake may have disabled the component or deactivated the object.
        if (c->enabled_ && !destroyed_ && activeInHierarchy()) world_->sendEnable(*c);
    }
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    // Under an inactive parent the effective state cannot change, so only the object's own flag is
    // recorded and no callback is sent.
    bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy();
    activeSelf_ = active;
    // The whole subtree knows its state before any callback runs.
    refreshActiveInHierarchy();
    if (parentActive) propagateActivation(active);
}

void GameObject::propagateActivation(bool becomingActive) {
    // Called when this object's activeInHierarchy changed to becomingActive.
    if (destroyed_) return;
    if (becomingActive) {
        // Indexed, with the size read again each time, because a handler may add components and
        // reallocate the vector, which would break an iterator.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!c->awoken_) {
                c->awoken_ = true;
                c->awake();
            }
            if (!activeInHierarchy()) return;  // a handler deactivated us again
            if (c->enabled_) world_->sendEnable(*c);
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            // Routines are stopped before the disable is sent, so none of this component's older
            // routines is still running when onDisable is called.
            world_->routines().stopOwnedBy(c);
            world_->sendDisable(*c);
        }
    }
    // Children whose own flag is set follow the parent.
    for (size_t i = 0; i < transform_.children().size(); ++i) {
        GameObject& child = transform_.children()[i]->gameObject();
        // A child switched off by its own flag stays inactive either way, so it is skipped
        // together with everything below it.
        if (child.activeSelf_) child.propagateActivation(becomingActive);
    }
}

}  // namespace engine
