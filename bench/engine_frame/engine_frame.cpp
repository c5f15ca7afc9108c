// Frame cost and steady-state heap allocations of the engine's frame loop.
//
// The scene: 500 objects on a 100 m stretch of slope. Four skiers (a body collider and a
// body zone on a child each, an animator with events, a snow-spray emitter) run down it
// swaying across; 400 trigger colliders with renderers (coins and trees) are recycled
// ahead of them as they pass, like a streamed course; 30 moving obstacles cross the
// slope; 61 components wait in routines; a camera follows and judges visibility. Every
// contact raises an event with listeners. 10 s of game time at 60 fps. The baseline is an
// empty world stepping the same frames in the same run.
//
// Every operator new in the process is counted; after the first second of play the count
// must stay at 0 (the exit code says whether it did).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/engine/animation.h"
#include "platform/engine/mesh.h"
#include "platform/engine/particles.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "support/counting_new.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 600;          // 10 s
constexpr int kWarmupFrames = 60;     // the first second
constexpr float kStretch = 100.0f;    // metres of slope kept around the skiers

Event<int> collected;  // raised on every contact, like a coin pickup notification

struct Tally {
    int enters = 0, exits = 0, stays = 0;
    void onCollected(int) { ++enters; }
};
Tally tally;

struct Skier : Component {
    float phase = 0;
    float speed = 10.0f;
    void update() override {
        phase += world().time().deltaTime;
        Vec3 p = transform().position();
        p.z -= speed * world().time().deltaTime;
        p.x = std::sin(phase * 1.3f + speed) * 6.0f;
        transform().setPosition(p);
    }
    void onTriggerEnter(Collider& other) override {
        collected.invoke(other.layer());
        if (auto* a = gameObject().getComponent<Animator>()) a->setTrigger("Turn");
    }
    void onAnimationEvent(std::string_view) override { ++events; }
    static inline int events = 0;
};

// A coin or a tree: counts its contacts, and is moved ahead once the skiers passed it.
struct CourseObject : Component {
    Transform* lead = nullptr;
    void onTriggerStay(Collider&) override { ++tally.stays; }
    void onTriggerExit(Collider&) override { ++tally.exits; }
    void update() override {
        Vec3 p = transform().position();
        if (p.z > lead->position().z + 10.0f) transform().setPosition(Vec3(p.x, p.y, p.z - kStretch));
    }
};

struct Follow : Component {
    Transform* target = nullptr;
    void lateUpdate() override {
        Vec3 p = transform().position();
        p.z = target->position().z + 8.0f;
        transform().setPosition(p);
    }
};

// Seen by the camera or not: counted, like a coin that starts spinning once in view.
struct Seen : Component {
    static inline int shown = 0;
    void onBecameVisible() override { ++shown; }
};

struct Crosser : Component {
    float dir = 1;
    Transform* lead = nullptr;
    void update() override {
        Vec3 p = transform().position();
        p.x += dir * 3.0f * world().time().deltaTime;
        if (std::abs(p.x) > 8) dir = -dir;
        if (p.z > lead->position().z + 10.0f) p.z -= kStretch;
        transform().setPosition(p);
    }
};

struct Waiter : Component {
    int wakes = 0;
    float period = 0.25f;
    Routine run() {
        for (;;) {
            co_await WaitSeconds{period};
            ++wakes;
            co_await WaitFrame{};
            co_await WaitEndOfFrame{};
        }
    }
    void start() override { startRoutine(run()); }
};

