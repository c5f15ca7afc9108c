// The in-run readouts over a long run: the score counting up every 0.1 s, coins coming in,
// the coin multiplier changing now and then, the screen laid out and drawn each frame.
// Prints, beside the same UI with nothing on it stepped and drawn as often in this run:
//   - heap allocations per frame after the first 10 s (counted by replacing operator new)
//   - the cost of one frame (mean, 99th percentile)
//
// The readouts run twice: with a steady coin multiplier, and with one that changes every
// 15 s (its label is formatted and pops each time).
//
//   bench_hud [--minutes M] [--dt S]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "course/level.h"
#include "flow/game_controller.h"
#include "platform/engine/draw2d.h"
#include "platform/engine/world.h"
#include "support/counting_new.h"
#include "platform/ui/factory.h"
#include "platform/ui/kit.h"
#include "scoring/distance_travelled.h"
#include "scoring/scoring_hooks.h"
#include "scoring/scoring_screens.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Result {
    double allocsPerFrame = 0;
    double meanMicros = 0;
    double p99Micros = 0;
};

float coins = 0;
float coinMultiplier = 2;

// Steps and draws `frames` frames; `play` advances the run's figures first.
template <class F>
Result measure(long frames, long warmup, float dt, F play) {
    engine::World& w = engine::world();
    engine::DrawList2D list;
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(frames));
    size_t counted = 0;
    for (long f = 0; f < frames; ++f) {
        const size_t before = benchsupport::allocations();
        const auto t0 = Clock::now();
        play(f);
        w.step(dt, dt);
        ui::buildDrawList(list);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        if (f >= warmup) {
            counted += benchsupport::allocations() - before;
            micros.push_back(us);
        }
    }
    Result r;
    const double n = static_cast<double>(std::max<size_t>(1, micros.size()));
    r.allocsPerFrame = static_cast<double>(counted) / n;
    for (double m : micros) r.meanMicros += m / n;
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) r.p99Micros = micros[static_cast<size_t>(0.99 * static_cast<double>(micros.size() - 1))];
    return r;
}

void makeUi(bool withHud) {
    engine::World::reset();
    engine::World& w = engine::world();
    ui::Kit::get().init();
    ui::UIRoot* root = ui::makeRoot(w, "UIRoot", 0);
    root->setScreenSize({720, 1280});
    ui::Widget* hud = ui::makeWidget(root->gameObject(), "GameHud");
    hud->stretchToParent();
    if (withHud) slopes::buildScoringScreens(w);
    w.step(1.0f / 60, 1.0f / 60);
}

// The readouts over a fresh round that reads its coins and multiplier from here.
void startRoundWithHud() {
    makeUi(true);
    slopes::ScoringHooks::coinsCollected = [] { return coins; };
    slopes::ScoringHooks::coinMultiplier = [] { return coinMultiplier; };
    slopes::DistanceTravelled::clear();
    slopes::DistanceTravelled::resetStartposition(0);
    slopes::Level::levelReset.invoke();
    slopes::GameController::roundStartedEvent.invoke();
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 10;
    float dt = 1.0f / 60.0f;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--minutes")) minutes = std::atof(argv[i + 1]);
        if (!std::strcmp(argv[i], "--dt")) dt = static_cast<float>(std::atof(argv[i + 1]));
    }
    const long frames = static_cast<long>(minutes * 60.0 / dt);
    const long warmup = static_cast<long>(10.0 / dt);

    makeUi(false);
    const Result baseline = measure(frames, warmup, dt, [](long) {});

    // The same readouts with a coin multiplier that never changes (no relabelling).
    startRoundWithHud();
    float steadyZ = 0;
    const Result steady = measure(frames, warmup, dt, [&steadyZ, dt](long f) {
        steadyZ -= 12 * dt;
        slopes::DistanceTravelled::update(steadyZ);
        if (f % 20 == 0) coins += coinMultiplier;
    });

    coins = 0;
    startRoundWithHud();
    float z = 0;
    const Result hud = measure(frames, warmup, dt, [&z, dt](long f) {
        z -= 12 * dt;
        slopes::DistanceTravelled::update(z);
        if (f % 20 == 0) coins += coinMultiplier;
        if (f % 900 == 0) coinMultiplier = coinMultiplier == 2 ? 3.5f : 2;
    });

    std::printf("bench_hud: %.1f minutes at dt %.4f s, %ld frames measured after the first 10 s\n", minutes, dt,
                frames - warmup);
    std::printf("%-28s %14s %12s %12s\n", "", "allocs/frame", "mean us", "p99 us");
    std::printf("%-28s %14.3f %12.2f %12.2f\n", "empty UI (baseline)", baseline.allocsPerFrame, baseline.meanMicros,
                baseline.p99Micros);
    std::printf("%-28s %14.3f %12.2f %12.2f\n", "readouts, steady multiplier", steady.allocsPerFrame, steady.meanMicros,
                steady.p99Micros);
    std::printf("%-28s %14.3f %12.2f %12.2f\n", "readouts, multiplier changes", hud.allocsPerFrame, hud.meanMicros,
                hud.p99Micros);
    return 0;
}
