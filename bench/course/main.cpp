// Streams a 20-minute run headless: a stand-in skier goes down -Z at the course speed
// (accelerating towards it as the controller does) while the course lays pieces and walls
// and the disposer clears behind; once with the movers as plain objects and once with the
// hazards (groomers, enemy skiers, the yeti, the near-miss zone). Prints, beside an empty
// scene stepped as often in the same run:
//   - pool misses (temporary objects made because a pool ran dry), and the pools' peaks
//   - heap allocations per frame after the first 10 s (counted by replacing operator new)
//   - the cost of one frame
//
//   bench_course [--minutes M] [--dt S] [--max-speed V]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "buddies/skier_state.h"
#include "course/course_templates.h"
#include "course/feature_piece_hooks.h"
#include "course/yeti_piece.h"
#include "hazards/install_hazards.h"
#include "hazards/near_miss_detector.h"
#include "course/level.h"
#include "course/level_data.h"
#include "course/object_pool.h"
#include "course/object_pooler.h"
#include "platform/engine/log.h"
#include "platform/engine/mesh.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "support/counting_new.h"
#include "support/frame_times.h"

namespace {

using Clock = std::chrono::steady_clock;

using FrameStats = benchsupport::FrameTimes;

engine::Vec3 skier{0};

double moveTowards(double a, double b, double step) {
    if (std::abs(b - a) <= step) return b;
    return a + (b > a ? step : -step);
}

struct StreamStats {
    FrameStats frames;
    size_t steadyAllocations = 0, worstFrameAllocations = 0;
    long framesWithAllocations = 0, lastAllocatingFrame = -1;
    int sets = 0;
    int64_t misses = 0, missesAfterWarmup = 0;
    int wallSegments = 0;
    float finalSpeed = 0;
    float distance = 0;
    int yetis = 0;
    std::string peaks;
};

// The stand-in skier and, with hazards, the chain's last slot the yeti chases and the
// game's camera (in front of the skier looking back up), so groomers start driving when
// they come into view and the yeti knows when it is out of sight.
StreamStats streamCourse(bool hazards, long frames, long warmup, float dt, float speedCap) {
    engine::World::reset();
    engine::Random::shared().setSeed(engine::Random::kDefaultSeed);
    slopes::LevelData::level = slopes::LevelData::maxLevel;  // the first reset starts on set 1
    skier = engine::Vec3(0);
    engine::World& w = engine::world();
    slopes::LevelHooks::characterPosition = [] { return skier; };
    engine::Transform* tail = nullptr;
    engine::Transform* eye = nullptr;
    slopes::FeaturePieceHooks::resetForTests();
    // Both runs have the chain's end, so a yeti piece lets the course go on (without the
    // hazards at once, as there is no yeti to let out).
    tail = &w.createObject("YetiFollowTarget")->transform();
    static engine::Transform* chainEnd;
    chainEnd = tail;
    slopes::FeaturePieceHooks::yetiFollowTarget = []() -> const engine::Transform* { return chainEnd; };
    slopes::SkierState::yetiFollowTarget = hazards ? tail : nullptr;
    slopes::LevelHooks::chainTailDistance = [] { return 1.5f; };
    if (hazards) {
        slopes::registerHazards(w);
        slopes::installHazardHooks();
        engine::GameObject* cam = w.createObject("Main Camera");
        auto* camera = cam->addComponent<engine::Camera>();
        camera->fieldOfView = 50;
        camera->farClip = 250;
        engine::Camera::setMain(camera);
        eye = &cam->transform();
        engine::GameObject* skierObject = w.createObject("Skier");
        slopes::buildNearMissZone(w, *skierObject)->getComponent<slopes::NearMissDetector>()->onLevelStart();
    }
    slopes::registerCourseTemplates(w);
    engine::GameObject* course = w.instantiate("Level");
    auto* level = course->getComponent<slopes::Level>();
    w.step(dt, dt);  // the course resets itself as it starts
    level->startLevel();
    engine::GameObject* skierObject = hazards ? w.find("Skier") : nullptr;
    static int yetis;
    yetis = 0;
    static const char token = 0;
    slopes::YetiPiece::yetiSpawnedEvent.removeOwner(&token);
    slopes::YetiPiece::yetiSpawnedEvent.add(&token, [] { ++yetis; });

    StreamStats st;
    st.frames.micros.reserve(static_cast<size_t>(frames));
    double speed = 5;
    int lastLevel = slopes::LevelData::level, lastVisual = slopes::LevelData::visualLevel;
    const int64_t missesBefore = slopes::ObjectPooler::temporaryMadeTotal();
    int64_t missesAtWarmup = missesBefore;
    for (long f = 0; f < frames; ++f) {
        // The stand-in skier: speed follows the course speed at 5 units/s², as the controller's.
        if (speedCap > 0) slopes::LevelData::currentMaxSpeed = std::min(slopes::LevelData::currentMaxSpeed, speedCap);
        speed = moveTowards(speed, slopes::LevelData::currentMaxSpeed, 5.0 * dt);
        skier.z -= static_cast<float>(speed * dt);
        skier.x = 3.5f * std::sin(static_cast<float>(f) * dt * 0.7f);
        if (tail) tail->setPosition(skier + engine::Vec3(0, 0, 1.5f));
        if (skierObject) skierObject->transform().setPosition(skier);
        if (eye) {
            eye->setPosition(engine::Vec3(skier.x * 0.5f, 12, skier.z - 26.5f));
            eye->setRotation(engine::lookRotation(skier - eye->position()));
        }
        size_t before = benchsupport::allocations();
        auto t0 = Clock::now();
        w.step(dt, dt);
        st.frames.add(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        size_t made = benchsupport::allocations() - before;
        if (f == warmup) {
            missesAtWarmup = slopes::ObjectPooler::temporaryMadeTotal();
            if (std::getenv("SLOPES_BENCH_ALLOC_TRACE")) benchsupport::traceAllocations(true, 12);
        }
        if (f >= warmup) {
            st.steadyAllocations += made;
            st.worstFrameAllocations = std::max(st.worstFrameAllocations, made);
            if (made) {
                ++st.framesWithAllocations;
                st.lastAllocatingFrame = f;
            }
        }
        if (slopes::LevelData::level != lastLevel || slopes::LevelData::visualLevel != lastVisual) {
            ++st.sets;
            lastLevel = slopes::LevelData::level;
            lastVisual = slopes::LevelData::visualLevel;
        }
    }
    benchsupport::traceAllocations(false);
    st.misses = slopes::ObjectPooler::temporaryMadeTotal() - missesBefore;
    st.missesAfterWarmup = slopes::ObjectPooler::temporaryMadeTotal() - missesAtWarmup;
    st.wallSegments = level->wallSegmentsMade();
    st.finalSpeed = slopes::LevelData::currentMaxSpeed;
    st.distance = -skier.z;
    st.yetis = yetis;
    slopes::YetiPiece::yetiSpawnedEvent.removeOwner(&token);
    if (auto* pool = slopes::ObjectPool::Instance)
        for (size_t i = 0; i < pool->poolers.size(); ++i)
            if (auto* p = pool->poolers[i]; p && p->itemCount > 0)
                st.peaks += " " + p->templatePath + " " + std::to_string(p->peakInUse()) + "/" + std::to_string(p->itemCount) +
                            (p->temporaryMade() ? "(ran dry)" : "");
    return st;
}

void printStream(const char* name, const StreamStats& st, long frames, long warmup, float dt) {
    const double steadyFrames = static_cast<double>(frames - warmup);
    std::printf("  %s: %d sets finished, %.0f units, final course speed %.1f, yetis let out %d\n", name, st.sets,
                static_cast<double>(st.distance), static_cast<double>(st.finalSpeed), st.yetis);
    std::printf("    pool misses (temporary objects made): %lld (%lld after the first 10 s)\n", static_cast<long long>(st.misses),
                static_cast<long long>(st.missesAfterWarmup));
    std::printf("    heap allocations per frame after 10 s: %.4f (total %zu, worst frame %zu, frames allocating %ld)\n",
                st.steadyAllocations / steadyFrames, st.steadyAllocations, st.worstFrameAllocations, st.framesWithAllocations);
    if (st.lastAllocatingFrame >= 0)
        std::printf("    last allocating frame at %.1f s\n", static_cast<double>(st.lastAllocatingFrame) * dt);
    std::printf("    wall segments made: %d\n", st.wallSegments);
    std::printf("    pool peaks (in use / pooled):%s\n", st.peaks.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 20;
    float dt = 1.0f / 60.0f;
    float speedCap = 0;  // 0: the course speed as the sets raise it, without limit
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--max-speed")) speedCap = static_cast<float>(std::atof(argv[i + 1]));
        if (!std::strcmp(argv[i], "--minutes")) minutes = std::atof(argv[i + 1]);
        if (!std::strcmp(argv[i], "--dt")) dt = static_cast<float>(std::atof(argv[i + 1]));
    }
    const long frames = static_cast<long>(minutes * 60.0 / dt);
    const long warmup = static_cast<long>(10.0 / dt);

    // Baseline: an empty scene, stepped as often.
    FrameStats empty;
    {
        engine::World::reset();
        engine::World& w = engine::world();
        empty.micros.reserve(static_cast<size_t>(frames));
        for (long f = 0; f < frames; ++f) {
            auto t0 = Clock::now();
            w.step(dt, dt);
            empty.add(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
    }
    // The course with its movers standing still as plain objects (no hazards built in),
    // then the same seed with the hazards: groomers driving, enemy skiers skiing, the yeti
    // chasing, the near-miss zone on the skier.
    const StreamStats plain = streamCourse(false, frames, warmup, dt, speedCap);
    const StreamStats moving = streamCourse(true, frames, warmup, dt, speedCap);

    std::printf("bench_course: %.0f minutes at dt %.4f s (%ld frames)\n", minutes, static_cast<double>(dt), frames);
    printStream("course without hazards", plain, frames, warmup, dt);
    printStream("course with hazards   ", moving, frames, warmup, dt);
    const FrameStats& a = plain.frames;
    const FrameStats& b = moving.frames;
    std::printf("  frame cost, course with hazards   : mean %7.2f us  p50 %7.2f  p99 %7.2f  max %8.2f\n", b.mean(),
                b.percentile(0.5), b.percentile(0.99), b.max());
    std::printf("  frame cost, course without hazards: mean %7.2f us  p50 %7.2f  p99 %7.2f  max %8.2f\n", a.mean(),
                a.percentile(0.5), a.percentile(0.99), a.max());
    std::printf("  frame cost, empty scene           : mean %7.2f us  p50 %7.2f  p99 %7.2f  max %8.2f\n", empty.mean(),
                empty.percentile(0.5), empty.percentile(0.99), empty.max());
    std::printf("  streaming cost per frame (course without hazards - empty, difference of means): %.2f us\n",
                a.mean() - empty.mean());
    std::printf("  hazards' cost per frame (with - without, difference of means): %.2f us\n", b.mean() - a.mean());
    bool ok = plain.misses == 0 && moving.misses == 0 && plain.steadyAllocations == 0 && moving.steadyAllocations == 0;
    return ok ? 0 : 1;
}
