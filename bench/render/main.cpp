// Renderer throughput at 720x1280 offscreen, in one run:
//   showcase  a streaming slope with 600 course objects, drawn with instancing and, as the
//             baseline, with one draw call per object
//   game      the real game (app::bootGame) at the five-minute mark of a run the autopilot
//             plays (the player cannot die here), with its hazards, pickups, a chain of five
//             buddies and the HUD, at high and low quality with shadows on and off: the
//             shadows' cost as whole runs feel it. The game goes on while it is drawn.
//             Then the shadows' cost paired: every frame of the game drawn with and
//             without them (pairedShadowCost), so both are timed over the same frames.
// The clock stops only when the GPU has finished the last frame, so the figures are real.
//
//   taskset -c 0,1 bench_render [--frames N] [--size WxH] [--scattered N] [--detail METRES] [--shadow-distance METRES]
//                               [--scene showcase|game|both] [--seed N]
//                               [--screenshot FILE]   (the measured scene, after the rounds)
//   taskset -c 2,3 bench_render --scene game --baseline OLD/bench_render [--pairs N] [--frames N] [--seed N]
//                               the game's rows of an older build and of this one, run in turn (against_baseline.h)
#include <SDL2/SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/audio_output.h"
#include "app/boot.h"
#include "app/bot.h"
#include "buddies/buddy_events.h"
#include "characters/character_managment.h"
#include "course/showcase.h"
#include "flow/kavrin_game.h"
#include "flow/states.h"
#include "platform/engine/automation.h"
#include "platform/engine/clock.h"
#include "platform/engine/files.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/render/sdl_presenter.h"
#include "platform/ui/kit.h"
#include "against_baseline.h"
#include "select_screen_row.h"
#include "support/counting_new.h"

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

struct Result {
    double fps = 0;
    double msPerFrame = 0;
    double cpuMsPerFrame = 0;  // all threads, the rasterizer's included: steady under machine load
    render::FrameStats stats;
};

// One measurement of `frames` frames of `frame`.
Result measure(render::SdlPresenter& presenter, const std::function<void()>& frame, int frames) {
    for (int i = 0; i < 5; ++i) frame();  // settle: uploads, buffer growth after a switch
    presenter.finish();
    auto start = std::chrono::steady_clock::now();
    double cpuStart = cpuSeconds();
    for (int i = 0; i < frames; ++i) frame();
    // As in the game, frames overlap (the next is prepared while the last is rasterized);
    // the clock stops only once the last one is done.
    presenter.finish();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Result r;
    r.cpuMsPerFrame = (cpuSeconds() - cpuStart) * 1000.0 / frames;
    r.fps = frames / seconds;
    r.msPerFrame = seconds * 1000.0 / frames;
    r.stats = presenter.renderer().stats();
    return r;
}

Result run(render::SdlPresenter& presenter, engine::World& world, slopes::ShowcaseSlope& slope, bool instancing,
           bool shadows, float shadowDetail, int frames) {
    presenter.renderer().setInstancing(instancing);
    presenter.renderer().setShadows(shadows);
    presenter.renderer().settings().shadowDetailDistance = shadowDetail;
    engine::DrawList2D overlay;
    const float dt = 1.0f / 60.0f;
    return measure(presenter, [&] {
        world.input().beginFrame();
        presenter.pollEvents(world.input());
        slope.update(dt);
        world.step(dt, dt);
        presenter.present(world, overlay);
    }, frames);
}

// The game as the app's frame driver runs it with a window, on a fixed step.
struct GameScene {
    engine::World& world;
    render::SdlPresenter& presenter;
    app::AudioOutput audio;
    std::unique_ptr<app::Bot> bot;
    std::string dir;

    GameScene(engine::World& w, render::SdlPresenter& p, uint64_t seed) : world(w), presenter(p) {
        dir = "/tmp/bench_render_" + std::to_string(getpid());
        std::filesystem::remove_all(dir);
        app::setBotSettings({false, false});
        bot = app::createBot();
        engine::Random::shared().setSeed(seed);
        engine::SaveFolder::get().setRoot(dir + "/save");
        engine::Preferences::get().open(dir + "/prefs.ini");
        engine::automation::setLaunchSettings({seed, false, true});
        engine::WallClock::setStart(engine::LocalDateTime{2026, 6, 1, 12, 0, 0});
        audio.open(false);
        ui::Kit::get().init();
        app::bootGame(world);
        slopes::DevOptionsState::isPlayerInvulnerable = true;
    }
    ~GameScene() { std::filesystem::remove_all(dir); }

