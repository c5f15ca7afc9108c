// Parses a binary object stream into an ObjectGraph. The input is treated as hostile:
// every length and count is bounded by the bytes left and by fixed budgets, and any
// malformed, truncated or unsupported stream ends in a false result with a reason.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "persistence/nrbf/object_graph.h"

namespace slopes::nrbf {

struct ReadLimits {
    int maxDepth = 32;                   // nested objects inside one member
    std::size_t maxValues = 1u << 18;    // members and array elements in the whole stream
};

// False with a reason in `error` (and `graph` unspecified) when the stream is not valid.
bool readStream(std::span<const std::uint8_t> bytes, ObjectGraph& graph, std::string& error,
                const ReadLimits& limits = {});

}  // namespace slopes::nrbf
