// What the buddies' abilities cost a frame, by the length of each holder's list: the real
// skier and its chain of five buddies (one of every kind) run down the course while every
// kind's holder carries N abilities of its kind. N = 0 is the floor (the same chain with
// empty holders), 1 the shipped lists, 8 the bound the game holds a list to, and 100 and
// 1000 the runaway lists the game now refuses, loaded here past the bound as they were
// before it. Each pass runs in a child process of its own (fresh statics), one after the
// other. Prints per pass the abilities alive, the frame cost (mean, p99) after the first
// 5 s, and the abilities' part of it (mean minus the floor's) per ability alive: flat
// across N when the per-frame work is linear in what is alive.
//
//   bench_abilities [--seconds S] [--lengths 0,1,8,100,1000]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/boot.h"
#include "buddies/buddies_install.h"
#include "buddies/buddy_events.h"
#include "characters/ability.h"
#include "characters/ability_holders.h"
#include "course/content.h"
#include "course/course_templates.h"
#include "course/level.h"
#include "course/level_data.h"
#include "flow/all_states.h"
#include "flow/game_controller.h"
#include "flow/states.h"
#include "hazards/install_hazards.h"
#include "pickups/pickups_install.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "skier/controller.h"
#include "skier/input_position_tracker.h"
#include "skier/skier_scene.h"
#include "support/frame_times.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

struct Result {
    double mean = 0, p99 = 0;
    long abilities = 0, alive = 0;
};

// The shipped resources with each buddy kind's holder holding `n` abilities of its kind.
std::string resourcesWith(int n) {
    const fs::path dir = fs::temp_directory_path() / ("slopes-bench-abilities-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(SLOPES_RESOURCE_DIR, dir, fs::copy_options::recursive);
    const std::pair<const char*, const char*> kinds[] = {{"CoinMultiplier", "CoinMultiplier"},
                                                         {"ScoreMultiplier", "DistanceMultiplier"},
                                                         {"CoinMagnet", "CoinMagnetRadius"},
                                                         {"CoinConverter", "ObjectConverter"},
                                                         {"Freeze", "Freeze"}};
    for (auto [holder, kind] : kinds) {
        std::ofstream out(dir / "Abilities" / (std::string(holder) + "_abilities.json"));
        out << "{\"abilities\": [";
        for (int i = 0; i < n; ++i) out << (i ? ", " : "") << "{\"kind\": \"" << kind << "\"}";
        out << "]}\n";
    }
    return dir.string();
}

Result runPass(int n, double seconds) {
    const std::string root = resourcesWith(n);
    slopes::setResourceRoot(root);
    engine::Resources::setRoot(root);
    engine::World::reset();
    engine::World& w = engine::world();
    slopes::installPickups(w);
    slopes::registerHazards(w);
    slopes::registerCourseTemplates(w);
    slopes::installSkier();
    app::installAbilityEffects();
    slopes::registerAbilityHolders(w, static_cast<size_t>(n) + 1);  // past the game's bound
    slopes::installBuddies(w);
    slopes::installHazards();
    slopes::AllStates::initializeOutsideFieldInitializers();
    slopes::DevOptionsState::isPlayerInvulnerable = true;
    w.instantiate("Level");
    slopes::buildSkierScene(w);
    auto* gc = w.createObject("GameController")->addComponent<slopes::GameController>();
    w.step(kDt, kDt);
    gc->startGame();
    for (int i = 0; i < 150; ++i) w.step(kDt, kDt);  // through the countdown
    for (int kind = 0; kind < 5; ++kind) slopes::BuddyEvents::characterCollectionTriggeEvent.invoke(kind);
    const long frames = static_cast<long>(seconds / static_cast<double>(kDt));
    const long warmup = static_cast<long>(5.0 / static_cast<double>(kDt));
    benchsupport::FrameTimes times;
    times.micros.reserve(static_cast<size_t>(frames));
    for (long f = 0; f < frames; ++f) {
        slopes::InputPositionTracker::relativeX = 3.5f * std::sin(static_cast<float>(f) * kDt * 0.7f);
        const auto t0 = Clock::now();
        w.step(kDt, kDt);
        if (f >= warmup) times.add(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::vector<slopes::Ability*> abilities;
    w.findComponents(abilities);
    Result r;
    r.mean = times.mean();
    r.p99 = times.percentile(0.99);
    r.abilities = static_cast<long>(abilities.size());
    r.alive = slopes::Controller::alivePlayers();
    std::error_code ec;
    fs::remove_all(root, ec);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 30;
    std::vector<int> lengths{0, 1, 8, 100, 1000};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
        if (!std::strcmp(argv[i], "--lengths")) {
            lengths.clear();
            for (const char* p = argv[i + 1]; *p;) {
                char* end = nullptr;
                lengths.push_back(static_cast<int>(std::strtol(p, &end, 10)));
                p = *end == ',' ? end + 1 : end;
                if (end == p && *p) break;
            }
        }
    }
    std::printf("bench_abilities: %.0f s of game a pass at dt %.4f s (the first 5 s not counted), one pass per list length\n",
                seconds, static_cast<double>(kDt));
    std::printf("  %6s %9s %6s %12s %12s %16s %18s\n", "length", "abilities", "alive", "mean us", "p99 us",
                "over floor us", "us per ability");
    double floor = 0;
    bool haveFloor = false;
    for (int n : lengths) {
        int fd[2];
        if (::pipe(fd) != 0) return 1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fd[0]);
            const Result r = runPass(n, seconds);
            if (::write(fd[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) std::_Exit(1);
            std::_Exit(0);
        }
        ::close(fd[1]);
        Result r;
        const bool got = ::read(fd[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
        ::close(fd[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!got) {
            std::printf("  %6d  (the pass failed)\n", n);
            continue;
        }
        if (n == 0) {
            floor = r.mean;
            haveFloor = true;
        }
        const double over = r.mean - floor;
        if (haveFloor && r.abilities > 0)
            std::printf("  %6d %9ld %6ld %12.1f %12.1f %16.1f %18.3f\n", n, r.abilities, r.alive, r.mean, r.p99, over,
                        over / static_cast<double>(r.abilities));
        else
            std::printf("  %6d %9ld %6ld %12.1f %12.1f %16s %18s\n", n, r.abilities, r.alive, r.mean, r.p99, "-", "-");
        std::fflush(stdout);
    }
    return 0;
}
