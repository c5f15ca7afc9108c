#include "app/driver.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <string_view>

#include "app/audio_output.h"
#include "app/boot.h"
#include "app/demo.h"
#include "app/bot.h"
#include "app/display.h"
#include "app/hooks_check.h"
#include "app/recorder.h"
#include "app/script.h"
#include "course/content.h"
#include "course/essential_content.h"
#include "flow/startup.h"
#include "platform/engine/automation.h"
#include "platform/engine/clock.h"
#include "platform/engine/files.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/log.h"
#include "platform/ui/kit.h"
#include "platform/engine/mesh.h"
#include "platform/engine/preferences.h"
#include "platform/engine/presenter.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "services/service_settings.h"

namespace app {

namespace {

constexpr double kMaxRealFrameSeconds = 0.1;
// When the program was loaded: the first frame on screen is timed from here.
const auto kLaunched = std::chrono::steady_clock::now();

void say(const std::string& message) { std::fprintf(stderr, "slopes: %s\n", message.c_str()); }

struct PendingScreenshot {
    Screenshot shot;
    bool done = false;
};

class FrameDriver {
public:
    FrameDriver(const Options& options, std::unique_ptr<engine::Presenter> presenter, std::unique_ptr<Bot> bot,
                std::unique_ptr<ScriptPlayer> script, std::unique_ptr<Recorder> recorder)
        : options_(options), presenter_(std::move(presenter)), bot_(std::move(bot)), script_(std::move(script)),
          recorder_(std::move(recorder)) {
        if (script_ && recorder_)
            script_->onApplied = [this](const ScriptLine& l) { recorder_->action(feedSeconds_, l); };
        for (const Screenshot& s : options.screenshots) shots_.push_back({s, false});
        std::stable_sort(shots_.begin(), shots_.end(), [](const PendingScreenshot& a, const PendingScreenshot& b) {
            return a.shot.atGameSeconds < b.shot.atGameSeconds;
        });
    }

