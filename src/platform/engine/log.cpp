/*
 * Routes each message either into the calling thread's buffer or to stderr and the sinks. A live
 * Held claims the messages of its thread. Its lines reach the sinks once they are taken and
 * replayed on a thread without one.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine::log {
namespace {
struct SinkEntry {
    int id;
    Sink sink;
};
std::vector<SinkEntry>& sinks() {
    static std::vector<SinkEntry> s;
    return s;
}
int nextId = 1;
LogLevel echoLevel = LogLevel::Warning;
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

namespace {
thread_local std::vector<Held::Line>* held = nullptr;
}

// Holders on one thread nest, each restoring the one before it, so they must be destroyed in
// reverse order.
Held::Held() : previous_(held) { held = &lines_; }
Held::~Held() { held = previous_; }
std::vector<Held::Line> Held::take() { return std::move(lines_); }

void replay(const std::vector<Held::Line>& lines) {
    for (const Held::Line& l : lines) write(l.level, l.message);
}

void write(LogLevel level, std::string_view message) {
    if (held) {
        held->push_back({level, std::string(message)});
        return;
    }
    // The threshold filters stderr alone; sinks hear every level.
    if (level >= echoLevel)
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()), message.data());
    // A sink must not add or remove sinks from here, as that can invalidate the loop.
    for (auto& s : sinks()) s.sink(level, message);
}

int addSink(Sink sink) {
    sinks().push_back({nextId, std::move(sink)});
    return nextId++;
}

void removeSink(int id) { std::erase_if(sinks(), [id](const SinkEntry& e) { return e.id == id; }); }

void setEcho(LogLevel minimum) { echoLevel = minimum; }

}  // namespace engine::log
