// Counts the heap allocations of a test binary that links the alloc_counter library, so
// steady-state code can be checked for allocating.
#pragma once

#include <functional>

namespace testsupport {
// Allocations made so far by this process.
long allocationCount();
// Allocations made while fn runs.
long countAllocations(const std::function<void()>& fn);
}  // namespace testsupport