    void step(bool draw) {
        const double dt = 1.0 / 60.0;
        engine::Input& input = world.input();
        input.beginFrame();
        presenter.pollEvents(input);
        input.setScreenSize(presenter.size());
        bot->feed(world, input);
        world.step(static_cast<float>(dt), static_cast<float>(dt));
        audio.advance(dt);
        if (draw) presenter.present(world, app::gameOverlay());
    }

    // Plays undrawn to `minutes` into a run; the chain fills up with one buddy of each kind.
    bool playTo(double minutes) {
        bool chained = false;
        double runStart = -1;
        for (long f = 0; f < 60L * 60 * 30; ++f) {
            step(false);
            const bool play = slopes::KavrinGame::currentState() &&
                              slopes::KavrinGame::currentStateId() == slopes::GameStateID::Play;
            if (!play) continue;
            if (runStart < 0) runStart = world.time().time;
            if (!chained && world.time().time - runStart > 10) {
                for (int kind = 0; kind < 5; ++kind) slopes::BuddyEvents::characterCollectionTriggeEvent.invoke(kind);
                chained = true;
            }
            if (world.time().time - runStart >= minutes * 60) return true;
        }
        return false;
    }
};

// The shadows' cost over identical frames. The game stops at a frame and that frame is drawn
// in short runs, at high and low quality with shadows on and off, in an order that turns
// round each time; then the game plays on a little to the next frame drawn. Stretches
// timed one after another draw different frames, and the game's own swings outweigh the
// shadows. A run's frames overlap as in play; the clock stops once its last one is done.
void pairedShadowCost(render::SdlPresenter& presenter, GameScene& g, int frames) {
    struct Draw {
        int quality;
        bool shadows;
    };
    const Draw draws[4] = {{2, true}, {2, false}, {1, true}, {1, false}};
    // Frames a run, each timed from an idle GPU to an idle GPU: enough that starting idle
    // is a small share of it.
    const int kRun = 10;
    const int kBetween = 12;  // the game's frames from one stop to the next
    double wall[4] = {}, cpu[4] = {};
    render::Renderer& r = presenter.renderer();
    auto drawRun = [&](int k, int count) {
        r.setQualityLevel(draws[k].quality);
        r.setShadows(draws[k].shadows);
        presenter.finish();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds();
        for (int i = 0; i < count; ++i) presenter.present(g.world, app::gameOverlay());
        presenter.finish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        wall[k] += ms;
        cpu[k] += (cpuSeconds() - cpuStart) * 1000.0;
        return ms;
    };
    // Orders that put each draw first, second, third and fourth equally often, and each
    // draw of a quality before its partner as often as after it.
    static constexpr int kOrders[4][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 0, 3, 2}, {2, 3, 0, 1}};
    for (int k = 0; k < 4; ++k) drawRun(k, 2);  // settle, untimed
    std::fill(std::begin(wall), std::end(wall), 0.0);
    std::fill(std::begin(cpu), std::end(cpu), 0.0);
    const int stops = std::max(frames / kRun, 1);
    // Each stop's own ratios, whose median a moment of other work on the machine cannot move.
    std::vector<double> ratios[2];
    for (int stop = 0; stop < stops; ++stop) {
        for (int i = 0; i < kBetween; ++i) g.step(false);
        double ms[4] = {};
        for (int k : kOrders[stop % 4]) ms[k] = drawRun(k, kRun);
        ratios[0].push_back(ms[0] / ms[1]);
        ratios[1].push_back(ms[2] / ms[3]);
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const double n = stops * kRun;
    std::printf("paired over the same %d frames (%d stops, %d frames a run): high on %.2f ms (%.2f cpu-ms), off %.2f ms "
                "(%.2f cpu-ms); low on %.2f ms (%.2f cpu-ms), off %.2f ms (%.2f cpu-ms)\n",
                stops * kRun, stops, kRun, wall[0] / n, cpu[0] / n, wall[1] / n, cpu[1] / n, wall[2] / n, cpu[2] / n,
                wall[3] / n, cpu[3] / n);
    std::printf("shadows' cost, paired (ms with / ms without, the same frames): high %.3fx, low %.3fx; median of the "
                "stops: high %.3fx, low %.3fx\n",
                wall[0] / wall[1], wall[2] / wall[3], median(ratios[0]), median(ratios[1]));
}

