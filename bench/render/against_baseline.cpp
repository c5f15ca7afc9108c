/*
 * Runs two builds of the benchmark as child processes in alternating order, reads their printed
 * rows back through a pipe and prints the median of each figure side by side. The rows themselves
 * are the interface: runOne recognises them by fixed prefixes and phrases, so rewording one in the
 * benchmark's printf calls drops its figures here without an error. Figures are then matched
 * between builds by name alone. Index 0 stands for the baseline and 1 for this build in the arrays
 * that hold both.
 */
#include "against_baseline.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace benchrender {

namespace {

// What one child run left behind. The status stays -1 when the pipe or the fork failed, so no
// child ever ran.
struct Figures {
    std::vector<std::string> lines;  // as printed
    std::vector<std::pair<std::string, double>> values;  // in the order printed
    int status = -1;
    void set(const std::string& name, double v) { values.emplace_back(name, v); }
    // Gives null for a figure this run did not print, which keeps it apart from a printed 0. The
    // pointer goes stale once set() adds another value.
    const double* find(const std::string& name) const {
        for (const auto& [n, v] : values)
            if (n == name) return &v;
        return nullptr;
    }
};

// Runs `binary` with the arguments, its stdout line-buffered (stdbuf), so every row it
// printed survives even when it dies on the way out.
Figures runOne(const std::string& binary, const std::vector<std::string>& forwarded) {
    Figures f;
    int fd[2];
    if (pipe(fd) != 0) return f;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fd[1], STDOUT_FILENO);
        close(fd[0]);
        close(fd[1]);
        std::FILE* quiet = std::freopen("/dev/null", "w", stderr);
        (void)quiet;
        std::vector<std::string> args = {"stdbuf", "-oL", binary};
        args.insert(args.end(), forwarded.begin(), forwarded.end());
        // These pointers look into the strings of args, so args must not change between here and
        // execvp.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("stdbuf", argv.data());
        // Reached only if execvp failed. _exit skips the stdio flush, which would otherwise write
        // out the parent's buffered output a second time from the child's copy.
        _exit(127);
    }
    // The parent must drop its own write end, or fgets below would never see end of file after the
    // child exits.
    close(fd[1]);
    if (pid < 0) {
        close(fd[0]);
        return f;
    }
    std::FILE* in = fdopen(fd[0], "r");
    char buffer[1024];
    while (in && std::fgets(buffer, sizeof buffer, in)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        f.lines.push_back(line);
        const char* s = line.c_str();
        double a = 0, b = 0, c = 0;
        size_t n = 0;
        if (!std::strncmp(s, "start-up:", 9)) {
            // Both conversions must succeed before either figure is stored, so a half-matching row
            // adds nothing.
            if (const char* p = std::strstr(s, "window and its programs "); p && std::sscanf(p, "window and its programs %lf ms (%zu", &a, &n) == 2) {
                f.set("window and its programs ms", a);
                f.set("window and its programs allocations", static_cast<double>(n));
            }
            if (const char* p = std::strstr(s, "game boot "); p && std::sscanf(p, "game boot %lf ms (%zu", &a, &n) == 2) {
                f.set("game boot ms", a);
                f.set("game boot allocations", static_cast<double>(n));
            }
            if (const char* p = std::strstr(s, "), first frame "); p && std::sscanf(p, "), first frame %lf ms (%zu", &a, &n) == 2) {
                f.set("first frame ms", a);
                f.set("first frame allocations", static_cast<double>(n));
            }
            if (const char* p = std::strstr(s, "first frame on screen after "); p && std::sscanf(p, "first frame on screen after %lf", &a) == 1)
                f.set("first frame on screen after ms", a);
        } else if (!std::strncmp(s, "game, ", 6) && line.size() > 32) {
            // The benchmark pads the name to 32 columns, so the numbers start at offset 32.
            // Cutting there and trimming the blanks turns a row into names such as "game, low
            // quality, shadows on fps".
            std::string name = line.substr(0, 32);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            if (std::sscanf(s + 32, "%lf fps %lf ms/frame %lf cpu-ms/frame", &a, &b, &c) == 3) {
                f.set(name + " fps", a);
                f.set(name + " ms/frame", b);
                f.set(name + " cpu-ms/frame", c);
            }
        } else if (!std::strncmp(s, "shadows' cost, paired", 21)) {
            // This branch has to come before the plain "shadows' cost" one, whose 13-character
            // prefix matches this row too. The first "high " belongs to the totals; the medians
            // further along are found by their own phrase.
            if (const char* p = std::strstr(s, "high "); p && std::sscanf(p, "high %lfx, low %lfx", &a, &b) == 2) {
                f.set("shadows' cost paired high x", a);
                f.set("shadows' cost paired low x", b);
            }
            if (const char* p = std::strstr(s, "median of the stops: high ");
                p && std::sscanf(p, "median of the stops: high %lfx, low %lfx", &a, &b) == 2) {
                f.set("shadows' cost paired high x, median of stops", a);
                f.set("shadows' cost paired low x, median of stops", b);
            }
        } else if (!std::strncmp(s, "paired over the same", 20)) {
            // "off " occurs twice in the row, so the keys are searched in order, each from just
            // past the one before: the first "off " found is high quality's, the second low
            // quality's. A missing key ends the walk.
            const char* keys[4] = {"high on ", "off ", "low on ", "off "};
            const char* names[4] = {"paired high, shadows on ms", "paired high, shadows off ms",
                                    "paired low, shadows on ms", "paired low, shadows off ms"};
            const char* p = s;
            for (int k = 0; k < 4 && p; ++k) {
                p = std::strstr(p, keys[k]);
                if (p && std::sscanf(p + std::strlen(keys[k]), "%lf", &a) == 1) f.set(names[k], a);
                if (p) p += std::strlen(keys[k]);
            }
        } else if (!std::strncmp(s, "shadows' cost", 13)) {
            if (const char* p = std::strstr(s, "high "); p && std::sscanf(p, "high %lfx, low %lfx", &a, &b) == 2) {
                f.set("shadows' cost high x", a);
                f.set("shadows' cost low x", b);
            }
        }
    }
    if (in) std::fclose(in);
    int status = 0;
    // Waiting comes after reading to end of file; the other way round, a child that filled the
    // pipe would block and never exit.
    waitpid(pid, &status, 0);
    // Follows the shell's convention: a child killed by signal 11 gives 139, and 127 means stdbuf
    // could not be started.
    f.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return f;
}

