// The engine log: plain messages with a level. Sinks can be added (the trace, tests).
#pragma once

#include <functional>
#include <string>
#include <string_view>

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
}  // namespace log

}  // namespace engine
