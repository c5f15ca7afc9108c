// The run trace: JSON Lines, one object per line, each with the frame, game time `t`,
// unscaled time `ut` and the event name, followed by the event's own fields:
//
//   engine::trace::event("pieceLaid", {{"set", 3}, {"kind", "PremadeLevelPiece"}, {"z", -40.0f}});
//
// With no trace open an event is one predictable branch: no formatting, no allocation.
// Fields that are expensive to build belong behind `if (engine::trace::enabled())`.
// With a trace open, lines collect in a fixed buffer that is written out when full, on
// close, at exit and from a handler for crash and termination signals.
//
// Numbers are formatted locale-free and shortest-round-trip, so the same run writes the
// same bytes. Like the rest of the engine, call it from the main thread only.
//
// The same header holds the run-summary collector: game code reports each finished
// run, the app prints them all as one JSON object with --summary.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::trace {

// One field value. String values are views: they must outlive the call, which any
// temporary in the calling expression does.
class Value {
public:
    enum class Kind : uint8_t { Null, Bool, Int, UInt, Float, Double, String, Json };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : kind_(Kind::Bool), b_(b) {}
    template <std::signed_integral T>
    Value(T v) : kind_(Kind::Int), i_(static_cast<int64_t>(v)) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    Value(T v) : kind_(Kind::UInt), u_(static_cast<uint64_t>(v)) {}
    Value(float v) : kind_(Kind::Float), f_(v) {}
    Value(double v) : kind_(Kind::Double), d_(v) {}
    Value(const char* s) : kind_(Kind::String), s_(s ? std::string_view(s) : std::string_view()) {}
    Value(std::string_view s) : kind_(Kind::String), s_(s) {}
    Value(const std::string& s) : kind_(Kind::String), s_(s) {}

    // Already formatted JSON (an array, a nested object), written as it stands.
    static Value json(std::string_view raw) {
        Value v;
        v.kind_ = Kind::Json;
        v.s_ = raw;
        return v;
    }

    Kind kind() const { return kind_; }
    // Appends this value as JSON.
    void appendTo(std::string& out) const;

private:
    Kind kind_ = Kind::Null;
    union {
        bool b_;
        int64_t i_;
        uint64_t u_;
        float f_;
        double d_ = 0;
    };
    std::string_view s_;
};

struct Field {
    std::string_view key;
    Value value;
};

namespace detail {
inline bool active = false;
void write(std::string_view name, std::span<const Field> fields);
}  // namespace detail

// True while a trace file is open.
inline bool enabled() { return detail::active; }

inline void event(std::string_view name, std::initializer_list<Field> fields = {}) {
    if (detail::active) [[unlikely]]
        detail::write(name, std::span<const Field>(fields.begin(), fields.size()));
}
inline void event(std::string_view name, std::span<const Field> fields) {
    if (detail::active) [[unlikely]]
        detail::write(name, fields);
}

// Opens (truncates) the trace file. On failure returns false and says why in `error`.
// Also routes engine log warnings and errors into the trace as "log" events and installs
// the signal handlers that write out what is buffered.
bool open(const std::string& path, std::string& error);
// Writes out what is buffered.
void flush();
// Flushes and closes. False when any write failed since open (disk full, ...).
bool close();

// JSON helpers shared with the summary, also handy for Value::json.
void appendJsonString(std::string& out, std::string_view s);
void appendJsonNumber(std::string& out, double v);
void appendJsonNumber(std::string& out, float v);

// One finished run as the summary reports it.
struct RunSummary {
    double distance = 0;
    int64_t coins = 0;
    int64_t nearMisses = 0;
    int64_t score = 0;
    int64_t sets = 0;
    std::string death;  // what ended the run: an obstacle id, "yeti", ...
};

// Game code calls this once per finished run; it is also traced as "runSummary".
void reportRun(const RunSummary& run);
const std::vector<RunSummary>& finishedRuns();
void clearRuns();
// {"runs":[{"distance":…,"coins":…,"nearMisses":…,"score":…,"sets":…,"death":"…"},…]}
std::string summaryJson();

}  // namespace engine::trace
