// A run with its pickups against the same course without them, in one process. Both
// passes stream the course under a skier that weaves down the slope at the course speed:
//   course    a stand-in skier: the course with its moving obstacles, its coins as plain
//             objects, no chain
//   pickups   the real skier and its chain of five buddies (every kind: the magnet pulls
//             coins in as flying coins, the saw blades cut trees, the freeze casts)
// The chain cannot die here, so it keeps all five for the whole run. Prints for each pass
// the frame cost and the heap allocations per frame after the first 10 s (counted by
// replacing operator new), then the pickups' cost per frame (difference of means).
//
//   bench_run [--minutes M] [--dt S]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "app/boot.h"
#include "buddies/buddies_install.h"
#include "buddies/buddy_events.h"
#include "buddies/target_to_follow.h"
#include "characters/ability_holders.h"
#include "characters/ability_kinds.h"
#include "course/course_templates.h"
#include "course/level.h"
#include "course/level_data.h"
#include "course/object_pool.h"
#include "course/object_pooler.h"
#include "flow/all_states.h"
#include "hazards/install_hazards.h"
#include "flow/game_controller.h"
#include "flow/states.h"
#include "pickups/collected_coins.h"
#include "pickups/pickups_install.h"
#include "platform/engine/world.h"
#include "support/counting_new.h"
#include "support/frame_times.h"
#include "skier/controller.h"
#include "skier/input_position_tracker.h"
#include "skier/skier_scene.h"

namespace {
// With SLOPES_BENCH_ALLOC_TRACE set, the first steady-state allocations print where they
// come from.
bool tracing = false;

using Clock = std::chrono::steady_clock;

struct Pass : benchsupport::FrameTimes {
    size_t steadyAllocations = 0, worstFrame = 0;
    long allocatingFrames = 0;
    // Of those, made in frames that made or removed scene objects (and the frame after,
    // when a new one starts): the course makes each yeti fresh and the disposer destroys
    // it (a one-off object, not pooled).
    size_t yetiFrameAllocations = 0;
    long yetis = 0;
};

// Steps the world `frames` times; `steer` runs before each step.
template <class Steer>
Pass run(engine::World& w, long frames, long warmup, float dt, Steer steer) {
    Pass p;
    p.micros.reserve(static_cast<size_t>(frames));
    bool previousOneOff = false;
    for (long f = 0; f < frames; ++f) {
        steer(f);
        const size_t before = benchsupport::allocations();
        const auto t0 = Clock::now();
        benchsupport::traceAllocations(tracing && f > warmup);
        const size_t objectsBefore = w.objectCount();
        w.step(dt, dt);
        benchsupport::traceAllocations(false);
        p.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        const size_t made = benchsupport::allocations() - before;
        const bool lastFrameOneOff = previousOneOff;
        previousOneOff = w.objectCount() != objectsBefore;
        if (f == warmup && std::getenv("SLOPES_BENCH_ALLOC_TRACE")) tracing = true;
        if (f >= warmup) {
            // The frame after one is made counts too: that is when the new object starts.
            if (previousOneOff || lastFrameOneOff) {
                p.yetiFrameAllocations += made;
                ++p.yetis;
            }
            p.steadyAllocations += made;
            p.worstFrame = std::max(p.worstFrame, made);
            if (made) ++p.allocatingFrames;
        }
    }
    return p;
}

float weave(long frame, float dt) { return 3.5f * std::sin(static_cast<float>(frame) * dt * 0.7f); }

engine::Vec3 standIn{0};


}  // namespace

