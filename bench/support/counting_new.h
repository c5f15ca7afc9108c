// Counts every heap allocation of a benchmark that links bench_counting_new (it replaces
// the global operator new), so steady frames can be shown to allocate nothing.
#pragma once

#include <cstddef>

namespace benchsupport {
// Allocations made so far by this process.
size_t allocations();
// While on, each allocation prints where it came from on stderr, the first `limit` of them.
void traceAllocations(bool on, int limit = 8);
// While on, allocations are counted by call stack; the busiest stacks print on stderr.
void countAllocationSites(bool on);
void printAllocationSites(int top);
// The same allocations by their first game function and its caller (call before
// printAllocationSites, which clears the count).
void printAllocationOrigins(int top);
// While holding, counted stacks wait for releaseHeldSites, which keeps or drops them.
void holdAllocationSites(bool on);
void releaseHeldSites(bool keep);
}  // namespace benchsupport
