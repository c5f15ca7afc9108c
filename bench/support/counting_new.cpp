/*
 * Replaces the global allocation operators with malloc-based ones that count every call. Each
 * operator new reaches noteAllocation exactly once, directly or by forwarding, and that raises the
 * total and, while tracing is on, prints a call stack. Benchmarks read the total before and after
 * a stretch of work and compare.
 */
#include "counting_new.h"

#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>

namespace {
size_t g_allocations = 0;
bool g_tracing = false;
int g_traceLimit = 0;
int g_traced = 0;

// Counts before testing the flag, so the total also includes allocations made while tracing is off
// or past its limit.
void noteAllocation() {
    ++g_allocations;
    if (!g_tracing || g_traced >= g_traceLimit) return;
    g_tracing = false;  // backtrace may allocate
    ++g_traced;
    void* frames[40];
    const int n = backtrace(frames, 40);
    std::fprintf(stderr, "allocation %d:\n", g_traced);
    backtrace_symbols_fd(frames, n, 2);
    g_tracing = true;
}
}  // namespace

namespace benchsupport {
size_t allocations() { return g_allocations; }

void traceAllocations(bool on, int limit) {
    if (on && !g_tracing) {
        void* warm[4];
        backtrace(warm, 4);  // its first call loads what it needs
    }
    g_traceLimit = limit;
    g_tracing = on;
}
}  // namespace benchsupport

void* operator new(std::size_t size) {
    noteAllocation();
    // malloc may return null for zero bytes, which would look like a failure, so one byte is
    // requested instead.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    noteAllocation();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void* operator new(std::size_t size, std::align_val_t align) {
    noteAllocation();
    std::size_t a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment: 20 bytes at 16 become 35 / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// Blocks from malloc and aligned_alloc are both released with free, so every form of delete is the
// same.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
