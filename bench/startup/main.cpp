// How long a player waits for the window's first picture: the real game binary, this build's
// and a baseline's, started in turn as fresh processes on an offscreen window, each reading
// out "first frame on screen after N ms" (timed by the game from its own load).
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
    double firstFrameMs = -1;  // as the game printed it; -1 when it printed none
    double exitMs = 0;         // from fork to the process's end, as the bench saw it
    // Stays -1 when the pipe or the fork failed, so no game was started.
    int status = -1;
    std::string said;  // stderr, for when it went wrong
};

struct Settings {
    std::string baseline = "/work/wt/main-base/build/app/slopes";
    std::string self;  // this build's game, next to the bench in the build tree
    int pairs = 10;
    int frames = 2;
    std::vector<int> cpus = {0, 1};
    std::vector<std::string> forwarded;  // after --
};

// Reads a core list such as "0,2-4" into 0, 2, 3, 4. It fails on an empty part, a backwards range,
// trailing characters or a core outside 0 to 1023, the range glibc's cpu_set_t holds. `out` may be
// partly filled on failure, so callers must not go on with it.
bool parseCpus(const std::string& text, std::vector<int>& out) {
    out.clear();
    size_t at = 0;
    // With <= a trailing comma still yields one more, empty part: "1," leaves `at` at 2, the
    // text's length, and is refused.
    while (at <= text.size()) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        char* end = nullptr;
        const long first = std::strtol(part.c_str(), &end, 10);
        if (end == part.c_str() || first < 0 || first > 1023) return false;
        long last = first;
        if (*end == '-') {
            const char* from = end + 1;
            last = std::strtol(from, &end, 10);
            if (end == from || last < first || last > 1023) return false;
        }
        if (*end) return false;
        for (long c = first; c <= last; ++c) out.push_back(static_cast<int>(c));
        at = comma + 1;
    }
    return !out.empty();
}

// One start of `binary` pinned to the cores, its saves in `saveDir`, stdout thrown away.
Run runOnce(const Settings& s, const std::string& binary, const std::string& saveDir) {
    Run run;
    int fd[2];
    if (pipe(fd) != 0) return run;
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int c : s.cpus) CPU_SET(c, &set);
        // Set before execv because the core mask survives it, which pins the game from its first
        // instruction. Status 126 or 127 means the child gave up before the game ran.
        if (sched_setaffinity(0, sizeof set, &set) != 0) _exit(126);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The game's stderr feeds the pipe, since that is where runOnce looks for the first frame
        // line.
        dup2(fd[1], STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        close(fd[0]);
        close(fd[1]);
        std::vector<std::string> args = {binary, "--show-fps", "--frames", std::to_string(s.frames), "--save-dir", saveDir};
        args.insert(args.end(), s.forwarded.begin(), s.forwarded.end());
        std::vector<char*> argv;
        // The pointers reach into `args`, which must not change from here on; execv also needs the
        // closing null.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when execv failed. _exit leaves without flushing the stdio buffers copied
        // from the bench, which would print its text twice.
        _exit(127);
    }
    // The parent must let go of its write end, or the read below would never meet the end of the
    // pipe.
    close(fd[1]);
    if (pid < 0) {
        close(fd[0]);
        return run;
    }
    // The pipe is drained before waitpid: a game that filled it would block on writing while the
    // bench waited for it to end.
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fd[0], buffer, sizeof buffer)) > 0) run.said.append(buffer, static_cast<size_t>(n));
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // A normal exit gives its own code and a signal gives 128 plus its number, so an abort (signal
    // 6) is reported as 134.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const char* key = "first frame on screen after ";
    // strtod stops at the first character that is no part of the number, so "after 212.5 ms" gives
    // 212.5. Without the phrase the time stays -1.
    if (const char* p = std::strstr(run.said.c_str(), key)) run.firstFrameMs = std::strtod(p + std::strlen(key), nullptr);
    return run;
}

