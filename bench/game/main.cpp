// The whole game, headless, as the app runs it: the real boot (app::bootGame), then frames
// driven the way the app's frame driver drives them, on one core. Passes, each in a
// child process of its own (fresh statics, its own peak memory), one after the other:
//   empty      an empty world stepping the same frames: the floor under every figure
//   bot        the game played by the autopilot (--bot), seeds 1..N
//   scripted   the game played by a fixed weave of the finger, no autopilot, same seeds;
//              menus are passed by pressing their buttons, so the bot's cost shows apart
// Prints per pass: start-up (allocations and milliseconds from the font kit to the end of
// boot, then the first frame), logic us per frame (mean, p99) in the first minute after
// the first 10 s and in the last minute, the autopilot's own us per frame, frames per second on one core, heap
// allocations per frame after the first 10 s (split into the frames that change the
// game's screen, a run's restart, and all others), and peak memory.
//
//   bench_game [--minutes M] [--seeds N] [--cpu C] [--per-minute] [--baseline OTHER_BENCH_GAME]
//              [--trace-allocations] [--trace-boot] [--trace-screen-changes]
// --per-minute prints the logic us of every minute (what grows with time).
// --baseline runs another build's bench_game with the same options first, in this run, and
// prints its lines above this build's ones.
// With --trace-allocations the allocations after the first 10 s, outside screen changes, are
// counted by the functions on their call stacks and the busiest print on stderr;
// --trace-boot does the same for the boot, --trace-screen-changes for the screen changes (a
// run's end, the tally, a restart) and the two frames after each.
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/audio_output.h"
#include "app/boot.h"
#include "app/bot.h"
#include "flow/kavrin_game.h"
#include "flow/startup.h"
#include "platform/engine/automation.h"
#include "platform/engine/clock.h"
#include "platform/engine/files.h"
#include "platform/engine/mesh.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/ui/kit.h"
#include "support/counting_new.h"
#include "support/frame_times.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kDt = 1.0 / 60.0;
constexpr int kWidth = 720, kHeight = 1280;

enum class Mode { Empty, Bot, Scripted };
const char* modeName(Mode m) { return m == Mode::Empty ? "empty" : m == Mode::Bot ? "bot" : "scripted"; }

// What a child sends back through its pipe: plain numbers.
struct Result {
    double bootMs = 0, firstFrameMs = 0;
    long bootAllocations = 0, firstFrameAllocations = 0;
    double firstMean = 0, firstP99 = 0, lastMean = 0, lastP99 = 0;
    double botMean = 0;
    double fps = 0;
    long steadyAllocations = 0, restartAllocations = 0, restartFrames = 0, worstFrame = 0;
    long steadyFrames = 0;
    long peakKb = 0;
    long runs = 0;
    long objectsAfterFirstMinute = 0, objectsAtEnd = 0;
    std::array<double, 120> minuteMeans{}, minuteMedians{};
    double firstMedian = 0, lastMedian = 0;
    int minutesMeasured = 0;
    int ok = 0;
};

