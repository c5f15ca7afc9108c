/*
 * Turns events into lines of JSON in a trace file, and keeps a list of finished runs that works
 * with or without that file. Opening a trace sets up the descriptor, the memory buffer, the signal
 * handlers, an exit hook and a log listener. An event is formatted into one reused string, then
 * copied whole into the buffer, which reaches the disk when it fills, on flush or close, at exit,
 * or from the signal handler. The buffer's counters are atomic because that handler can interrupt
 * between steps; the formatting string has no such protection, so event writes must not overlap.
 */
#include "platform/engine/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine::trace {

namespace {

constexpr size_t kBufferBytes = 1 << 20;

// Everything the signal handler touches is plain data reached through these: the
// buffer, how much of it holds finished lines, how much of that is already on disk.
struct Sink {
    int fd = -1;
    char* buffer = nullptr;
    // Both counters are offsets into buffer, with written at or below committed: at 900 committed
    // and 600 written, the 300 bytes from offset 600 are still owed to the file.
    std::atomic<size_t> committed{0};
    std::atomic<size_t> written{0};
};
Sink sink;

// Kept when a trace closes, so a later open reuses the same block.
std::unique_ptr<char[]> bufferStorage;
std::string line;  // reused for every event, so steady-state tracing does not allocate
// Stays set from the first failed write until close reports it.
bool writeFailed = false;
int logSinkId = 0;
bool atExitRegistered = false;

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTERM, SIGINT};
// Slot i holds what was installed for kSignals[i] before open; the two arrays share their index.
struct sigaction previousActions[std::size(kSignals)];
bool handlersInstalled = false;

// write(2) until done; async-signal-safe.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take less than it was given: if 600 of 1000 bytes go out, the next round
        // offers the remaining 400.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void writeOutBuffered() {
    if (sink.fd < 0) return;
    size_t end = sink.committed.load();
    size_t from = sink.written.load();
    if (end > from) {
        // A failure is only remembered for close to return; the lines are dropped either way, so
        // the buffer has room again.
        if (!writeAll(sink.fd, sink.buffer + from, end - from)) writeFailed = true;
        sink.written.store(end);
    }
    // Lines already on disk can be dropped. Clearing `committed` first means a signal
    // landing in between sees nothing left to write rather than everything again.
    sink.committed.store(0);
    sink.written.store(0);
}

void onSignal(int sig) {
    if (sink.fd >= 0) {
        size_t from = sink.written.load();
        size_t end = sink.committed.load();
        if (end > from) writeAll(sink.fd, sink.buffer + from, end - from);
        // An earlier handler may return and let the program run on; the next write-out then starts
        // here instead of repeating these lines.
        sink.written.store(end);
        ::fsync(sink.fd);
    }
    // Hand the signal to whoever had it before (the default action: die, dump core).
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (kSignals[i] == sig) sigaction(sig, &previousActions[i], nullptr);
    // With the former action back in place, this raise reaches it and not onSignal again.
    raise(sig);
}

void installSignalHandlers() {
    // A second installation would save onSignal as its own predecessor, and the signal would never
    // get past it.
    if (handlersInstalled) return;
    handlersInstalled = true;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Leaves the signal unblocked while its handler runs, so the raise inside onSignal takes
    // effect at once.
    action.sa_flags = SA_NODEFER;
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &previousActions[i]);
}

void removeSignalHandlers() {
    if (!handlersInstalled) return;
    handlersInstalled = false;
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previousActions[i], nullptr);
}

void flushAtExit() { flush(); }