int main(int argc, char** argv) {
    double minutes = 5;
    float dt = 1.0f / 60.0f;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--minutes")) minutes = std::atof(argv[i + 1]);
        if (!std::strcmp(argv[i], "--dt")) dt = static_cast<float>(std::atof(argv[i + 1]));
    }
    const long frames = static_cast<long>(minutes * 60.0 / dt);
    const long warmup = static_cast<long>(10.0 / dt);

    // The course alone, under a stand-in skier that speeds up as the controller does.
    Pass course;
    {
        engine::World::reset();
        engine::World& w = engine::world();
        slopes::LevelHooks::characterPosition = [] { return standIn; };
        slopes::registerHazards(w);
        slopes::installHazards();
        slopes::registerCourseTemplates(w);
        auto* level = w.instantiate("Level")->getComponent<slopes::Level>();
        w.step(dt, dt);
        level->startLevel();
        double speed = 5;
        course = run(w, frames, warmup, dt, [&](long f) {
            speed += std::clamp(slopes::LevelData::currentMaxSpeed - speed, -5.0 * dt, 5.0 * dt);
            standIn.z -= static_cast<float>(speed * dt);
            standIn.x = weave(f, dt);
        });
    }
    const float courseUnits = -standIn.z;

    // The same course under the real skier with its pickups and a chain of five.
    Pass pickups;
    int aliveAtEnd = 0, coins = 0;
    bool magnetOn = false;
    int flyingPeak = 0;
    float pickupsUnits = 0;
    {
        engine::World::reset();
        slopes::LevelHooks::resetForTests();
        slopes::LevelData::resetLevel();
        engine::World& w = engine::world();
        slopes::installPickups(w);
        slopes::registerHazards(w);
        slopes::registerCourseTemplates(w);
        slopes::installSkier();
        app::installAbilityEffects();
        slopes::registerAbilityHolders(w);
        slopes::installBuddies(w);
        slopes::installHazards();
        slopes::AllStates::initializeOutsideFieldInitializers();
        slopes::DevOptionsState::isPlayerInvulnerable = true;
        w.instantiate("Level");
        slopes::buildSkierScene(w);
        auto* gc = w.createObject("GameController")->addComponent<slopes::GameController>();
        w.step(dt, dt);
        gc->startGame();
        // Through the countdown, then every buddy kind joins.
        for (int i = 0; i < 150; ++i) w.step(dt, dt);
        for (int kind = 0; kind < 5; ++kind) slopes::BuddyEvents::characterCollectionTriggeEvent.invoke(kind);
        pickups = run(w, frames, warmup, dt, [&](long f) { slopes::InputPositionTracker::relativeX = weave(f, dt); });
        aliveAtEnd = slopes::Controller::alivePlayers();
        coins = slopes::CollectedCoins::wholeCoins();
        magnetOn = slopes::CoinMagnetAbility::isCoinMagnetOn();
        if (auto* pool = slopes::ObjectPool::Instance)
            if (auto* fake = pool->poolers[static_cast<size_t>(slopes::ObjectId::FakeCoin)]) flyingPeak = fake->peakInUse();
        pickupsUnits = -slopes::Controller::characterPosition.z;
    }

    std::printf("bench_run: %.0f minutes at dt %.4f s (%ld frames a pass)\n", minutes, static_cast<double>(dt), frames);
    std::printf("  pickups pass: %d skiers alive at the end, magnet %s, %d coins counted, flying coins at once (peak) %d\n",
                aliveAtEnd, magnetOn ? "on" : "off", coins, flyingPeak);
    std::printf("  distance: course pass %.0f units, pickups pass %.0f units\n", static_cast<double>(courseUnits),
                static_cast<double>(pickupsUnits));
    const double steady = static_cast<double>(frames - warmup);
    for (auto [name, p] : {std::pair{"course alone     ", &course}, std::pair{"course + pickups ", &pickups}}) {
        std::printf("  %s frame cost: mean %7.2f us  p50 %7.2f  p99 %7.2f\n", name, p->mean(), p->percentile(0.5),
                    p->percentile(0.99));
        std::printf("  %s heap allocations per frame after 10 s: %.4f (total %zu, worst frame %zu, frames allocating %ld)\n",
                    name, static_cast<double>(p->steadyAllocations) / steady, p->steadyAllocations, p->worstFrame,
                    p->allocatingFrames);
        std::printf("  %s   of which in the %ld frames that made, started or removed a one-off object (the yeti): %zu; in all other frames: %zu\n", name,
                    p->yetis, p->yetiFrameAllocations, p->steadyAllocations - p->yetiFrameAllocations);
    }
    std::printf("  pickups, skier and chain cost per frame (difference of means): %.2f us\n", pickups.mean() - course.mean());
    std::printf("  pool misses (temporary objects made): %lld\n",
                static_cast<long long>(slopes::ObjectPooler::temporaryMadeTotal()));
    return pickups.steadyAllocations == pickups.yetiFrameAllocations && aliveAtEnd == 6 ? 0 : 1;
}
