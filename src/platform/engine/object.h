// Scene objects, their transforms and the components attached to them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/routine.h"

namespace engine {

class World;
class GameObject;
class Collider;

// Position, rotation and scale relative to a parent; world values are derived and cached.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const { return children_[static_cast<size_t>(index)]; }
    // Direct child by name, or a '/'-separated path of names.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform* other) const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    // Degrees, applied Z then X then Y (the engine's one fixed order).
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& degrees);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& degrees);
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
    Vec3 inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Counts every change of this transform or an ancestor; lets caches know when to refresh.
    uint32_t version() const { return version_; }

private:
    friend class World;
    void markDirty();
    void updateWorld() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable Mat4 world_{1};
    mutable Vec3 worldPosition_{0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    uint32_t version_ = 0;
};

// Behaviour attached to a scene object. Lifecycle, in order: awake (when the object is
// first active), onEnable, start (once, before the first update of the frame after
// creation), update, lateUpdate, onDisable, onDestroy.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Contacts between a trigger and a body collider; `other` is the collider on the other side.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}

    // Sent to the components of an object whose renderer entered or left the game camera's view.
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}

    // Timed event of an animation clip played by the object's animator.
    virtual void onAnimationEvent(std::string_view /*name*/) {}

    // Routines run after update and are stopped when this component's object is deactivated
    // or destroyed. The first step runs at once, up to the first wait.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Which per-frame callbacks the concrete type overrides: the frame loop only keeps
    // those in its lists.
    enum Hooks : uint8_t { kHookUpdate = 1, kHookLateUpdate = 2 };

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool liveEnabled_ = false;  // onEnable was sent and onDisable not yet
    uint8_t hooks_ = 0;
    bool inPending_ = false;    // membership of the world's frame lists
    bool inUpdate_ = false;
    bool inLateUpdate_ = false;
    uint64_t order_ = 0;        // registration order: the order every sweep calls in
    int64_t createdFrame_ = 0;
};

class GameObject {
public:
    GameObject(World* world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    int layer = 0;
    std::string tag;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // This object and every ancestor active (kept up to date, not walked per call).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Destroyed objects stay in memory until the end of the frame but are never found.
    bool destroyed() const { return destroyed_; }
    int scene() const { return scene_; }
    uint32_t id() const { return id_; }
    // Made ahead while the world was parking and not handed out yet (see World::unpark).
    bool parked() const { return parked_; }

    template <class T, class... A>
    T* addComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) hooks |= Component::kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
            hooks |= Component::kHookLateUpdate;
        attach(std::move(owned), hooks);
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (auto* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        getComponents<T>(out);
        for (Transform* c : transform_.children())
            c->gameObject().getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->transform_.parent() ? &o->transform_.parent()->gameObject() : nullptr)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    void attach(std::unique_ptr<Component> component, uint8_t hooks);
    void propagateActivation(bool becomingActive);
    // Recomputes activeInHierarchy for this object and its subtree.
    void refreshActiveInHierarchy();

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool parked_ = false;  // a spare made ahead: no id yet, out of the world's list
    int scene_ = 0;
    uint32_t id_ = 0;
};

// Asked for every component in every phase of every frame: kept inline.
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && !owner_->destroyed() && owner_->activeInHierarchy();
}

}  // namespace engine