void appendInt(std::string& out, int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void appendUInt(std::string& out, uint64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Keeps floats recognisable as floats: 40 becomes 40.0.
void appendShortest(std::string& out, const char* begin, const char* end) {
    out.append(begin, end);
    // A value such as 1e+20 is left alone, since its exponent already marks it as a float; -5
    // becomes -5.0.
    for (const char* p = begin; p != end; ++p)
        if (*p == '.' || *p == 'e') return;
    out.append(".0");
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t utf8Length(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    // A sequence cut short by the end of the text counts as invalid, which also keeps the reads
    // below in range.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    unsigned char c1 = byte(i + 1);
    if (c == 0xE0 && c1 < 0xA0) return 0;   // overlong
    if (c == 0xED && c1 >= 0xA0) return 0;  // surrogates
    if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
    if (c == 0xF4 && c1 >= 0x90) return 0;  // above U+10FFFF
    return n;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // Invalid bytes (a stray path, a truncated name) must not break the line's JSON.
            size_t n = utf8Length(s, i);
            if (n == 0) {
                out.append("\\ufffd");
                ++i;
            } else {
                out.append(s.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out.append("\\u00");
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 15]);
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
        ++i;
    }
    out.push_back('"');
}

namespace {
// Shortest round-trip text of the value in its own precision; JSON has no infinities.
template <class Float>
void appendFloat(std::string& out, Float v) {
    if (!std::isfinite(v)) {
        out.append("null");
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    appendShortest(out, buf, r.ptr);
}
}  // namespace

void appendJsonNumber(std::string& out, double v) { appendFloat(out, v); }
// Floats keep their own overload because widening 0.1f to double would print 0.10000000149011612
// instead of 0.1.
void appendJsonNumber(std::string& out, float v) { appendFloat(out, v); }

void Value::appendTo(std::string& out) const {
    switch (kind_) {
        case Kind::Null: out.append("null"); break;
        case Kind::Bool: out.append(b_ ? "true" : "false"); break;
        case Kind::Int: appendInt(out, i_); break;
        case Kind::UInt: appendUInt(out, u_); break;
        case Kind::Float: appendJsonNumber(out, f_); break;
        case Kind::Double: appendJsonNumber(out, d_); break;
        case Kind::String: appendJsonString(out, s_); break;
        // Goes in verbatim, so the text must already be valid JSON without raw newlines, or it
        // breaks the one-line-per-event form.
        case Kind::Json: out.append(s_.empty() ? std::string_view("null") : s_); break;
    }
}

void detail::write(std::string_view name, std::span<const Field> fields) {
    if (sink.fd < 0) return;
    const Time& t = World::get().time();
    line.clear();
    line.append("{\"frame\":");
    appendInt(line, t.frameCount);
    line.append(",\"t\":");
    appendJsonNumber(line, t.time);
    line.append(",\"ut\":");
    appendJsonNumber(line, t.unscaledTime);
    line.append(",\"event\":");
    appendJsonString(line, name);
    for (const Field& f : fields) {
        line.push_back(',');
        appendJsonString(line, f.key);
        line.push_back(':');
        f.value.appendTo(line);
    }
    line.append("}\n");

    // With 1,048,000 bytes committed, a 600-byte line would pass the 1,048,576 limit, so the
    // buffer is emptied and the line starts at offset 0.
    if (sink.committed.load() + line.size() > kBufferBytes) writeOutBuffered();
    // A line too big for the buffer goes straight to the file. The check above has already written
    // out the earlier lines, so the order holds.
    if (line.size() > kBufferBytes) {
        if (!writeAll(sink.fd, line.data(), line.size())) writeFailed = true;
        return;
    }
    size_t at = sink.committed.load();
    std::memcpy(sink.buffer + at, line.data(), line.size());
    // Raised only after the copy, so a signal arriving during memcpy sees whole lines only.
    sink.committed.store(at + line.size());
}

bool open(const std::string& path, std::string& error) {
    // Any trace already open ends here, even if the new path then fails to open.
    close();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!bufferStorage) bufferStorage = std::make_unique<char[]>(kBufferBytes);
    line.reserve(4096);
    sink.buffer = bufferStorage.get();
    sink.committed.store(0);
    sink.written.store(0);
    sink.fd = fd;
    writeFailed = false;
    detail::active = true;
    installSignalHandlers();
    // An exit hook can't be withdrawn, so it is registered once for all traces; with none open it
    // does nothing.
    if (!atExitRegistered) {
        atExitRegistered = true;
        std::atexit(flushAtExit);
    }
    // Copies warnings and errors from the log into the trace as "log" events.
    logSinkId = log::addSink([](LogLevel level, std::string_view message) {
        if (level == LogLevel::Info) return;
        event("log", {{"level", level == LogLevel::Warning ? "warning" : "error"}, {"message", message}});
    });
    return true;
}

void flush() { writeOutBuffered(); }

bool close() {
    if (sink.fd < 0) return true;
    // The listener goes first, so messages logged during the rest of the shutdown stay out of the
    // trace.
    if (logSinkId != 0) {
        log::removeSink(logSinkId);
        logSinkId = 0;
    }
    writeOutBuffered();
    detail::active = false;
    // Must come before the descriptor is closed, or a signal could write to a number that is no
    // longer this file.
    removeSignalHandlers();
    if (::close(sink.fd) != 0) writeFailed = true;
    sink.fd = -1;
    bool ok = !writeFailed;
    writeFailed = false;
    return ok;
}

namespace {
std::vector<RunSummary>& runs() {
    // Never destroyed: a run may still be reported while the world is torn down at exit.
    static auto* r = new std::vector<RunSummary>();
    return *r;
}
}  // namespace

void reportRun(const RunSummary& run) {
    // Stored even when no trace is open, so the summary does not depend on tracing.
    runs().push_back(run);
    event("runSummary", {{"distance", run.distance},
                         {"coins", run.coins},
                         {"nearMisses", run.nearMisses},
                         {"score", run.score},
                         {"sets", run.sets},
                         {"death", run.death}});
}

// The reference stays good for the whole process, but reportRun and clearRuns can invalidate
// pointers and iterators to its elements.
const std::vector<RunSummary>& finishedRuns() { return runs(); }

void clearRuns() { runs().clear(); }

// With no runs the result is {"runs":[]}.
std::string summaryJson() {
    std::string out = "{\"runs\":[";
    bool first = true;
    for (const RunSummary& r : runs()) {
        if (!first) out.push_back(',');
        first = false;
        out.append("{\"distance\":");
        appendJsonNumber(out, r.distance);
        out.append(",\"coins\":");
        appendInt(out, r.coins);
        out.append(",\"nearMisses\":");
        appendInt(out, r.nearMisses);
        out.append(",\"score\":");
        appendInt(out, r.score);
        out.append(",\"sets\":");
        appendInt(out, r.sets);
        out.append(",\"death\":");
        appendJsonString(out, r.death);
        out.push_back('}');
    }
    out.append("]}");
    return out;
}

}  // namespace engine::trace