double micros(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

// A finger that weaves left and right, whatever lies ahead; on the menus it presses
// what leads back onto the slope, once a second.
class ScriptedSteering {
public:
    void feed(engine::World& world, engine::Input& input) {
        const double now = world.time().unscaledTime;
        const bool play = slopes::KavrinGame::currentState() &&
                          slopes::KavrinGame::currentStateId() == slopes::GameStateID::Play;
        const engine::Vec2 screen = input.screenSize();
        if (!play) {
            if (down_) input.touchUp(0, at_);
            down_ = false;
            if (slopes::InitSceneLoader::isSplashShown || now - lastPress_ < 1.0) return;
            lastPress_ = now;
            for (const char* name : {"PlayButton", "DragButton", "SkipTapArea", "ResumeButton"})
                if (engine::automation::press(name)) return;
            return;
        }
        const engine::Vec2 next(screen.x * (0.5f + 0.18f * static_cast<float>(std::sin(now * 1.1))), screen.y * 0.2f);
        if (!down_) {
            input.touchDown(0, next);
            down_ = true;
        } else {
            input.touchMove(0, next);
        }
        at_ = next;
    }

private:
    bool down_ = false;
    engine::Vec2 at_{0};
    double lastPress_ = -10;
};

struct Tracing {
    bool play = false, boot = false;
    bool screenChanges = false;  // count the screen changes' allocations instead of the others
};

Result runPass(Mode mode, uint64_t seed, double minutes, Tracing tracing) {
    Result r;
    const std::string dir = "/tmp/bench_game_" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    engine::World& world = engine::World::get();
    engine::Input& input = world.input();
    app::AudioOutput audio;
    std::unique_ptr<app::Bot> bot;
    ScriptedSteering scripted;

    const size_t a0 = benchsupport::allocations();
    if (tracing.boot) benchsupport::countAllocationSites(true);
    const auto t0 = Clock::now();
    if (mode != Mode::Empty) {
        // As the app's runApp does it, headless and on a fixed step.
        app::setBotSettings({false, false});
        if (mode == Mode::Bot) bot = app::createBot();
        engine::Random::shared().setSeed(seed);
        engine::SaveFolder::get().setRoot(dir + "/save");
        engine::Preferences::get().open(dir + "/prefs.ini");
        engine::automation::setLaunchSettings({seed, true, true});
        engine::WallClock::setStart(engine::LocalDateTime{2026, 6, 1, 12, 0, 0});
        audio.open(false);
        if (!ui::Kit::get().init()) {
            std::fprintf(stderr, "bench_game: no usable font\n");
            return r;
        }
        app::bootGame(world);
    }
    const auto t1 = Clock::now();
    r.bootAllocations = static_cast<long>(benchsupport::allocations() - a0);
    if (tracing.boot) {
        benchsupport::countAllocationSites(false);
        std::fprintf(stderr, "%s seed %llu, the boot:\n", modeName(mode), static_cast<unsigned long long>(seed));
        benchsupport::printAllocationOrigins(60);
        benchsupport::printAllocationSites(120);
    }
    r.bootMs = micros(t0, t1) / 1000.0;
    input.setScreenSize(engine::Vec2(kWidth, kHeight));

    const long frames = static_cast<long>(minutes * 60.0 / kDt);
    const long warmup = static_cast<long>(10.0 / kDt);
    const long minute = static_cast<long>(60.0 / kDt);
    benchsupport::FrameTimes logic, botTimes;
    logic.micros.reserve(static_cast<size_t>(frames));
    botTimes.micros.reserve(static_cast<size_t>(frames));
    int lastState = -1000;
    long sinceChange = 1000;
    const auto loopStart = Clock::now();
    for (long f = 0; f < frames; ++f) {
        const size_t before = benchsupport::allocations();
        if (f == warmup && tracing.play) {
            benchsupport::countAllocationSites(true);
            benchsupport::holdAllocationSites(true);
        }
        const auto f0 = Clock::now();
        input.beginFrame();
        if (engine::Camera* camera = engine::Camera::main())
            camera->aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
        double botUs = 0;
        if (mode == Mode::Bot) {
            const auto b0 = Clock::now();
            bot->feed(world, input);
            botUs = micros(b0, Clock::now());
        } else if (mode == Mode::Scripted) {
            scripted.feed(world, input);
        }
        world.step(static_cast<float>(kDt), static_cast<float>(kDt));
        audio.advance(kDt);
        const auto f1 = Clock::now();
        logic.add(micros(f0, f1) - botUs);
        botTimes.add(botUs);
        const size_t made = benchsupport::allocations() - before;
        if (f == 0) {
            r.firstFrameMs = micros(f0, f1) / 1000.0;
            r.firstFrameAllocations = static_cast<long>(made);
        }
        if (f == warmup + minute) r.objectsAfterFirstMinute = static_cast<long>(world.objectCount());
        const int state = mode == Mode::Empty ? 0 : static_cast<int>(slopes::KavrinGame::currentStateId());
        if (state != lastState) {
            lastState = state;
            sinceChange = 0;
        } else {
            ++sinceChange;
        }
        if (f >= warmup) {
            ++r.steadyFrames;
            r.steadyAllocations += static_cast<long>(made);
            r.worstFrame = std::max(r.worstFrame, static_cast<long>(made));
            // A new screen (a run ending, the tally, a restart) and the frames just after it.
            if (sinceChange <= 2) {
                r.restartAllocations += static_cast<long>(made);
                if (sinceChange == 0) ++r.restartFrames;
            }
            if (tracing.play) benchsupport::releaseHeldSites(tracing.screenChanges ? sinceChange <= 2 : sinceChange > 2);
        }
    }
    if (tracing.play) {
        benchsupport::countAllocationSites(false);
        benchsupport::holdAllocationSites(false);
        std::fprintf(stderr, "%s seed %llu, after the first 10 s, %s screen changes:\n", modeName(mode),
                     static_cast<unsigned long long>(seed), tracing.screenChanges ? "in" : "outside");
        benchsupport::printAllocationOrigins(60);
        benchsupport::printAllocationSites(40);
    }
    const double loopSeconds = std::chrono::duration<double>(Clock::now() - loopStart).count();
    r.fps = static_cast<double>(frames) / loopSeconds;

    auto slice = [&](long from, long to, double& mean, double& p, double at = 0.99) {
        benchsupport::FrameTimes t;
        t.micros.assign(logic.micros.begin() + from, logic.micros.begin() + to);
        mean = t.mean();
        p = t.percentile(at);
    };
    // The first minute starts after the first 10 s: the boot's scene loads are start-up.
    const long span = std::min(minute, frames - warmup);
    slice(warmup, warmup + span, r.firstMean, r.firstP99);
    slice(frames - span, frames, r.lastMean, r.lastP99);
    // Medians too: a frame the machine took away lifts a minute's mean, not its median.
    double unused = 0;
    slice(warmup, warmup + span, unused, r.firstMedian, 0.5);
    slice(frames - span, frames, unused, r.lastMedian, 0.5);
    for (long from = warmup; from + minute <= frames && r.minutesMeasured < static_cast<int>(r.minuteMeans.size());
         from += minute) {
        double p99 = 0;
        slice(from, from + minute, r.minuteMeans[static_cast<size_t>(r.minutesMeasured)], p99);
        slice(from, from + minute, p99, r.minuteMedians[static_cast<size_t>(r.minutesMeasured)], 0.5);
        ++r.minutesMeasured;
    }
    r.botMean = botTimes.mean();
    r.runs = static_cast<long>(engine::trace::finishedRuns().size());
    r.objectsAtEnd = static_cast<long>(world.objectCount());
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    r.peakKb = use.ru_maxrss;
    std::filesystem::remove_all(dir);
    r.ok = 1;
    return r;
}

// Runs one pass in a child pinned to `cpu`; the parent reads its result.
Result inChild(Mode mode, uint64_t seed, double minutes, int cpu, Tracing tracing) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
        Result r = runPass(mode, seed, minutes, tracing);
        ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    Result r;
    ssize_t got = read(fds[0], &r, sizeof r);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != static_cast<ssize_t>(sizeof r)) r = Result{};
    return r;
}