// Takes a copy because it sorts. An even count averages the middle two, so 4, 1, 3, 2 gives 2.5;
// an empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace

// Needs pairs to be at least 1, since the name merge below reads the first run of each build; main
// checks this before calling.
int againstBaseline(const std::string& baseline, int pairs, const std::vector<std::string>& forwarded) {
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "bench_render: cannot find this binary to run it\n");
        return 1;
    }
    // readlink writes no terminator, so the string is built from the returned length.
    const std::string binaries[2] = {baseline, std::string(self, static_cast<size_t>(length))};
    const char* labels[2] = {"baseline", "this"};
    std::string args;
    for (const std::string& a : forwarded) args += " " + a;
    std::printf("bench_render%s: %d pairs of runs, the baseline (%s) and this build in turn, the first of a pair "
                "swapping each time\n",
                args.c_str(), pairs, baseline.c_str());
    std::vector<Figures> runs[2];
    for (int pair = 0; pair < pairs; ++pair)
        for (int k = 0; k < 2; ++k) {
            // Pair 0 runs baseline then this, pair 1 this then baseline, and so on.
            const int which = (pair % 2 == 0) ? k : 1 - k;
            Figures f = runOne(binaries[which], forwarded);
            std::printf("-- pair %d, %s (exit %d)\n", pair + 1, labels[which], f.status);
            for (const std::string& line : f.lines)
                if (!line.empty()) std::printf("   %s\n", line.c_str());
            std::fflush(stdout);
            // A run counts by its figures, not its exit code: one that crashed after printing rows
            // is kept, while one with no recognised row ends the comparison.
            if (f.values.empty()) {
                std::fprintf(stderr, "bench_render: %s printed no figures\n", binaries[which].c_str());
                return 1;
            }
            runs[which].push_back(std::move(f));
        }
    // Every figure either printed, in the order the baseline printed them, then this build's own.
    std::vector<std::string> names;
    // Only the first run of each build supplies names, so a figure that first shows up in a later
    // run is left out.
    for (int k = 0; k < 2; ++k)
        for (const auto& [name, value] : runs[k].front().values)
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    std::printf("medians of %d runs each%-22s %12s %12s %9s\n", pairs, "", "baseline", "this", "this/base");
    for (const std::string& name : names) {
        std::vector<double> v[2];
        for (int k = 0; k < 2; ++k)
            for (const Figures& f : runs[k])
                if (const double* value = f.find(name)) v[k].push_back(*value);
        const double base = median(v[0]), mine = median(v[1]);
        // A row only one build prints (an older baseline lacks the newer rows) shows "-" for the other.
        auto cell = [](const std::vector<double>& values, double m) {
            char text[32];
            // Tests the list and not the median, because median() returns 0 for an empty list and
            // a measured 0 should still print as 0.000.
            if (values.empty()) std::snprintf(text, sizeof text, "%12s", "-");
            else std::snprintf(text, sizeof text, "%12.3f", m);
            return std::string(text);
        };
        // The ratio is cut to five characters, not rounded: 10 over 8 prints as 1.250x. Above 1
        // means this build is slower in a ms row but faster in an fps row. A zero baseline prints
        // "-" to avoid the division.
        std::printf("  %-50s %s %s %9s\n", name.c_str(), cell(v[0], base).c_str(), cell(v[1], mine).c_str(),
                    v[0].empty() || v[1].empty() || base == 0 ? "-" : (std::to_string(mine / base).substr(0, 5) + "x").c_str());
    }
    return 0;
}

}  // namespace benchrender