    // One frame; returns why the run stops after it, or null to go on.
    const char* frame(engine::World& world) {
        engine::Input& input = world.input();
        const engine::Vec2 headlessScreen(static_cast<float>(options_.width), static_cast<float>(options_.height));
        if (!started_) {
            started_ = true;
            last_ = Clock::now();
            if (!presenter_) input.setScreenSize(headlessScreen);
        }

        double dt = options_.dtSeconds;
        if (presenter_ && !options_.dtGiven) {
            auto now = Clock::now();
            dt = std::min(std::chrono::duration<double>(now - last_).count(), kMaxRealFrameSeconds);
            last_ = now;
        }
        // A replay's steps stand over the real clock and --dt.
        const double startSeconds = world.time().unscaledTime;
        if (script_)
            if (std::optional<double> step = script_->stepAt(startSeconds)) dt = *step;
        // The world steps in float: the frame's end is then exactly the next frame's start,
        // which a replay's times depend on.
        dt = static_cast<double>(static_cast<float>(dt));
        feedSeconds_ = startSeconds + dt;
        if (recorder_) recorder_->frameStep(startSeconds, dt);

        // 1. input: the window's events, then the script, then the autopilot.
        input.beginFrame();
        if (presenter_) {
            if (!presenter_->pollEvents(input)) return "windowClosed";
            input.setScreenSize(presenter_->size());
            watchSuspension();
        } else if (engine::Camera* camera = engine::Camera::main()) {
            camera->aspect = headlessScreen.x / headlessScreen.y;
        }
        if (script_) script_->feed(world, input, feedSeconds_);
        // Before the autopilot: a replay recorded with --bot plays back with --bot.
        if (recorder_) recorder_->frameInput(feedSeconds_, input);
        if (bot_) bot_->feed(world, input);

        // 2..8: the world's own frame order.
        world.step(static_cast<float>(dt), static_cast<float>(dt));
        if (audio_) audio_->advance(dt);

        // 9. render.
        if (presenter_) {
            presenter_->present(world, gameOverlay());
            if (!shownOne_ && options_.showFrameRate) reportFirstFrame();
            shownOne_ = true;
            takeDueScreenshots(world.time().time, world.time().unscaledTime);
            if (suspended_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (options_.showFrameRate) countFrameRate();

        if (world.quitRequested()) return "quit";
        if (options_.stopAfterFrames && world.time().frameCount >= *options_.stopAfterFrames) return "frames";
        if (options_.stopAfterGameSeconds && world.time().time >= *options_.stopAfterGameSeconds - 1e-9)
            return "seconds";
        if (options_.stopAfterUnscaledSeconds &&
            world.time().unscaledTime >= *options_.stopAfterUnscaledSeconds - 1e-9)
            return "maxSeconds";
        if (options_.stopAfterRuns &&
            static_cast<int64_t>(engine::trace::finishedRuns().size()) >= *options_.stopAfterRuns)
            return "runs";
        return nullptr;
    }

    int scriptFailures() const { return script_ ? script_->failedLines() : 0; }
    // Ends the replay after the last frame; false when it could not be written.
    bool finishRecording() { return !recorder_ || recorder_->finish(feedSeconds_); }

    // Screenshots still owed when the run ended were never taken: that is a failure.
    bool screenshotsOk() const {
        bool ok = !screenshotFailed_;
        for (const PendingScreenshot& p : shots_) {
            if (p.done) continue;
            say("--screenshot: the run ended before game time " + std::to_string(p.shot.atGameSeconds) + "; '" +
                p.shot.path + "' was not written");
            ok = false;
        }
        return ok;
    }

private:
    // How long a player waited for the window's first picture, from launch.
    void reportFirstFrame() {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - kLaunched).count();
        engine::trace::event("firstFrame", {{"ms", std::round(ms * 10) / 10}});
        char line[64];
        std::snprintf(line, sizeof line, "first frame on screen after %.1f ms", ms);
        say(line);
    }

    // Frames shown over each real second: the window's title says it, the trace keeps it.
    void countFrameRate() {
        const auto now = Clock::now();
        if (rateFrames_++ == 0) rateSince_ = now;
        const double seconds = std::chrono::duration<double>(now - rateSince_).count();
        if (seconds < 1.0) return;
        const double fps = static_cast<double>(rateFrames_ - 1) / seconds;
        engine::trace::event("frameRate", {{"fps", std::round(fps * 10) / 10}, {"frames", rateFrames_ - 1}});
        if (presenter_) {
            char title[48];
            std::snprintf(title, sizeof title, "Slopes - %.0f fps", fps);
            presenter_->setTitle(title);
        }
        rateFrames_ = 1;
        rateSince_ = now;
    }

    void watchSuspension() {
        bool now = presenter_->suspended();
        if (now == suspended_) return;
        suspended_ = now;
        engine::trace::event(now ? "appSuspended" : "appResumed");
        if (recorder_) recorder_->action(feedSeconds_, now ? "suspend" : "resume");
        if (now)
            engine::automation::appSuspended().invoke();
        else
            engine::automation::appResumed().invoke();
    }

    void takeDueScreenshots(double gameTime, double unscaledTime) {
        for (PendingScreenshot& p : shots_) {
            if (p.done || p.shot.atGameSeconds > (p.shot.unscaled ? unscaledTime : gameTime) + 1e-9) continue;
            p.done = true;
            if (presenter_->screenshot(p.shot.path)) {
                engine::trace::event("screenshot", {{"at", p.shot.atGameSeconds}, {"file", p.shot.path}});
            } else {
                screenshotFailed_ = true;
                say("--screenshot: could not write '" + p.shot.path + "'");
            }
        }
    }

    using Clock = std::chrono::steady_clock;
    const Options& options_;
    std::unique_ptr<engine::Presenter> presenter_;
    Clock::time_point last_;
    Clock::time_point rateSince_;
    int64_t rateFrames_ = 0;
    bool shownOne_ = false;
    bool started_ = false;
    AudioOutput* audio_ = nullptr;

public:
    void setAudio(AudioOutput* audio) { audio_ = audio; }

private:
    std::unique_ptr<Bot> bot_;
    std::unique_ptr<ScriptPlayer> script_;
    std::unique_ptr<Recorder> recorder_;
    double feedSeconds_ = 0;  // the unscaled time the current frame ends at
    std::vector<PendingScreenshot> shots_;
    bool suspended_ = false;
    bool screenshotFailed_ = false;
};

// Every hook filled at boot, or listed as waiting: an empty one is a bug a test catches.
void checkHooks() {
    const std::vector<std::string> empty = emptyHooks();
    for (const std::string& name : empty) engine::log::error("hook " + name + " was not filled at boot");
    if (!engine::trace::enabled()) return;
    auto array = [](const auto& items, auto nameOf) {
        std::string json = "[";
        for (const auto& item : items) json += (json.size() > 1 ? ",\"" : "\"") + nameOf(item) + "\"";
        return json + "]";
    };
    const std::string emptyJson = array(empty, [](const std::string& n) { return n; });
    const std::string waitingJson = array(waitingHooks(), [](const WaitingHook& w) { return w.name + ": " + w.reason; });
    engine::trace::event("hooks", {{"empty", engine::trace::Value::json(emptyJson)},
                                   {"waiting", engine::trace::Value::json(waitingJson)}});
}

// Destroys every scene object now, while every service they unsubscribe from in their
// destructors still exists; left to static destruction at exit, the order is not ours.
void shutDownWorld() {
    engine::Time time = engine::World::get().time();
    engine::World::reset();
    // The last trace lines still carry the run's final frame and time.
    engine::World::get().time() = time;
}

// The unscaled-time guard ended the run: say so unless it was the only end asked for.
void sayWhyTheGuardStopped(const Options& options) {
    const bool otherEnd = options.stopAfterGameSeconds || options.stopAfterFrames || options.stopAfterRuns;
    if (options.maxSecondsGiven && !otherEnd) return;
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", *options.stopAfterUnscaledSeconds);
    say(std::string("stopped after ") + limit + " unscaled seconds" +
        (options.maxSecondsGiven ? " (--max-seconds)" : ", the headless limit (raise it with --max-seconds)") +
        (otherEnd ? " before the asked end was reached" : ""));
}

// What a running game holds between frames. On the heap, with its own copy of the
// options: in the browser the frames go on after runApp has returned.
struct Session {
    explicit Session(const Options& o) : options(o) {}
    Options options;
    AudioOutput audio;
    std::unique_ptr<FrameDriver> driver;
    const char* reason = nullptr;
    int exitCode = 0;
};

// After the last frame: shuts down in order and settles the exit code.
void finishSession(Session& s) {
    bool ok = s.driver->screenshotsOk();
    const int scriptFailures = s.driver->scriptFailures();
    if (!s.driver->finishRecording()) {
        say("--record: writing '" + s.options.recordPath + "' failed");
        ok = false;
    }
    s.driver.reset();  // the window closes here

    const bool stoppedShort = s.reason == std::string_view("maxSeconds") &&
                              (s.options.stopAfterGameSeconds || s.options.stopAfterFrames || s.options.stopAfterRuns);
    if (s.reason == std::string_view("maxSeconds")) sayWhyTheGuardStopped(s.options);
    if (scriptFailures > 0)
        say("--script: " + std::to_string(scriptFailures) + " line" + (scriptFailures == 1 ? "" : "s") +
            " failed when run (see above)");

    engine::automation::appQuitting().invoke();
    s.audio.close();
    shutDownWorld();
    engine::Preferences::get().save();
    engine::trace::event("quit", {{"reason", s.reason}});
    if (!engine::trace::close()) {
        say("--trace: writing '" + s.options.tracePath + "' failed");
        ok = false;
    }
    if (s.options.summary) std::cout << engine::trace::summaryJson() << std::endl;
    s.exitCode = !ok ? 1 : scriptFailures > 0 ? EXIT_SCRIPT_LINE_FAILED : stoppedShort ? EXIT_STOPPED_SHORT : 0;
}

}  // namespace

int runApp(const Options& options) {
    // A packaged game or a test may keep its resources elsewhere than the build's folder.
    if (const char* dir = std::getenv("SLOPES_RESOURCE_DIR"); dir && *dir) {
        slopes::setResourceRoot(dir);
        engine::Resources::setRoot(dir);
    }
    std::unique_ptr<ScriptPlayer> script;
    if (!options.scriptPath.empty()) {
        Script parsed;
        std::string error;
        if (!loadScript(options.scriptPath, parsed, error)) {
            say("--script " + options.scriptPath + ": " + error);
            return 2;
        }
        script = std::make_unique<ScriptPlayer>(std::move(parsed));
    }

    bool headless = options.headless;
    std::string fallback;  // said once nothing else can stop the run
    if (!headless && !displaySupportBuilt()) {
        headless = true;
        fallback = "no display support built; running headless";
    } else if (!headless && !displayAvailable()) {
        headless = true;
        fallback = "no display found (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset); running headless";
    }
    if (headless && !options.screenshots.empty()) {
        say("--screenshot needs a display (use SDL_VIDEODRIVER=offscreen to render without a window)");
        return 2;
    }

    if (headless && options.stopAfterRuns && !options.bot && !script) {
        // Nobody could ever finish a run: it would spin forever.
        say("--runs: nothing plays a headless run; add --bot or a --script");
        return 2;
    }

    std::unique_ptr<Bot> bot;
    setBotSettings({options.botSlider, options.botSteeringGiven});
    if (options.bot) {
        bot = createBot();
        if (!bot) {
            say("--bot: no autopilot is built into this version yet");
            return 2;
        }
    }

    if (!options.tracePath.empty()) {
        std::string error;
        if (!engine::trace::open(options.tracePath, error)) {
            say("--trace: cannot write '" + options.tracePath + "': " + error);
            return 2;
        }
    }

    if (!fallback.empty()) say(fallback);

    // The widget kit (sprite art, fonts and their atlas) needs no window: with one to open,
    // it is made on another core meanwhile, and the first frame comes that much sooner.
    // Its messages wait for this thread, which writes them when it takes the kit.
    struct KitMade {
        bool ok;
        std::vector<engine::log::Held::Line> said;
    };
    std::future<KitMade> kitMade;
#ifdef __EMSCRIPTEN__
    // The page has no threads to lend: a thread started here never runs, and start-up
    // would wait on it for ever. The kit is made in line instead.
    const bool beside = false;
#else
    const bool beside = !headless;
#endif
    if (beside)
        kitMade = std::async(std::launch::async, [] {
            engine::log::Held held;
            const bool ok = ui::Kit::get().init();
            return KitMade{ok, held.take()};
        });
    auto takeKit = [&kitMade] {
        if (!kitMade.valid()) return ui::Kit::get().init();
        KitMade made = kitMade.get();
        engine::log::replay(made.said);
        return made.ok;
    };

    // Sound goes to the device only with a window; headless runs keep the mixer in step.
    // The device opens on another core while the window opens (a sound server can be slow
    // to answer); what it says waits for its turn below.
    auto session = std::make_shared<Session>(options);
    if (beside) setWindowHints();
    session->audio.begin(!headless, beside);

    std::unique_ptr<engine::Presenter> presenter;
    if (!headless) {
        std::string error;
        // Only --screenshot reads frames back; the player's frames go straight to the window.
        presenter = openWindow(options.width, options.height, "Slopes", !options.screenshots.empty(), error);
        if (!presenter) {
            if (!options.screenshots.empty()) {
                say("cannot open a window for --screenshot: " + error);
                engine::trace::close();
                return 1;
            }
            say("cannot open a window (" + error + "); running headless");
            headless = true;
            session->audio.begin(false, false);
        }
    }

    uint64_t seed = 0;
    if (options.seed) {
        seed = *options.seed;
    } else if (script && script->seed()) {
        seed = *script->seed();  // a replay carries the seed of its session
    } else {
        std::random_device device;
        seed = (static_cast<uint64_t>(device()) << 32) | device();
    }
    engine::Random::shared().setSeed(seed);
    engine::SaveFolder::get().setRoot(options.saveDir);
    engine::Preferences::get().open(options.prefsFile);
    slopes::ServiceSettings::load(options.servicesFile.empty() ? slopes::ServiceSettings::defaultPathFor(options.prefsFile)
                                                               : options.servicesFile);
    engine::automation::setLaunchSettings({seed, headless, headless || options.dtGiven});

    engine::World& world = engine::World::get();
    if (options.clock)
        engine::WallClock::setStart(*options.clock);
    else
        engine::WallClock::startFromSystem();

    std::unique_ptr<Recorder> recorder;
    if (!options.recordPath.empty()) {
        recorder = std::make_unique<Recorder>();
        // What else the replay needs to meet the same game: the screen, the wall clock, the autopilot.
        std::string flags = " --size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                            " --clock " + engine::WallClock::format(engine::WallClock::now());
        if (options.bot) flags += options.botSteeringGiven ? (options.botSlider ? " --bot --bot-steering slider" : " --bot --bot-steering drag") : " --bot";
        std::string error;
        if (!recorder->open(options.recordPath, seed, flags, error)) {
            say("--record: cannot write '" + options.recordPath + "': " + error);
            engine::trace::close();
            return 2;
        }
    }

    if (engine::trace::enabled()) {
        // Everything needed to replay the run; nothing that differs between identical runs
        // (the real clock only shows up when --clock fixed it).
        const std::string clock = options.clock ? engine::WallClock::format(*options.clock) : "";
        engine::trace::event("launch", {{"seed", seed},
                                        {"headless", headless},
                                        {"dt", options.dtGiven || headless ? options.dtSeconds : 0.0},
                                        {"width", options.width},
                                        {"height", options.height},
                                        {"clock", clock.empty() ? engine::trace::Value() : engine::trace::Value(clock)}});
    }

    if (std::string why = session->audio.finishOpening(); !why.empty()) say(why);

    // Every screen needs text: without a usable font there is no game to show.
    if (!takeKit()) {
        say("no usable font: " + ui::Kit::get().fontProblem());
        session->audio.close();
        engine::trace::close();
        return 1;
    }

    if (options.demo) {
        bootDemo(world);
    } else {
        if (std::string why = slopes::essentialContentProblem(); !why.empty()) {
            say("cannot start: " + why);
            engine::trace::close();
            return 1;
        }
        bootGame(world);
        // Some owners fill theirs as the first scenes load: check once start-up is done.
        slopes::GameInitialization::initializeWhenDone(checkHooks);
    }

    session->driver = std::make_unique<FrameDriver>(session->options, std::move(presenter), std::move(bot), std::move(script),
                                                    std::move(recorder));
    session->driver->setAudio(&session->audio);
    const bool over = engine::runFrames(
        [session, &world] {
            session->reason = session->driver->frame(world);
            return session->reason == nullptr;
        },
        [session] { finishSession(*session); });
    // In the browser the frames go on after this returns; the page stays up.
    return over ? session->exitCode : 0;
}

}  // namespace app