void print(const char* name, const Result& r) {
    std::printf("%-32s %6.1f fps %7.2f ms/frame %7.2f cpu-ms/frame %5d draws %4d instances %6lld triangles"
                " %4d shadow casters\n",
                name, r.fps, r.msPerFrame, r.cpuMsPerFrame, r.stats.drawCalls, r.stats.instances,
                static_cast<long long>(r.stats.triangles), r.stats.shadowCasters);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300, width = 720, height = 1280, scattered = 570;
    float detail = -1, shadowDistance = -1;
    std::string screenshot, scene = "both", baseline;
    uint64_t seed = 5;
    int pairs = 3;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (!std::strcmp(argv[i], "--scattered") && i + 1 < argc) scattered = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--detail") && i + 1 < argc) detail = static_cast<float>(std::atof(argv[++i]));
        else if (!std::strcmp(argv[i], "--shadow-distance") && i + 1 < argc)
            shadowDistance = static_cast<float>(std::atof(argv[++i]));
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) screenshot = argv[++i];
        else if (!std::strcmp(argv[i], "--scene") && i + 1 < argc) scene = argv[++i];
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--baseline") && i + 1 < argc) baseline = argv[++i];
        else if (!std::strcmp(argv[i], "--pairs") && i + 1 < argc) pairs = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: bench_render [--frames N] [--size WxH] [--scattered N] [--detail METRES] [--shadow-distance METRES] [--scene showcase|game|both] [--seed N] [--screenshot FILE] [--baseline BENCH_RENDER [--pairs N]]\n");
            return 2;
        }    }
    if (frames <= 0 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "bench_render: frames and size must be positive\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!baseline.empty()) {
        if (scene != "game" || pairs <= 0) {
            std::fprintf(stderr, "bench_render: --baseline compares --scene game, over one or more --pairs\n");
            return 2;
        }
        std::vector<std::string> forwarded = {"--scene", "game", "--frames", std::to_string(frames), "--size",
                                              std::to_string(width) + "x" + std::to_string(height), "--seed",
                                              std::to_string(seed)};
        if (detail >= 0) forwarded.insert(forwarded.end(), {"--detail", std::to_string(detail)});
        if (shadowDistance >= 0) forwarded.insert(forwarded.end(), {"--shadow-distance", std::to_string(shadowDistance)});
        return benchrender::againstBaseline(baseline, pairs, forwarded);
    }

    render::SdlPresenterOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    o.keepLastFrame = false;  // as in play: no screenshots, frames go straight to the window
    const auto windowStart = std::chrono::steady_clock::now();
    const size_t windowAllocations = benchsupport::allocations();
    // As the game starts: the widget kit is made on another core while the window opens.
    std::future<bool> kitMade = std::async(std::launch::async, [] { return ui::Kit::get().init(); });
    auto presenter = render::SdlPresenter::create(o);
    kitMade.get();
    const double windowMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - windowStart).count();
    const size_t windowMade = benchsupport::allocations() - windowAllocations;
    if (!presenter) {
        std::fprintf(stderr, "bench_render: no GL ES 3.0 context\n");
        return 1;
    }
    if (detail >= 0) presenter->renderer().settings().detailDistance = detail;
    if (shadowDistance >= 0) presenter->renderer().settings().shadowDistance = shadowDistance;
    engine::World& world = engine::World::get();
    // The scene goes while the window and what its objects unsubscribe from still exist,
    // as the game's own exit does; static destruction at exit keeps no order of ours.
    struct ResetWorldAtEnd {
        ~ResetWorldAtEnd() { engine::World::reset(); }
    } resetWorldAtEnd;
    const bool showcase = scene == "showcase" || scene == "both";
    const bool game = scene == "game" || scene == "both";
    if (!showcase && !game) {
        std::fprintf(stderr, "bench_render: --scene is showcase, game or both\n");
        return 2;
    }
    if (showcase) {
        slopes::ShowcaseOptions so;
        so.scatteredObjects = scattered;  // 570 plus the 30 of the showcase row: 600 course objects
        so.speed = 12.0f;
        slopes::ShowcaseSlope slope(world, so);

        std::printf("renderer, %dx%d offscreen, %d course objects (+ ground and banks), best of 5 rounds of %d frames\n",
                    width, height, slope.courseObjectCount(), std::max(frames / 5, 1));
        // The paths take turns in rounds and each keeps its best round: other work on the
        // machine then slows every path alike instead of whichever ran at the wrong moment.
        struct Config {
            const char* name;
            bool instancing, shadows;
            float shadowDetail;
            Result best;
        };
        const float shadowDetail = render::RenderSettings{}.shadowDetailDistance;
        Config configs[] = {{"baseline: one draw per object", false, true, shadowDetail, {}},
                            {"instanced", true, true, shadowDetail, {}},
                            {"instanced, shadows off", true, false, shadowDetail, {}},
                            // Every caster's shadow cast from its full stand-in, not the coarse far one.
                            {"instanced, full shadow stand-ins", true, true, 0.0f, {}}};
        const int rounds = 5;
        for (int round = 0; round < rounds; ++round)
            for (Config& c : configs) {
                Result r = run(*presenter, world, slope, c.instancing, c.shadows, c.shadowDetail, std::max(frames / rounds, 1));
                if (r.fps > c.best.fps) c.best = r;
            }
        for (const Config& c : configs) print(c.name, c.best);
        std::printf("instanced / baseline: %.2fx\n", configs[1].best.fps / configs[0].best.fps);
        const double menu = benchrender::selectScreenRow(*presenter, world, frames, benchrender::Behind::Backdrop);
        const double live = benchrender::selectScreenRow(*presenter, world, frames, benchrender::Behind::LiveSlope);
        benchrender::selectScreenRow(*presenter, world, frames, benchrender::Behind::Nothing);
        std::printf("select screen, backdrop / live slope: %.2fx\n", menu / live);
        if (!screenshot.empty()) {
            // Kept frames cost a copy each, so only the one written is kept.
            presenter->renderer().setKeepLastFrame(true);
            run(*presenter, world, slope, true, true, shadowDetail, 1);
            if (!presenter->screenshot(screenshot)) return 1;
        }
    }
    if (game) {
        // Start from an empty world: the showcase leaves its slope behind, and the select
        // screen's row its roster, whose objects go with that world.
        benchrender::closeSelectScreen(world);
        engine::World::reset();
        slopes::CharacterManagment::reset();
        presenter->renderer().settings() = render::RenderSettings{};
        if (detail >= 0) presenter->renderer().settings().detailDistance = detail;
        if (shadowDistance >= 0) presenter->renderer().settings().shadowDistance = shadowDistance;
        presenter->renderer().setKeepLastFrame(false);
        // Start-up as a player waits for it: the window and its programs with the widget
        // kit beside them (made above), the game's boot, then its first frame on screen.
        const auto bootStart = std::chrono::steady_clock::now();
        const size_t bootAllocations = benchsupport::allocations();
        GameScene g(engine::World::get(), *presenter, seed);
        const auto booted = std::chrono::steady_clock::now();
        const size_t bootMade = benchsupport::allocations() - bootAllocations;
        g.step(true);
        presenter->finish();
        const auto firstFrame = std::chrono::steady_clock::now();
        const size_t frameMade = benchsupport::allocations() - bootAllocations - bootMade;
        auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
        std::printf("start-up: window and its programs %.1f ms (%zu allocations), game boot %.1f ms (%zu "
                    "allocations), first frame %.1f ms (%zu allocations); first frame on screen after %.1f ms%s\n",
                    windowMs, windowMade, ms(bootStart, booted), bootMade, ms(booted, firstFrame), frameMade,
                    windowMs + ms(bootStart, firstFrame), showcase ? " (the showcase ran in between)" : "");
        if (!g.playTo(5)) {
            std::fprintf(stderr, "bench_render: the game never reached five minutes into a run\n");
            return 1;
        }
        struct GameConfig {
            const char* name;
            int quality;
            bool shadows;
            Result best;
        };
        GameConfig configs[] = {{"game, high quality, shadows on", 2, true, {}},
                                {"game, high quality, shadows off", 2, false, {}},
                                {"game, low quality, shadows on", 1, true, {}},
                                {"game, low quality, shadows off", 1, false, {}}};
        std::printf("the game at %dx%d, seed %llu, five minutes into a run (%.0f m down, %zu objects), best of 5 "
                    "rounds of %d frames\n",
                    width, height, static_cast<unsigned long long>(seed),
                    static_cast<double>(-engine::Camera::main()->transform().position().z), engine::World::get().objectCount(),
                    std::max(frames / 5, 1));
        for (int round = 0; round < 5; ++round)
            for (GameConfig& c : configs) {
                presenter->renderer().setQualityLevel(c.quality);
                presenter->renderer().setShadows(c.shadows);
                Result r = measure(*presenter, [&g] { g.step(true); }, std::max(frames / 5, 1));
                if (r.fps > c.best.fps) c.best = r;
            }
        for (const GameConfig& c : configs) print(c.name, c.best);
        std::printf("shadows' cost (ms with / ms without): high %.2fx, low %.2fx\n",
                    configs[0].best.msPerFrame / configs[1].best.msPerFrame,
                    configs[2].best.msPerFrame / configs[3].best.msPerFrame);
        pairedShadowCost(*presenter, g, frames);
        if (!screenshot.empty()) {
            presenter->renderer().setKeepLastFrame(true);
            presenter->renderer().setQualityLevel(2);
            presenter->renderer().setShadows(true);
            g.step(true);
            if (!presenter->screenshot(screenshot)) return 1;
        }
    }
    return 0;
}
