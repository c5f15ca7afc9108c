// The engine log: plain messages with a level. Sinks can be added (the trace, tests).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace log {
void write(LogLevel level, std::string_view message);
inline void info(std::string_view m) { write(LogLevel::Info, m); }
inline void warning(std::string_view m) { write(LogLevel::Warning, m); }
inline void error(std::string_view m) { write(LogLevel::Error, m); }

using Sink = std::function<void(LogLevel, std::string_view)>;
// Returns an id for removeSink.
int addSink(Sink sink);
void removeSink(int id);
// Whether messages also go to stderr (off by default for Info).
void setEcho(LogLevel minimum);

// Work on another thread keeps its messages while one of these lives there, and the
// thread that waits for it writes them (replay), so sinks such as the trace only ever
// hear the main thread.
class Held {
public:
    Held();
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    struct Line {
        LogLevel level;
        std::string message;
    };
    // The kept messages, in order, for the waiting thread to write.
    std::vector<Line> take();

private:
    std::vector<Line> lines_;
    std::vector<Line>* previous_;
};
void replay(const std::vector<Held::Line>& lines);
}  // namespace log

}  // namespace engine
