// Streams a 20-minute run headless: a stand-in skier goes down -Z at the course speed
// (accelerating towards it as the controller does) while the course lays pieces and walls
// and the disposer clears behind. Prints, beside an empty scene stepped as often in the
// same run:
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
#include <execinfo.h>
#include <new>
#include <string>
#include <vector>

#include "course/course_templates.h"
#include "course/level.h"
#include "course/level_data.h"
#include "course/object_pool.h"
#include "course/object_pooler.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace {
// Every heap allocation of the process goes through these.
size_t allocations = 0;
// With SLOPES_BENCH_ALLOC_TRACE set, the first steady-state allocations print where they
// come from.
bool traceAllocations = false;
int tracedAllocations = 0;
void noteAllocation() {
    ++allocations;
    if (traceAllocations && tracedAllocations < 12) {
        traceAllocations = false;
        ++tracedAllocations;
        void* frames[32];
        int n = backtrace(frames, 32);
        std::fprintf(stderr, "allocation %d:\n", tracedAllocations);
        backtrace_symbols_fd(frames, n, 2);
        traceAllocations = true;
    }
}
}  // namespace

void* operator new(std::size_t size) {
    noteAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    noteAllocation();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void* operator new(std::size_t size, std::align_val_t align) {
    noteAllocation();
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

struct FrameStats {
    std::vector<double> micros;
    void add(double us) { micros.push_back(us); }
    double mean() const {
        double s = 0;
        for (double m : micros) s += m;
        return micros.empty() ? 0 : s / static_cast<double>(micros.size());
    }
    double percentile(double p) const {
        if (micros.empty()) return 0;
        std::vector<double> v = micros;
        size_t k = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
        std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
        return v[k];
    }
    double max() const { return micros.empty() ? 0 : *std::max_element(micros.begin(), micros.end()); }
};

engine::Vec3 skier{0};

double moveTowards(double a, double b, double step) {
    if (std::abs(b - a) <= step) return b;
    return a + (b > a ? step : -step);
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

    engine::World::reset();
    engine::World& w = engine::world();
    slopes::LevelHooks::characterPosition = [] { return skier; };
    slopes::registerCourseTemplates(w);
    engine::GameObject* course = w.instantiate("Level");
    auto* level = course->getComponent<slopes::Level>();
    w.step(dt, dt);  // the course resets itself as it starts
    level->startLevel();

    FrameStats stream;
    stream.micros.reserve(static_cast<size_t>(frames));
    size_t steadyAllocations = 0, worstFrameAllocations = 0;
    long framesWithAllocations = 0, lastAllocatingFrame = -1;
    double speed = 5;
    int sets = 0, lastLevel = slopes::LevelData::level, lastVisual = slopes::LevelData::visualLevel;
    int64_t missesAtWarmup = 0;
    for (long f = 0; f < frames; ++f) {
        // The stand-in skier: speed follows the course speed at 5 units/s², as the controller's.
        if (speedCap > 0) slopes::LevelData::currentMaxSpeed = std::min(slopes::LevelData::currentMaxSpeed, speedCap);
        speed = moveTowards(speed, slopes::LevelData::currentMaxSpeed, 5.0 * dt);
        skier.z -= static_cast<float>(speed * dt);
        skier.x = 3.5f * std::sin(static_cast<float>(f) * dt * 0.7f);
        size_t before = allocations;
        auto t0 = Clock::now();
        w.step(dt, dt);
        stream.add(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        size_t made = allocations - before;
        if (f == warmup) {
            missesAtWarmup = slopes::ObjectPooler::temporaryMadeTotal();
            if (std::getenv("SLOPES_BENCH_ALLOC_TRACE")) {
                void* warm[4];
                backtrace(warm, 4);  // its first call loads what it needs
                traceAllocations = true;
            }
        }
        if (f >= warmup) {
            steadyAllocations += made;
            worstFrameAllocations = std::max(worstFrameAllocations, made);
            if (made) {
                ++framesWithAllocations;
                lastAllocatingFrame = f;
            }
        }
        if (slopes::LevelData::level != lastLevel || slopes::LevelData::visualLevel != lastVisual) {
            ++sets;
            lastLevel = slopes::LevelData::level;
            lastVisual = slopes::LevelData::visualLevel;
        }
    }

    const double steadyFrames = static_cast<double>(frames - warmup);
    std::printf("bench_course: %.0f minutes at dt %.4f s (%ld frames), %d sets finished, %.0f units, final course speed %.1f\n",
                minutes, static_cast<double>(dt), frames, sets, static_cast<double>(-skier.z),
                static_cast<double>(slopes::LevelData::currentMaxSpeed));
    std::printf("  pool misses (temporary objects made): %lld (%lld after the first 10 s)\n",
                static_cast<long long>(slopes::ObjectPooler::temporaryMadeTotal()),
                static_cast<long long>(slopes::ObjectPooler::temporaryMadeTotal() - missesAtWarmup));
    std::printf("  heap allocations per frame after 10 s: %.4f (total %zu, worst frame %zu, frames allocating %ld)\n",
                steadyAllocations / steadyFrames, steadyAllocations, worstFrameAllocations, framesWithAllocations);
    if (lastAllocatingFrame >= 0)
        std::printf("  last allocating frame at %.1f s\n", static_cast<double>(lastAllocatingFrame) * dt);
    std::printf("  frame cost, streaming course : mean %7.2f us  p50 %7.2f  p99 %7.2f  max %8.2f\n", stream.mean(),
                stream.percentile(0.5), stream.percentile(0.99), stream.max());
    std::printf("  frame cost, empty scene      : mean %7.2f us  p50 %7.2f  p99 %7.2f  max %8.2f\n", empty.mean(),
                empty.percentile(0.5), empty.percentile(0.99), empty.max());
    std::printf("  streaming cost per frame (difference of means): %.2f us\n", stream.mean() - empty.mean());
    std::printf("  wall segments made: %d\n", level->wallSegmentsMade());
    std::printf("  pool peaks (in use / pooled):");
    if (auto* pool = slopes::ObjectPool::Instance)
        for (size_t i = 0; i < pool->poolers.size(); ++i)
            if (auto* p = pool->poolers[i]; p && p->itemCount > 0)
                std::printf(" %s %d/%d%s", p->templatePath.c_str(), p->peakInUse(), p->itemCount,
                            p->temporaryMade() ? "(ran dry)" : "");
    std::printf("\n");
    bool ok = slopes::ObjectPooler::temporaryMadeTotal() == 0 && steadyAllocations == 0;
    return ok ? 0 : 1;
}