void buildScene(World& w) {
    Random rng(2024);
    std::vector<Transform*> skiers;
    for (int i = 0; i < 4; ++i) {
        GameObject* o = w.createObject("skier");
        o->transform().setPosition(Vec3(0, 0, static_cast<float>(-i * 2)));
        auto* s = o->addComponent<Skier>();
        s->speed = 10.0f + static_cast<float>(i) * 0.5f;
        auto* body = o->addComponent<CapsuleCollider>();
        body->isBody = true;
        body->isTrigger = true;
        body->radius = 0.4f;
        body->height = 1.8f;
        auto* zone = w.createObject("nearMissZone", &o->transform())->addComponent<SphereCollider>();
        zone->isBody = true;
        zone->radius = 1.5f;
        auto* anim = o->addComponent<Animator>();
        int runState = anim->addState("Run", 0.6f, true);
        anim->addEvent(runState, 0.3f, "step");
        int turn = anim->addState("Turn", 0.4f);
        anim->addEvent(turn, 0.2f, "lean");
        anim->addTransition(runState, turn, "Turn");
        anim->addTransitionAtEnd(turn, runState);
        auto* spray = o->addComponent<ParticleEmitter>();
        spray->setCapacity(64);
        spray->rateOverTime = 2;
        spray->rateOverDistance = 1.5f;
        spray->startLifetime = FloatRange(0.3f, 0.8f);
        spray->gravity = Vec3(0, -9.8f, 0);
        skiers.push_back(&o->transform());
    }
    Transform* lead = skiers.back();

    MeshData cube;
    cube.vertices.push_back(MeshVertex{Vec3(-0.5f), Vec3(0, 1, 0), Color()});
    cube.vertices.push_back(MeshVertex{Vec3(0.5f), Vec3(0, 1, 0), Color()});
    MeshId mesh = MeshLibrary::get().add("bench-cube", cube);
    GameObject* camObj = w.createObject("camera");
    camObj->transform().setPosition(Vec3(0, 6, 8));
    camObj->transform().setRotation(lookRotation(Vec3(0, -0.4f, -1)));
    auto* cam = camObj->addComponent<Camera>();
    cam->farClip = 60;
    Camera::setMain(cam);
    camObj->addComponent<Follow>()->target = lead;
    for (int i = 0; i < 400; ++i) {
        bool coin = i % 2 == 0;
        GameObject* o = w.createObject(coin ? "coin" : "tree");
        o->layer = coin ? kLayerCollectables : kLayerStaticObstacles;
        o->transform().setPosition(Vec3(rng.range(-8.0f, 8.0f), 0, rng.range(-kStretch + 10, 10.0f)));
        o->transform().setEulerAngles(Vec3(27, rng.range(0.0f, 360.0f), 0));
        o->addComponent<CourseObject>()->lead = lead;
        o->addComponent<MeshRenderer>()->mesh = mesh;
        o->addComponent<Seen>();
        if (coin) {
            o->addComponent<SphereCollider>()->radius = 0.5f;
        } else {
            auto* b = o->addComponent<BoxCollider>();
            b->size = Vec3(1.0f, 3.0f, 1.0f);
        }
    }
    for (int i = 0; i < 30; ++i) {
        GameObject* o = w.createObject("groomer");
        o->layer = kLayerMovingObstacles;
        o->transform().setPosition(Vec3(rng.range(-8.0f, 8.0f), 0, rng.range(-kStretch + 10, 10.0f)));
        auto* c = o->addComponent<Crosser>();
        c->lead = lead;
        c->dir = i % 2 ? 1.0f : -1.0f;
        o->addComponent<BoxCollider>()->size = Vec3(2.5f, 2.0f, 4.0f);
    }
    for (int i = 0; i < 61; ++i) {
        GameObject* o = w.createObject("timer");
        o->addComponent<Waiter>()->period = 0.1f + 0.01f * static_cast<float>(i);
    }
    collected.add(&tally, &Tally::onCollected);
    int extraListeners[3];
    for (int& l : extraListeners) collected.add(&l, [](int) {});
}

struct Result {
    double meanMicros = 0;
    double p99Micros = 0;
    unsigned long long steadyAllocations = 0;
    size_t objects = 0;
};

Result run(bool withScene) {
    World::reset();
    World& w = World::get();
    if (withScene) buildScene(w);
    std::vector<double> micros;
    micros.reserve(kFrames);
    unsigned long long allocsAtWarmup = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame == kWarmupFrames) allocsAtWarmup = benchsupport::allocations();
        auto t0 = std::chrono::steady_clock::now();
        w.step(kDt, kDt);
        auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    Result r;
    r.steadyAllocations = benchsupport::allocations() - allocsAtWarmup;
    r.objects = w.objectCount();
    std::vector<double> steady(micros.begin() + kWarmupFrames, micros.end());
    double sum = 0;
    for (double m : steady) sum += m;
    r.meanMicros = sum / static_cast<double>(steady.size());
    std::sort(steady.begin(), steady.end());
    r.p99Micros = steady[static_cast<size_t>(static_cast<double>(steady.size() - 1) * 0.99)];
    return r;
}

}  // namespace

int main() {
    Result base = run(false);
    Result scene = run(true);
    // A second pass of each, so neither pays for the other's cold caches.
    base = run(false);
    tally = Tally{};
    Skier::events = 0;
    Seen::shown = 0;
    collected.clear();
    scene = run(true);

    std::printf("engine_frame: %d frames at 60 fps (10 s of game time), figures over the last 9 s\n", kFrames);
    std::printf("%-28s %10s %10s %14s\n", "", "mean us", "p99 us", "allocations");
    std::printf("%-28s %10.2f %10.2f %14llu\n", "baseline: empty world", base.meanMicros, base.p99Micros,
                base.steadyAllocations);
    std::string label = "scene: " + std::to_string(scene.objects) + " objects";
    std::printf("%-28s %10.2f %10.2f %14llu\n", label.c_str(), scene.meanMicros, scene.p99Micros,
                scene.steadyAllocations);
    std::printf("work done: %d contact enters, %d stays, %d exits; %d animation events; %d became visible\n",
                tally.enters, tally.stays, tally.exits, Skier::events, Seen::shown);
    return scene.steadyAllocations == 0 ? 0 : 1;
}
