/*
 * Runs the game as a child process and turns what it leaves behind into something a test can
 * query. A Script is text built up line by line; Device::launch writes it into the scratch folder,
 * builds the command line and environment, spawns the binary, waits for it and returns the exit
 * code, stderr and parsed trace. Trace keeps parsed events and their source lines under one index,
 * so an index from a search also serves for times and excerpts. Launches of one Device share its
 * saves and preferences, so their order matters.
 */
#include "game_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "persistence/data_serializer.h"
#include "persistence/value_containers.h"
#include "platform/engine/files.h"

extern char** environ;

namespace integ {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a game that dies before writing its
// trace gives an empty Trace rather than an exception.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// ---- script ----

Script& Script::at(double seconds, std::string_view action) {
    std::ostringstream line;
    // The default of six significant digits would write 1234.567 as 1234.57.
    line.precision(10);
    line << seconds << ' ' << action << '\n';
    text_ += line.str();
    return *this;
}

Script& Script::playFromMenu(double seconds) {
    // On a first start Play asks for the steering mode; later the drag press finds no
    // widget, which the game only notes in the trace.
    return at(seconds, "press PlayButton").at(seconds + 0.5, "press DragButton");
}

// ---- trace ----

Trace::Trace(std::string_view jsonLines) {
    size_t start = 0;
    while (start < jsonLines.size()) {
        size_t end = jsonLines.find('\n', start);
        // A last line without a newline still counts; start then lands past the end and the loop
        // stops.
        if (end == std::string_view::npos) end = jsonLines.size();
        std::string line(jsonLines.substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        // The parse comes first: if it throws, neither vector grows, so events_ and lines_ stay
        // the same length. A line cut short fails the test but keeps the other events.
        try {
            events_.push_back(Json::parse(line));
            lines_.push_back(std::move(line));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "trace line is not JSON: " << line << " (" << e.what() << ")";
        }
    }
}

namespace {

bool matches(const Json& e, std::string_view kind, std::string_view name) {
    // The object check must come first, since value() throws on a JSON array or number.
    if (!e.is_object() || e.value("event", "") != kind) return false;
    if (name.empty()) return true;
    for (const char* field : {"state", "name"}) {
        auto it = e.find(field);
        if (it != e.end() && it->is_string() && it->get<std::string>() == name) return true;
    }
    return false;
}

bool isNoise(const Json& e) {
    const std::string kind = e.value("event", "");
    return kind == "pieceLaid" || kind == "wallSegment" || kind == "coins";
}

}  // namespace

size_t Trace::find(std::string_view kind, std::string_view name, size_t from) const {
    // A `from` of npos skips the loop and gives npos again, so one search can feed the next
    // without a check between them.
    for (size_t i = from; i < events_.size(); ++i)
        if (matches(events_[i], kind, name)) return i;
    return npos;
}

size_t Trace::findAfter(double fromUt, std::string_view kind, std::string_view name) const {
    // Scans from the start without relying on times being in order. An event without "ut" gives
    // NaN, which compares false, so it is passed over.
    for (size_t i = 0; i < events_.size(); ++i)
        if (ut(i) >= fromUt && matches(events_[i], kind, name)) return i;
    return npos;
}

std::vector<size_t> Trace::findAll(std::string_view kind, std::string_view name) const {
    std::vector<size_t> out;
    for (size_t i = 0; i < events_.size(); ++i)
        if (matches(events_[i], kind, name)) out.push_back(i);
    return out;
}

size_t Trace::count(std::string_view kind, std::string_view name, size_t from, size_t to) const {
    size_t n = 0;
    // `to` is exclusive, and the clamp lets its default of npos mean the end.
    for (size_t i = from; i < std::min(to, events_.size()); ++i)
        if (matches(events_[i], kind, name)) ++n;
    return n;
}

// NaN for a bad index or a missing field makes a test's less-than or greater-than check fail
// instead of passing by chance.
double Trace::ut(size_t i) const { return i < events_.size() ? events_[i].value("ut", NAN) : NAN; }

double Trace::t(size_t i) const { return i < events_.size() ? events_[i].value("t", NAN) : NAN; }

std::vector<std::string> Trace::leafStatesEntered(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < events_.size(); ++i) {
        if (!matches(events_[i], "enter", {})) continue;
        std::string state = events_[i].value("state", "");
        if (state != "AnyMenuState" && state != "AnyGameState") out.push_back(state);
    }
    return out;
}

std::string Trace::excerpt(size_t from, size_t to) const {
    std::string out;
    for (size_t i = from; i < std::min(to, events_.size()); ++i)
        if (!isNoise(events_[i])) out += lines_[i] + '\n';
    return out;
}

// ---- launch ----

std::string Launch::errHead() const {
    std::istringstream in(err);
    std::string out;
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        if (lines < 4 || line.rfind("SUMMARY:", 0) == 0) out += line + '\n';
        ++lines;
    }
    return out;
}

