// The engine instance: every scene object, the fixed frame order, time, scenes,
// templates, routines, input and physics.
//
// One frame, in this fixed order (World::step):
//   1. input        the driver has fed this frame's touches and keys
//   2. contacts     trigger exit/enter/stay from the positions at the end of the last frame
//   3. start        components created before this frame that have not started yet
//   4. update
//   5. routines     waits on frames and on scaled or unscaled seconds
//   6. animation    animators advance and send their events; particle emitters simulate
//   7. late update
//   8. visibility   renderers entering or leaving the game camera's view
//   9. end of frame routines waiting for the end of frame, after-frame callbacks, the
//                   frameEnded event, then deferred destruction
//  10. render       done by the presenter after step() returns
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/input.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

class Physics;
class Visibility;
class Animators;
class ParticleSystems;

struct Time {
    float deltaTime = 0;          // scaled; 0 while paused
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double time = 0;              // scaled game time since start
    double unscaledTime = 0;
    int64_t frameCount = 0;
};

enum class SceneLoadMode { Single, Additive };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The process-wide engine. reset() replaces it with a fresh one at the same address,
    // so references to it stay valid (tests, restarts).
    static World& get();
    static void reset();

    // Objects
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    void destroy(GameObject* object);
    // Immediate destruction outside the frame loop (shutdown, tests).
    void destroyImmediate(GameObject* object);
    GameObject* find(std::string_view name) const;  // first active, not destroyed
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    void findComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            o->getComponents<T>(out);
        }
    }
    size_t objectCount() const { return objects_.size(); }
    // The live object with this id, or null once it is destroyed (or never was). Ids are
    // never reused within a world; `serial()` tells worlds apart across reset().
    GameObject* findObject(uint32_t id) const;
    uint64_t serial() const { return serial_; }

    // Templates: builders registered by resource path make a fresh object tree each call.
    // The first object a builder creates without a parent is the tree's root: it is made
    // under the given parent and at the given pose before any component is added, so awake
    // already sees its place, and under an inactive parent awake waits for activation.
    using TemplateBuilder = std::function<GameObject*(World&)>;
    void registerTemplate(std::string path, TemplateBuilder builder);
    bool hasTemplate(std::string_view path) const;
    GameObject* instantiate(std::string_view path, Transform* parent = nullptr);
    GameObject* instantiate(std::string_view path, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // The same with a builder in hand instead of a registered path.
    GameObject* instantiate(const TemplateBuilder& builder, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);

    // Spares: objects made ahead, off the clock, to stand in for one made later. While
    // parking, new objects take no id, their components no order, and nothing finds them;
    // they must be built inactive, so nothing wakes. `unpark` gives a parked root and its
    // tree the ids, orders and frame that objects made right now would get, in the order
    // they were made, so the stand-in is the new object to everything that counts.
    void setParking(bool on) { parking_ = on; }
    bool parking() const { return parking_; }
    void unpark(GameObject* root);
    // Drops a parked tree that is no longer wanted; nothing in it ever woke, so no callbacks.
    void discardParked(GameObject* root);
    size_t parkedCount() const { return parked_.size(); }

    // Scenes by index. Loading Single destroys every object not kept alive.
    using SceneBuilder = std::function<void(World&)>;
    void registerScene(int index, SceneBuilder builder);
    void loadScene(int index, SceneLoadMode mode);
    void mergeScenes(int from, int into);
    void keepAlive(GameObject* object);
    bool isLoaded(int index) const;
    int activeScene() const { return activeScene_; }
    void setActiveScene(int index) { activeScene_ = index; }

    // One frame; see the order at the top of this file.
    void step(float deltaSeconds, float unscaledDeltaSeconds);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    void setTimeScale(float s) { time_.timeScale = s; }

    // Called once at the end of the current frame, after end-of-frame routines.
    void callAfterFrame(std::function<void()> fn) { afterFrame_.push_back(std::move(fn)); }
    // Raised at the end of every frame, after the after-frame callbacks.
    Event<> frameEnded;

    Input& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }
    Physics& physics() { return *physics_; }
    Visibility& visibility() { return *visibility_; }
    Animators& animators() { return *animators_; }
    ParticleSystems& particles() { return *particles_; }

    // Asks the driver to end the run loop.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Lifecycle plumbing used by GameObject and Component.
    void registerComponent(Component* c);
    void unregisterComponent(Component* c);
    void sendEnable(Component& c);
    void sendDisable(Component& c);

private:
    // Components in registration order, kept as they start, are enabled, disabled and
    // destroyed. A sweep walks one by order, so entries added or removed by the callbacks
    // it makes are seen exactly as a walk over every component would see them.
    struct FrameList {
        struct Entry {
            uint64_t order;
            Component* component;
        };
        std::vector<Entry> entries;
        uint64_t changes = 0;
        void insert(Component* c);
        void erase(const Component* c);
    };
    void refreshFrameLists(Component& c);
    template <class Visit>
    void sweep(FrameList& list, Visit visit);

    void flushDestroyed();
    void markDestroyed(GameObject* o);
    void eraseObject(GameObject* o);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> parked_;  // in the order made
    std::vector<Component*> parkedComponents_;         // in the order added
    bool parking_ = false;
    FrameList waitingToStart_;  // enabled on an active object, not started yet
    FrameList updaters_;        // started, enabled, active, and override update
    FrameList lateUpdaters_;    // the same for lateUpdate
    uint64_t nextComponentOrder_ = 1;
    std::vector<GameObject*> destroyQueue_;
    std::vector<GameObject*> destroyBatch_;    // reused so destruction does not allocate
    std::vector<GameObject*> destroyScratch_;
    Transform* instantiateParent_ = nullptr;   // handed to the template's root object
    const Vec3* instantiatePosition_ = nullptr;
    const Quat* instantiateRotation_ = nullptr;
    bool instantiating_ = false;
    std::vector<std::function<void()>> afterFrame_;
    std::vector<std::function<void()>> afterFrameRunning_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::map<int, SceneBuilder> sceneBuilders_;
    std::vector<int> loadedScenes_;
    int activeScene_ = 0;
    int buildingScene_ = 0;
    uint32_t nextObjectId_ = 1;  // objects_ stays sorted by id: made in order, erased in place
    uint64_t serial_ = 0;
    bool quitRequested_ = false;
    Time time_;
    Input input_;
    RoutineScheduler routines_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Visibility> visibility_;
    std::unique_ptr<Animators> animators_;
    std::unique_ptr<ParticleSystems> particles_;
};

// Shorthands for game code.
inline World& world() { return World::get(); }
inline const Time& time() { return World::get().time(); }

}  // namespace engine
