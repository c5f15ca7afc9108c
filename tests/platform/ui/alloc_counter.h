// Counts heap allocations made by operator new while a function runs (this test binary
// replaces the global operator new).
#pragma once

#include <functional>

long countAllocations(const std::function<void()>& fn);