// ---- device ----

Device::Device() {
    std::string pattern = (fs::temp_directory_path() / "slopes-integ-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own buffer, and root_ is taken
    // only afterwards.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed: " << std::strerror(errno);
    root_ = pattern;
    fs::create_directories(saveDir());
}

Device::~Device() {
    // With an error code remove_all reports failure instead of throwing, which in a destructor
    // would end the test program.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

Launch Device::launch(const Script& script, double seconds, uint64_t seed,
                      const std::vector<std::string>& extraArgs) const {
    return launch(script, seconds, seed, Window{}, extraArgs);
}

Launch Device::launch(const Script& script, double seconds, uint64_t seed, const Window& window,
                      const std::vector<std::string>& extraArgs) const {
    // Numbers start at 1 and give each launch its own script, trace and stderr files.
    const int n = ++launches_;
    const fs::path scriptFile = root_ / ("script" + std::to_string(n) + ".txt");
    const fs::path traceFile = root_ / ("trace" + std::to_string(n) + ".jsonl");
    const fs::path errFile = root_ / ("stderr" + std::to_string(n) + ".txt");
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the game starts.
    std::ofstream(scriptFile, std::ios::binary) << script.text();

    std::ostringstream secondsText;
    secondsText.precision(10);
    secondsText << seconds;
    // SLOPES_INTEG_BINARY runs the same tests against another build of the game.
    const char* binary = std::getenv("SLOPES_INTEG_BINARY");
    std::vector<std::string> args = {binary && *binary ? binary : SLOPES_BINARY,
                                     window.offscreen ? "--dt" : "--headless",
                                     "--seed",
                                     std::to_string(seed),
                                     "--seconds",
                                     secondsText.str(),
                                     "--script",
                                     scriptFile.string(),
                                     "--trace",
                                     traceFile.string(),
                                     "--save-dir",
                                     saveDir().string(),
                                     "--prefs",
                                     prefsFile().string()};
    // Relies on the order above, and must run before the step is inserted at index 2, which would
    // move --seconds from 4 to 5.
    if (seconds <= 0) args.erase(args.begin() + 4, args.begin() + 6);  // --seconds and its value
    if (window.offscreen) {
        // The window steps like a headless run: the fixed step, so frames repeat exactly.
        args.insert(args.begin() + 2, window.dt);
        args.insert(args.end(), {"--size", window.size});
        for (const Window::Shot& shot : window.shots) {
            std::ostringstream at;
            at.precision(10);
            at << shot.atGameSeconds;
            args.insert(args.end(), {"--screenshot", at.str(), shot.file.string()});
        }
    }
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // These pointers reach into args, which must not change from here until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // No display, so nothing ever opens a window; no real home folder either.
    std::vector<std::string> env;
    // Inherited values are dropped, not just overridden: a name listed twice has no defined
    // winner.
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            v.rfind("SDL_VIDEODRIVER=", 0) == 0 || v.rfind("XDG_DATA_HOME=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.push_back("XDG_DATA_HOME=" + root_.string());
    if (window.offscreen) {
        env.push_back("SDL_VIDEODRIVER=offscreen");
        // The GL driver leaks a little at exit, past where a leak checker could name it.
        std::erase_if(env, [](const std::string& v) { return v.rfind("ASAN_OPTIONS=", 0) == 0; });
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
    }
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to /dev/null and a file, not pipes, so the child can never block on a full pipe
    // while the loop below only polls.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Launch out;
    pid_t pid = 0;
    // No PATH search is done, and the error comes back as the result, not in errno.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        out.err = std::string("spawn failed: ") + std::strerror(rc);
        return out;
    }
    // A run that hangs is killed: a whole-game run takes well under a few seconds.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds_);
    // Zero means still running; the child's pid or an error ends the loop.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Reaps the killed child and fills status, so the exit code below becomes -1.
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "slopes did not finish within " << timeLimitSeconds_ << " s: " << scriptFile;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only once the child is gone, so nothing is still being written.
    out.err = readFile(errFile);
    out.traceText = readFile(traceFile);
    out.trace = Trace(out.traceText);
    return out;
}

std::vector<std::string> Device::saveFiles() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(saveDir(), ec))
        if (e.is_regular_file()) out.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
}

int Device::startCount() const {
    // Loading happens in the test process, so the root is set on every call and each device reads
    // its own record.
    engine::SaveFolder::get().setRoot(saveDir().string());
    std::unique_ptr<slopes::IntContainer> record = slopes::DataSerializer::load<slopes::IntContainer>("StartCount");
    return record ? record->data : -1;
}

}  // namespace integ
