// Counts heap allocations made by this test binary (operator new is replaced in
// alloc_counter.cpp), so steady-state code can be checked for allocating.
#pragma once

#include <cstddef>

namespace render::test {
size_t allocationCount();
}