bool g_perMinute = false;

void print(const char* name, uint64_t seed, const Result& r) {
    if (!r.ok) {
        std::printf("  %-8s seed %llu: the pass failed\n", name, static_cast<unsigned long long>(seed));
        return;
    }
    const double steady = static_cast<double>(std::max(1L, r.steadyFrames));
    std::printf("  %-8s seed %llu | boot %7.1f ms %7ld allocs | 1st frame %6.2f ms %6ld allocs | logic us first min %6.2f "
                "p99 %6.2f, last min %6.2f p99 %6.2f | bot %5.2f us | %7.0f fps | allocs/frame after 10 s %.4f (%ld; "
                "%ld in %ld screen changes, %ld elsewhere; worst frame %ld) | %ld runs | objects %ld then %ld | peak %ld MB\n",
                name, static_cast<unsigned long long>(seed), r.bootMs, r.bootAllocations, r.firstFrameMs,
                r.firstFrameAllocations, r.firstMean, r.firstP99, r.lastMean, r.lastP99, r.botMean, r.fps,
                static_cast<double>(r.steadyAllocations) / steady, r.steadyAllocations, r.restartAllocations,
                r.restartFrames, r.steadyAllocations - r.restartAllocations, r.worstFrame, r.runs, r.objectsAfterFirstMinute, r.objectsAtEnd, r.peakKb / 1024);
    const long elsewhere = r.steadyAllocations - r.restartAllocations;
    std::printf("  %-8s seed %llu | after 10 s: %ld allocations in %ld frames, %.5f a frame; %ld in %ld screen changes "
                "(%.1f each); %ld elsewhere (%.5f a frame)\n",
                name, static_cast<unsigned long long>(seed), r.steadyAllocations, r.steadyFrames,
                static_cast<double>(r.steadyAllocations) / steady, r.restartAllocations, r.restartFrames,
                r.restartFrames ? static_cast<double>(r.restartAllocations) / static_cast<double>(r.restartFrames) : 0.0,
                elsewhere, static_cast<double>(elsewhere) / steady);
    if (g_perMinute && r.minutesMeasured) {
        std::printf("  %-8s seed %llu | logic us by minute after 10 s:", name, static_cast<unsigned long long>(seed));
        for (int m = 0; m < r.minutesMeasured; ++m) std::printf(" %.2f", r.minuteMeans[static_cast<size_t>(m)]);
        std::printf("\n  %-8s seed %llu | median us by minute after 10 s:", name, static_cast<unsigned long long>(seed));
        for (int m = 0; m < r.minutesMeasured; ++m) std::printf(" %.2f", r.minuteMedians[static_cast<size_t>(m)]);
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 10;
    int seeds = 3;
    int cpu = sched_getcpu();
    Tracing tracing;
    const char* baseline = nullptr;
    std::string passOn;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc) minutes = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--seeds") && i + 1 < argc) seeds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--cpu") && i + 1 < argc) cpu = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--trace-allocations")) tracing.play = true;
        else if (!std::strcmp(argv[i], "--trace-boot")) tracing.boot = true;
        else if (!std::strcmp(argv[i], "--trace-screen-changes")) tracing.play = tracing.screenChanges = true;
        else if (!std::strcmp(argv[i], "--per-minute")) g_perMinute = true;
        else if (!std::strcmp(argv[i], "--baseline") && i + 1 < argc) baseline = argv[++i];
    }
    if (baseline) {
        // The other build first, with the options it knows, then this one.
        char options[160];
        // Tracing options that every build of this bench knows go along too.
        std::snprintf(options, sizeof options, " --minutes %g --seeds %d --cpu %d%s%s", minutes, seeds, cpu,
                      tracing.play && !tracing.screenChanges ? " --trace-allocations" : "",
                      tracing.boot ? " --trace-boot" : "");
        const std::string command = std::string("'") + baseline + "'" + options;
        std::printf("baseline (%s):\n", baseline);
        std::fflush(stdout);
        if (std::system(command.c_str()) != 0) std::printf("  the baseline did not finish\n");
        std::printf("this build:\n");
    }
    std::printf("bench_game: %.0f minutes of game time a pass at 60 fps, headless, %dx%d, on cpu %d\n", minutes, kWidth,
                kHeight, cpu);
    const Result empty = inChild(Mode::Empty, 0, minutes, cpu, tracing);
    print("empty", 0, empty);
    bool ok = empty.ok != 0;
    for (Mode mode : {Mode::Bot, Mode::Scripted}) {
        Result sum;
        int n = 0;
        for (int s = 1; s <= seeds; ++s) {
            const Result r = inChild(mode, static_cast<uint64_t>(s), minutes, cpu, tracing);
            print(modeName(mode), static_cast<uint64_t>(s), r);
            ok = ok && r.ok;
            if (!r.ok) continue;
            ++n;
            sum.firstMean += r.firstMean;
            sum.lastMean += r.lastMean;
            sum.firstMedian += r.firstMedian;
            sum.lastMedian += r.lastMedian;
            sum.fps += r.fps;
            sum.botMean += r.botMean;
            sum.bootMs += r.bootMs;
            sum.bootAllocations += r.bootAllocations;
            sum.steadyAllocations += r.steadyAllocations - r.restartAllocations;
            sum.restartAllocations += r.restartAllocations;
            sum.restartFrames += r.restartFrames;
            sum.steadyFrames += r.steadyFrames;
        }
        if (!n) continue;
        const double k = n;
        std::printf("  %-8s mean of %d | logic us first min %.2f, last min %.2f (last/first %.3f; medians %.2f, %.2f: %.3f) | over the empty world "
                    "%.2f us | bot %.2f us | %.0f fps | boot %.1f ms %.0f allocs | allocations per screen change %.1f, "
                    "elsewhere %.1f a pass\n",
                    modeName(mode), n, sum.firstMean / k, sum.lastMean / k, sum.lastMean / sum.firstMean,
                    sum.firstMedian / k, sum.lastMedian / k, sum.lastMedian / sum.firstMedian,
                    sum.lastMean / k - empty.lastMean, sum.botMean / k, sum.fps / k, sum.bootMs / k,
                    static_cast<double>(sum.bootAllocations) / k,
                    sum.restartFrames ? static_cast<double>(sum.restartAllocations) / static_cast<double>(sum.restartFrames) : 0.0,
                    static_cast<double>(sum.steadyAllocations) / k);
        std::printf("  %-8s mean of %d | after 10 s, outside screen changes: %.1f allocations a pass, %.5f a frame\n",
                    modeName(mode), n, static_cast<double>(sum.steadyAllocations) / k,
                    static_cast<double>(sum.steadyAllocations) / static_cast<double>(std::max(1L, sum.steadyFrames)));
    }
    return ok ? 0 : 1;
}