// Takes a copy, as sorting would break the pairing between the caller's lists. An even count
// averages the middle two: 1, 2, 3, 10 gives 2.5.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Returns 2, which sets a bad command line apart from the 1 of a failed run.
int usage() {
    std::fprintf(stderr,
                 "usage: bench_startup [--baseline SLOPES] [--this SLOPES] [--pairs N] [--frames N] [--cpu LIST] "
                 "[-- GAME ARGS...]\n"
                 "  runs both games in turn as separate processes on an offscreen window and prints\n"
                 "  \"first frame on screen after\" for each run and their medians side by side\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    char self[4096] = {};
    // readlink adds no terminating zero, so the length is used. A bench in /b/bench/startup finds
    // /b/app/slopes; if the link can't be read the path stays empty and only --this can supply
    // one.
    if (const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1); length > 0)
        s.self = (fs::path(std::string(self, static_cast<size_t>(length))).parent_path() / "../../app/slopes").lexically_normal();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves the loop's own index past the value. An option at the very end gets null, falls
        // through the chain and ends in usage.
        auto value = [&](int& index) -> const char* { return index + 1 < argc ? argv[++index] : nullptr; };
        const char* v = nullptr;
        if (a == "--") {
            for (++i; i < argc; ++i) s.forwarded.emplace_back(argv[i]);
        } else if (a == "--baseline" && (v = value(i))) {
            s.baseline = v;
        } else if (a == "--this" && (v = value(i))) {
            s.self = v;
        } else if (a == "--pairs" && (v = value(i))) {
            // atoi turns text that is no number into 0, which the range check then refuses.
            s.pairs = std::atoi(v);
            if (s.pairs < 1 || s.pairs > 1000) return usage();
        } else if (a == "--frames" && (v = value(i))) {
            s.frames = std::atoi(v);
            if (s.frames < 1 || s.frames > 100000) return usage();
        } else if (a == "--cpu" && (v = value(i))) {
            if (!parseCpus(v, s.cpus)) return usage();
        } else {
            return usage();
        }
    }
    // Index 0 is the baseline and 1 this build, here and in labels, saveDirs, runs, first and
    // exits.
    const std::string binaries[2] = {s.baseline, s.self};
    const char* labels[2] = {"baseline", "this"};
    for (const std::string& b : binaries)
        if (access(b.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "bench_startup: cannot run '%s'\n", b.c_str());
            return 1;
        }

    // Each game keeps its own saves, made by a first start that is not counted: every counted
    // start then meets saves and preferences as a returning player's, and warm file caches.
    char pattern[] = "/tmp/bench_startup_XXXXXX";
    const char* scratch = mkdtemp(pattern);
    if (!scratch) {
        std::fprintf(stderr, "bench_startup: cannot make a scratch folder\n");
        return 1;
    }
    std::string saveDirs[2];
    for (int k = 0; k < 2; ++k) {
        saveDirs[k] = std::string(scratch) + "/" + labels[k];
        fs::create_directories(saveDirs[k]);
    }
    std::string cpuText;
    for (int c : s.cpus) cpuText += (cpuText.empty() ? "" : ",") + std::to_string(c);
    std::printf("bench_startup: %d pairs, SDL_VIDEODRIVER=offscreen, cores %s, slopes --show-fps --frames %d", s.pairs,
                cpuText.c_str(), s.frames);
    for (const std::string& a : s.forwarded) std::printf(" %s", a.c_str());
    std::printf("\n  baseline %s\n  this     %s\n  the first of a pair swaps each time; one uncounted start each first\n",
                s.baseline.c_str(), s.self.c_str());
    std::fflush(stdout);

    int failed = 0;
    // A run passes only if it exited 0 and printed a first frame. A failure in the counted pairs
    // does not stop the bench, but `failed` makes it return 1 at the end.
    auto check = [&](const Run& r, int which) {
        if (r.status == 0 && r.firstFrameMs >= 0) return true;
        std::fprintf(stderr, "bench_startup: %s exited %d%s; it said:\n%s\n", labels[which], r.status,
                     r.firstFrameMs < 0 ? " without a first frame" : "", r.said.c_str());
        ++failed;
        return false;
    };
    for (int k = 0; k < 2; ++k)
        if (!check(runOnce(s, binaries[k], saveDirs[k]), k)) return 1;

    std::vector<double> first[2], exits[2];
    std::printf("%-6s %14s %14s %9s %14s %14s\n", "pair", "baseline ms", "this ms", "this/base", "base exit ms",
                "this exit ms");
    for (int pair = 0; pair < s.pairs; ++pair) {
        Run runs[2];
        for (int k = 0; k < 2; ++k) {
            // Pair 0 starts the baseline first, pair 1 this build, and so on, so neither always
            // has the benefit of going second. Results are stored by game, not by order.
            const int which = (pair % 2 == 0) ? k : 1 - k;
            runs[which] = runOnce(s, binaries[which], saveDirs[which]);
            check(runs[which], which);
        }
        // A pair missing either time is dropped whole, which keeps the two lists equally long. A
        // run that printed its time but exited badly still counts here.
        if (runs[0].firstFrameMs < 0 || runs[1].firstFrameMs < 0) continue;
        for (int k = 0; k < 2; ++k) {
            first[k].push_back(runs[k].firstFrameMs);
            exits[k].push_back(runs[k].exitMs);
        }
        std::printf("%-6d %14.1f %14.1f %8.3fx %14.1f %14.1f\n", pair + 1, runs[0].firstFrameMs, runs[1].firstFrameMs,
                    runs[1].firstFrameMs / runs[0].firstFrameMs, runs[0].exitMs, runs[1].exitMs);
        std::fflush(stdout);
    }
    // Both lists grow together, so checking one is enough before the medians are divided.
    if (first[0].empty()) return 1;
    const double base = median(first[0]), mine = median(first[1]);
    auto within = [](const std::vector<double>& v, double limit) {
        return std::count_if(v.begin(), v.end(), [limit](double x) { return x <= limit; });
    };
    std::printf("%-6s %14.1f %14.1f %8.3fx %14.1f %14.1f\n", "median", base, mine, mine / base, median(exits[0]),
                median(exits[1]));
    std::printf("first frame within 300 ms: baseline %ld of %zu, this %ld of %zu\n", static_cast<long>(within(first[0], 300)),
                first[0].size(), static_cast<long>(within(first[1], 300)), first[1].size());
    fs::remove_all(scratch);
    return failed ? 1 : 0;
}
